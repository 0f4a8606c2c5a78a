import QtQuick
import Qt5Compat.GraphicalEffects
import Sarvo 4.0

// A floating circular action button with a label on its left that slides in, bounces and
// then lets the label fade away. Users anchor its bottom edge.
Item {
    id: roundedIconButton

    property alias iconItem: icon
    property alias textItem: label
    property alias backgroundItem: circle
    readonly property alias pressed: mouseArea.pressed
    property int showAnimationDelay: 250
    property int animationDuration: 750
    property real iconXOffset: 0
    property real iconYOffset: 0
    property real targetBottomMargin: dp(8)

    signal clicked

    width: circle.width + labelGroup.width + dp(16)
    height: circle.height
    opacity: 0
    anchors.bottomMargin: targetBottomMargin

    Item {
        id: labelGroup

        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: label.width
        height: label.height

        Behavior on opacity {
            NumberAnimation { duration: roundedIconButton.animationDuration * 0.5 }
        }

        // Keeps the label readable over whatever page content lies beneath it.
        RectangularGlow {
            anchors.fill: label
            glowRadius: dp(22)
            spread: 0.4
            color: "#fff"
            opacity: 1
            cornerRadius: circle.radius + glowRadius
        }

        AppText {
            id: label

            font.pixelSize: sp(13)
        }
    }

    RectangularGlow {
        anchors.fill: circle
        glowRadius: dp(8)
        spread: 0.4
        color: "#fff"
        opacity: 0.1
        cornerRadius: circle.radius + dp(8)
    }

    Rectangle {
        id: circle

        anchors.left: labelGroup.right
        anchors.leftMargin: dp(16)
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: dp(44)
        implicitHeight: dp(44)
        radius: width / 2
        color: mouseArea.pressed ? viewHelper.jiraLightBlue : viewHelper.jiraBlue

        AppIcon {
            id: icon

            anchors.centerIn: parent
            anchors.horizontalCenterOffset: roundedIconButton.iconXOffset
            anchors.verticalCenterOffset: roundedIconButton.iconYOffset
            size: dp(28)
            color: Theme.backgroundColor
        }

        MouseArea {
            id: mouseArea

            anchors.fill: parent
            onClicked: roundedIconButton.clicked()
        }
    }

    Timer {
        id: showTimer

        interval: roundedIconButton.showAnimationDelay
        onTriggered: showAnimation.start()
    }

    ParallelAnimation {
        id: showAnimation

        NumberAnimation {
            target: roundedIconButton
            property: "opacity"
            from: 0.5
            to: 1
            duration: roundedIconButton.animationDuration
        }
        NumberAnimation {
            target: roundedIconButton
            property: "anchors.bottomMargin"
            from: roundedIconButton.targetBottomMargin - dp(90)
            to: roundedIconButton.targetBottomMargin
            duration: roundedIconButton.animationDuration * 0.5
        }
        SequentialAnimation {
            NumberAnimation {
                target: circle
                property: "scale"
                from: 1
                to: 1.1
                duration: roundedIconButton.animationDuration * 0.25
            }
            NumberAnimation {
                target: circle
                property: "scale"
                from: 1.1
                to: 1
                duration: roundedIconButton.animationDuration * 0.25
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: roundedIconButton.animationDuration * 2 }
            ScriptAction { script: labelGroup.opacity = 0 } // qmllint disable type
        }
    }

    Component.onCompleted: {
        if (showAnimationDelay <= 0)
            showAnimation.start()
        else
            showTimer.start()
    }
}
