import QtQml
import Sarvo 4.0

// Lets the server set a session and a persistent cookie, then prints what scripts see.
QtObject {
    Component.onCompleted: {
        var session = encodeURIComponent("session=s1; Path=/")
        var persistent = encodeURIComponent("persistent=p1; Max-Age=3600; Path=/")
        var hidden = encodeURIComponent("hidden=h1; Max-Age=3600; Path=/; HttpOnly")
        HttpRequest.get(baseUrl + "/setcookie?c=" + session + "&c=" + persistent + "&c=" + hidden,
                        function(err, res) {
            console.log("RESULT status=" + res.status + " cookie=" + HttpRequest.cookie)
            Qt.exit(err === undefined ? 0 : 1)
        })
    }
}
