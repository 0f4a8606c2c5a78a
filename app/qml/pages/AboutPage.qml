import QtQuick
import Sarvo 4.0
import "../components"

// A scrolling page showing the application's about document from the makers' web site.
AppPage {
    id: aboutPage

    property string text: ""
    property url source: "https://zolu.example.com/about.html"

    title: qsTr("About")

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened AboutPage")
    }

    AppFlickable {
        id: flickable

        anchors.fill: parent
        anchors.leftMargin: dp(20)
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentWidth: aboutPage.width - 2 * dp(20)
        contentHeight: remoteText.height + dp(40)

        RemoteText {
            id: remoteText

            width: flickable.contentWidth
            lineHeight: 1.2
            topPadding: dp(10)
            bottomPadding: dp(10)
            wrapMode: Text.WordWrap
            text: aboutPage.text
            source: aboutPage.source
        }
    }

    AppScrollIndicator {
        flickable: flickable
        z: 1
    }
}
