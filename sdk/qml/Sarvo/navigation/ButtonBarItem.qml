import QtQuick
import "../styles"
import "../styles/effects"

// The clickable bar item: an arbitrary content item centred over a ripple area. Without a
// content item it takes no room at all.
NavigationBarItem {
    id: buttonItem

    signal clicked

    readonly property alias mouseArea: rippleArea
    property Item contentItem: null
    property bool overridePressedState: false

    contentWidth: contentItem ? contentItem.width : 0
    width: contentItem ? contentWidth + 2 * padding : 0

    onContentItemChanged: {
        if (contentItem)
            contentItem.parent = holder
    }

    Item {
        id: holder

        width: 0
        height: 0
        anchors.centerIn: parent
    }

    RippleMouseArea {
        id: rippleArea

        anchors.fill: parent
        // A mouse area's own `enabled` does not follow a disabled parent.
        enabled: buttonItem.enabled
        radius: height * 0.75
        fixedPosition: true
        centerAnimation: true
        backgroundColor: Qt.rgba(buttonItem.itemColor.r, buttonItem.itemColor.g,
                                 buttonItem.itemColor.b, 0.1)
        fillColor: backgroundColor
        overridePressedState: buttonItem.overridePressedState
        onReleased: buttonItem.clicked()
    }

    Component.onCompleted: {
        if (contentItem)
            contentItem.parent = holder
    }
}
