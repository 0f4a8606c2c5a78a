import QtQuick
import Sarvo 4.0

// A one-time hint of the window: a picture over the full width and a short text, closed
// only by its single button.
Dialog {
    id: hint

    property url picture: ""
    property string message: ""

    negativeAction: false
    outsideTouchable: false
    autoSize: true

    Column {
        width: parent.width
        spacing: dp(16)

        AnimatedImage {
            objectName: "hintPicture"
            width: parent.width
            visible: String(hint.picture) !== ""
            // Decoded while the hint shows (a closing one fades out with it), not for every
            // start of the window.
            source: hint.visible ? hint.picture : ""
            fillMode: Image.PreserveAspectFit
            playing: hint.isOpen
        }

        Item {
            width: parent.width
            height: dp(16)
            visible: String(hint.picture) === ""
        }

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - dp(32)
            font.pixelSize: sp(14)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            text: hint.message
        }

        Item {
            width: parent.width
            height: px(1)
        }
    }
}
