import QtQuick
import Sarvo 4.0
import "../logic/Links.js" as Links

// A rich text whose content is fetched from `source` shortly after creation. The source is
// read once; a failed load leaves the text as it was.
AppText {
    id: remoteText

    property url source

    textFormat: Text.RichText
    onLinkActivated: function (link) {
        Links.open(link)
    }

    function load() {
        if (String(source) === "")
            return
        HttpRequest.get(String(source)).end(function (err, res) {
            if (res && res.status === 200)
                remoteText.text = res.text
            else
                console.debug("RemoteText Error:", err)
        })
    }

    Timer {
        interval: 300
        running: true
        repeat: false
        onTriggered: remoteText.load()
    }
}
