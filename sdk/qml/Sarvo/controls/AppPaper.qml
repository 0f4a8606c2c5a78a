import QtQuick
import Qt5Compat.GraphicalEffects

// A white sheet with a soft drop shadow that grows while the sheet is elevated.
Item {
    id: paper

    property real radius: 0
    property bool elevated: false
    property real shadowSizeDefault: dp(3)
    property real shadowOffsetDefault: dp(1)
    property real shadowSizeElevated: dp(8)
    property real shadowOffsetElevated: dp(5)
    property color shadowColor: "#70000000"
    property real shadowRadius: shadowGlow.glowRadius + radius / 2
    readonly property alias shadow: shadowGlow
    readonly property alias background: sheet

    width: parent ? parent.width : 0
    height: dp(200)

    RectangularGlow {
        id: shadowGlow

        property real offset: paper.elevated ? paper.shadowOffsetElevated
                                                      : paper.shadowOffsetDefault

        width: sheet.width
        height: sheet.height
        x: sheet.x
        y: sheet.y + offset
        color: paper.shadowColor
        glowRadius: paper.elevated ? paper.shadowSizeElevated : paper.shadowSizeDefault
        cornerRadius: paper.shadowRadius

        Behavior on glowRadius {
            NumberAnimation { duration: 100 }
        }
        Behavior on offset {
            NumberAnimation { duration: 100 }
        }
    }

    Rectangle {
        id: sheet

        anchors.fill: parent
        color: "#fff"
        radius: paper.radius
    }
}
