import QtQuick
import QtQuick.Layouts
import Sarvo 4.0

// The application's common list row: icon, main text, detail text, a badge at the right and
// a divider, with hover, press and current-row highlighting and the favourite state of the
// row's issue.
MouseArea {
    id: entry

    required property string issueId

    property string mainText
    property string detailText
    property url iconSource
    property alias mainTextFont: mainTextItem.font
    property alias detailTextFont: detailTextItem.font
    property color mainTextColor: Theme.listItem.textColor
    property color detailTextColor: Theme.listItem.detailTextColor
    property bool active: false
    property bool isFavorite: dataModel.favorites.isFavorite(issueId)
    property color badgeTextColor: Theme.listItem.badgeTextColor
    property real badgeFontSize: sp(Theme.listItem.badgeFontSize)
    property string badgeValue
    property color badgeColor: "transparent"
    property real horizontalPadding: dp(Theme.listItem.indent)
    property real verticalPadding: dp(Theme.listItem.spacing)
    property real horizontalSpacing: dp(Theme.listItem.indent)
    property real verticalSpacing: dp(5)
    property real minimumHeight: dp(Theme.listItem.minimumHeight)
    property bool bigIcon: false
    property real iconSize: dp(16)
    property real buttonIconSize: dp(16)
    property color backgroundColor: Theme.listItem.backgroundColor
    property color activeBackgroundColor: Theme.listItem.activeBackgroundColor
    property color selectedBackgroundColor: Theme.listItem.selectedBackgroundColor
    property color hoverBackgroundColor: viewHelper.setAlpha(
                                             Theme.listItem.selectedBackgroundColor, 0.5)
    property color buttonContainerBackgroundColor: viewHelper.jiraNeutral20
    property color buttonContainerBorderColor: Theme.listItem.dividerColor
    property real buttonContainerBorderWidth: Math.round(dp(Theme.listItem.dividerHeight))
    property color actionButtonTextColor: viewHelper.jiraNeutral
    property color actionButtonTextColorHovered: viewHelper.jiraNeutral
    property color actionButtonTextColorPressed: "white"
    property color actionButtonBackgroundColor: viewHelper.jiraNeutral20
    property color actionButtonBackgroundColorHovered: viewHelper.jiraNeutral40
    property color actionButtonBackgroundColorPressed: viewHelper.jiraNeutral500

    // Rows that must not highlight (a running timer on the desktop) turn this off.
    property bool _highlightEnabled: true
    readonly property color currentBackgroundColor: !_highlightEnabled ? backgroundColor
                                                    : active ? activeBackgroundColor
                                                    : pressed ? selectedBackgroundColor
                                                    : containsMouse ? hoverBackgroundColor
                                                    : backgroundColor

    implicitHeight: Math.ceil(Math.max(grid.implicitHeight + 2 * verticalPadding,
                                       minimumHeight))
    implicitWidth: ListView.view ? ListView.view.width : 0
    hoverEnabled: true

    Connections {
        target: dataModel.favorites

        function onFavoriteUpdated(issueId, favorite) {
            if (issueId === entry.issueId)
                entry.isFavorite = favorite
        }
    }

    Rectangle {
        id: backgroundRect

        anchors.fill: parent
        color: entry.currentBackgroundColor

        Behavior on color {
            ColorAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }
    }

    GridLayout {
        id: grid

        anchors.fill: parent
        anchors.leftMargin: entry.horizontalPadding
        anchors.rightMargin: entry.horizontalPadding
        anchors.topMargin: entry.verticalPadding
        anchors.bottomMargin: entry.verticalPadding
        columns: 3
        rows: 2
        columnSpacing: entry.horizontalSpacing
        rowSpacing: entry.verticalSpacing

        Item {
            Layout.alignment: Qt.AlignVCenter
            Layout.rowSpan: entry.bigIcon ? 2 : 1
            Layout.preferredWidth: entry.iconSize
            Layout.preferredHeight: entry.iconSize

            AppImage {
                anchors.centerIn: parent
                width: entry.iconSize
                height: entry.iconSize
                fillMode: Image.PreserveAspectFit
                source: entry.iconSource
            }
        }

        AppText {
            id: mainTextItem

            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            text: entry.mainText
            color: entry.mainTextColor
            font.pixelSize: sp(Theme.listItem.fontSizeText)
            // Summaries from Jira: shown as they are, never read as markup.
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            enabled: false
        }

        Item {
            id: badgeCell

            Layout.alignment: Qt.AlignVCenter
            Layout.rowSpan: 2
            Layout.preferredWidth: entry.badgeValue !== "" ? badge.implicitWidth : 0
            Layout.preferredHeight: badge.height

            // The cell stays in the layout without a badge, so that the detail text keeps its
            // own row instead of moving beside the main text.
            Rectangle {
                id: badge

                visible: entry.badgeValue !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                radius: Theme.listItem.badgeRadius
                color: entry.badgeColor
                height: badgeText.height + dp(4)
                implicitWidth: Math.max(height, badgeText.width + dp(12))
                width: implicitWidth

                Text {
                    id: badgeText

                    anchors.centerIn: parent
                    text: entry.badgeValue
                    color: entry.badgeTextColor
                    font.family: Theme.normalFont.name // qmllint disable type
                    font.pixelSize: entry.badgeFontSize
                }
            }
        }

        AppText {
            id: detailTextItem

            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.columnSpan: entry.bigIcon ? 1 : 2
            text: entry.detailText
            color: entry.detailTextColor
            font.pixelSize: sp(Theme.listItem.fontSizeDetailText)
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            enabled: false
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.round(dp(Theme.listItem.dividerHeight))
        color: Theme.listItem.dividerColor
    }
}
