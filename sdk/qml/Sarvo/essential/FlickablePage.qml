import QtQuick
import "../controls"

// A page whose declared content scrolls in an AppFlickable with a scroll indicator. The
// flickable's contentHeight is the user's to set.
AppPage {
    id: flickablePage

    property alias flickable: appFlickable
    property alias scrollIndicator: indicator
    default property alias flickableChildren: childrenContainer.data

    AppFlickable {
        id: appFlickable

        anchors.fill: parent

        Item {
            id: childrenContainer

            implicitWidth: parent ? parent.width : 0
            implicitHeight: parent ? parent.height : 0
        }
    }

    AppScrollIndicator {
        id: indicator

        flickable: appFlickable
    }
}
