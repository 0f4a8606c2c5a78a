import QtQml
import Sarvo 4.0

// With the cookie jar switched off, scripts see no cookies and cannot set any.
QtObject {
    Component.onCompleted: {
        HttpRequest.config({ cookieJar: false, proxy: "System" })
        HttpRequest.cookie = "a=1"
        var read = HttpRequest.cookie
        HttpRequest.clearCookies()
        HttpRequest.get(baseUrl + "/setcookie?c=" + encodeURIComponent("s=1; Max-Age=60"),
                        function(err, res) {
            console.log("RESULT cookie=[" + read + "][" + HttpRequest.cookie + "]")
            Qt.exit(0)
        })
    }
}
