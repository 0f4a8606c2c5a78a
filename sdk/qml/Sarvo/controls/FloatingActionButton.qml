import QtQuick
import "../styles"
import "../styles/effects"

// The round action button of the Android style, pinned to the bottom-right corner of its
// parent. Other styles hide it until the user sets `visible`; a hidden button takes no input.
Item {
    id: button

    property alias iconType: icon.iconType
    readonly property alias iconItem: icon
    property alias backgroundColor: disc.color
    property alias iconColor: icon.color

    signal clicked

    readonly property real _safeAreaBottom: typeof nativeUtils !== "undefined" && nativeUtils
                                            ? nativeUtils.safeAreaInsets.bottom : 0

    anchors.bottom: parent ? parent.bottom : undefined
    // Clear of a device's home indicator.
    anchors.bottomMargin: dp(Theme.navigationBar.defaultBarItemPadding) + _safeAreaBottom
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: dp(Theme.navigationBar.defaultBarItemPadding)
    implicitWidth: dp(50)
    implicitHeight: dp(50)
    visible: Theme.isAndroid
    enabled: visible

    Rectangle {
        id: shadow

        width: button.width
        height: button.height
        radius: width / 2
        y: dp(3)
        color: "black"
        opacity: 0.4
    }

    Rectangle {
        id: disc

        anchors.fill: parent
        radius: width / 2
        color: Theme.navigationBar.backgroundColor

        AppIcon {
            id: icon

            anchors.centerIn: parent
            size: dp(30)
            color: Theme.navigationBar.itemColor
            iconType: IconType.star
        }
    }

    // Larger than the disc, so that a touch just beside it still counts; the ripple itself
    // stays on the disc.
    RippleMouseArea {
        id: mouseArea

        property int touchPadding: Math.floor(dp(Theme.navigationBar.defaultBarItemPadding) / 2)

        anchors.centerIn: parent
        width: button.width + 2 * touchPadding
        height: button.height + 2 * touchPadding
        fixedPosition: true
        circularBackground: true
        radius: width / 2 - touchPadding
        touchPoint: Qt.point(width / 2, height / 2)
        hoverEffectRadius: width / 2

        onClicked: button.clicked()
    }
}
