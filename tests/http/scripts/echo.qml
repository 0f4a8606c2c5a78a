import QtQml
import Sarvo 4.0

// One plain request; the server records the cookies it carried.
QtObject {
    Component.onCompleted: {
        HttpRequest.get(baseUrl + "/echo", function(err, res) {
            console.log("RESULT status=" + res.status + " cookie=" + HttpRequest.cookie)
            Qt.exit(err === undefined ? 0 : 1)
        })
    }
}
