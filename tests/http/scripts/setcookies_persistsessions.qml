import QtQml
import Sarvo 4.0

QtObject {
    Component.onCompleted: {
        HttpRequest.config({ cookieJar: { persistSessions: true } })
        HttpRequest.get(baseUrl + "/setcookie?c=" + encodeURIComponent("session=s2; Path=/"),
                        function(err, res) {
            console.log("RESULT cookie=" + HttpRequest.cookie)
            Qt.exit(err === undefined ? 0 : 1)
        })
    }
}
