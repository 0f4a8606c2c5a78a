import QtQuick
import Sarvo 4.0

// The picture-and-text panel of a list without rows. Its user decides when it is visible.
Rectangle {
    id: emptyView

    property alias imageSource: picture.source
    property string headerText
    property string detailText

    readonly property real _spacing: dp(20)
    readonly property real _keyboardHeight: typeof app !== "undefined" && app
                                            && app.keyboardHeight ? app.keyboardHeight : 0

    x: 0
    width: parent ? parent.width : 0
    height: (parent ? parent.height : 0) - _keyboardHeight - y
    color: "white"

    Behavior on height {
        NumberAnimation { duration: 250 }
    }

    Column {
        id: column

        anchors.centerIn: parent
        width: parent.width - dp(40)
        spacing: emptyView._spacing

        // Keeps the texts away from the top once the picture has given way.
        Item {
            width: column.width
            height: dp(20)
            visible: picture.height < dp(120)
        }

        AppImage {
            id: picture

            anchors.horizontalCenter: parent.horizontalCenter
            width: column.width
            height: Math.max(0, Math.min(dp(120), emptyView.height - header.height
                                         - detail.height - 3 * emptyView._spacing))
            fillMode: Image.PreserveAspectFit
            source: "../../assets/images/empty.png"
        }

        AppText {
            id: header

            width: column.width
            text: emptyView.headerText
            font.bold: true
            font.pixelSize: sp(16)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        AppText {
            id: detail

            width: column.width
            text: emptyView.detailText
            font.pixelSize: sp(14)
            lineHeight: 1.2
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }
}
