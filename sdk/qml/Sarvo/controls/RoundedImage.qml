import QtQuick
import Qt5Compat.GraphicalEffects

// An image with rounded corners, an optional background colour and an optional border. With
// a positive radius the picture is only ever drawn through the opacity mask.
Item {
    id: roundedImage

    property alias source: image.source
    readonly property alias img: image
    property real radius: dp(4)
    property int fillMode: Image.PreserveAspectFit
    property alias border: borderRect.border
    property alias backgroundColor: backgroundRect.color

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    Item {
        id: content

        anchors.fill: parent
        visible: roundedImage.radius <= 0

        Rectangle {
            id: backgroundRect

            anchors.fill: parent
            color: "transparent"
        }

        AppImage {
            id: image

            anchors.fill: parent
            smooth: true
            fillMode: roundedImage.fillMode
        }

        Rectangle {
            id: borderRect

            anchors.fill: parent
            radius: roundedImage.radius
            color: "transparent"
            border.width: 0
            border.color: "white"
            visible: border.width > 0
            smooth: true
        }
    }

    Rectangle {
        id: mask

        anchors.fill: parent
        visible: false
        color: "black"
        radius: roundedImage.radius
        smooth: true
    }

    OpacityMask {
        anchors.fill: parent
        source: content
        maskSource: mask
        visible: (image.status === Image.Ready || image._defaultShown) && !startupTimer.running
                 && roundedImage.radius > 0
    }

    // Keeps the mask away from the first frame, before the content layer has a size.
    Timer {
        id: startupTimer

        interval: 1
        running: true
    }
}
