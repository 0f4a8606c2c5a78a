import QtQml
import Sarvo 4.0

// A cookie file at a place of the script's choosing, in a directory that does not exist yet.
QtObject {
    Component.onCompleted: {
        var location = baseUrl.split("#")[1]
        HttpRequest.config({ cookieJar: { location: location },
                             cache: { location: location + ".cache", maxSize: 100000 } })
        HttpRequest.cookie = "custom=1; Max-Age=3600"
        console.log("RESULT cookie=" + HttpRequest.cookie)
        Qt.exit(0)
    }
}
