import QtQuick
import Sarvo 4.0

// The coloured band at the top of the worklogs page: avatar, today's and this week's logged
// time, the week number and a start button. The page decides what the two clicks do.
Rectangle {
    id: header

    readonly property real openedHeight: dp(76 + Theme.statusBarHeight)
    readonly property real closedHeight: dp(Theme.navigationBar.height) - y
    property color textColor: Theme.navigationBar.titleColor
    readonly property bool opened: content.opacity > 0
    readonly property bool animating: content.opacity !== 0 && content.opacity !== 1
    property int animationDuration: 100

    readonly property alias todayText: todayValue.text
    readonly property alias weekText: weekValue.text
    readonly property alias weekNumberText: weekNumberValue.text
    // False while the worklogs behind today's and this week's figures could not be loaded:
    // the figures then show a dash, not a total of nothing.
    property bool figuresKnown: true
    // True while the worklogs behind the figures are still being loaded: a turning sign
    // beside them says so, as a total of nothing would not.
    property bool loading: false

    signal profileClicked
    signal startClicked

    function show() {
        height = openedHeight
        content.opacity = 1
    }

    function hide() {
        height = closedHeight
        content.opacity = 0
    }

    readonly property real _padding: dp(8)

    height: openedHeight
    // Also fills the area beneath a translucent navigation bar while pages slide.
    width: parent ? parent.width * 2 : 0
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    color: Theme.navigationBar.backgroundColor

    Behavior on height {
        enabled: Theme.isInitialized
        NumberAnimation { duration: header.animationDuration }
    }

    Item {
        id: content

        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.statusBarHeight
        width: header.parent ? header.parent.width : header.width
        height: header.height - y

        Behavior on opacity {
            NumberAnimation { duration: header.animationDuration }
        }

        SoftShadow {
            source: profileImage
            visible: Theme.isDesktop
            verticalOffset: dp(3)
            radius: dp(5)
            color: "#50000000"
            onDrawShape: function (context) {
                context.beginPath()
                context.arc(source.width / 2, source.height / 2, source.width / 2, 0, 2 * Math.PI)
                context.fill()
            }
        }

        ProfileImage {
            id: profileImage

            anchors.left: parent.left
            anchors.leftMargin: header._padding
            anchors.verticalCenter: parent.verticalCenter
            width: size
            height: size

            RippleMouseArea {
                id: profileMouseArea

                anchors.fill: parent
                centerAnimation: true
                circularBackground: false
                radius: profileImage.width / 2
                hoverEffectRadius: profileImage.width / 2
                onClicked: header.profileClicked()
            }
        }

        Row {
            x: header._padding + profileImage.width + dp(18)
            anchors.verticalCenter: parent.verticalCenter
            spacing: dp(18)

            Repeater {
                model: 3

                Column {
                    required property int index

                    // At least the column width; wider where a figure such as 11h 6m needs it,
                    // so that it is never broken over two lines.
                    width: Math.max(dp(48), label.implicitWidth, value.implicitWidth)
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    spacing: dp(9)

                    AppText {
                        id: label

                        width: parent.width
                        wrapMode: Text.NoWrap
                        font.bold: true
                        font.pixelSize: sp(13)
                        color: header.textColor
                        text: [qsTr("Today"), qsTr("Week"), "#"][parent.index]
                    }

                    AppText {
                        id: value

                        width: parent.width
                        wrapMode: Text.NoWrap
                        font.pixelSize: sp(13)
                        color: header.textColor
                        text: [todayValue.text, weekValue.text, weekNumberValue.text][parent.index]
                    }
                }
            }

            AppActivityIndicator {
                objectName: "loadingIndicator"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: dp(32)
                height: dp(32)
                color: header.textColor
                visible: header.loading
            }
        }

        // The figures, each recomputed whenever what its data-model function reads changes.
        QtObject {
            id: todayValue

            readonly property string text: header.figuresKnown
                                           ? viewHelper.formatTime(
                                                 dataModel.getCurrentWorkdayTotal())
                                           : "\u2013"
        }

        QtObject {
            id: weekValue

            readonly property string text: header.figuresKnown
                                           ? viewHelper.formatTime(dataModel.getCurrentWeekTotal())
                                           : "\u2013"
        }

        QtObject {
            id: weekNumberValue

            readonly property string text: "W" + dataModel.getCurrentWeekNumber()
        }

        // The shadow of the button's glyph.
        SoftShadow {
            id: startShadow

            source: startButton
            visible: Theme.isDesktop
            verticalOffset: dp(3)
            radius: dp(5)
            color: "#50000000"
            onDrawShape: function (context) {
                var glyph = startButton.iconTextItem
                var baseline = glyph.mapToItem(startButton, 0, glyph.baselineOffset)
                context.font = glyph.font.pixelSize + "px \"" + glyph.font.family + "\""
                context.fillText(glyph.text, baseline.x, baseline.y)
            }

            Connections {
                target: startButton.iconTextItem

                function onTextChanged() { startShadow.requestPaint() }
                function onFontChanged() { startShadow.requestPaint() }
                function onXChanged() { startShadow.requestPaint() }
                function onYChanged() { startShadow.requestPaint() }
            }
        }

        IconButton {
            id: startButton

            anchors.right: parent.right
            anchors.rightMargin: header._padding
            anchors.verticalCenter: parent.verticalCenter
            size: profileImage.width
            width: profileImage.width
            height: profileImage.width
            iconType: IconType.playcircle
            color: header.textColor
            selectedColor: viewHelper.jiraNeutral20
            onClicked: header.startClicked()
        }
    }
}
