import QtQuick
import Sarvo 4.0

// One issue in one wrapping line: type icon, key, summary, status and favourite star. The
// user decides what a click does and whether the key is drawn as a link.
MouseArea {
    id: issueHeader

    property bool showAsLink: false
    property string issueId
    property alias key: keyText.text
    property alias summary: summaryText.text
    property alias iconSource: icon.source
    property alias statusColor: badge.statusColor
    property alias statusText: badge.statusText

    width: parent ? parent.width : 0
    height: flow.height

    Flow {
        id: flow

        width: issueHeader.width
        spacing: dp(10)

        AppImage {
            id: icon

            height: dp(20)
            width: height
            fillMode: Image.PreserveAspectFit
        }

        AppText {
            id: keyText

            textFormat: Text.PlainText
            font.bold: true
            font.underline: issueHeader.showAsLink
            color: !issueHeader.showAsLink ? Theme.textColor
                                           : issueHeader.containsMouse ? viewHelper.jiraBlueHover
                                                                       : viewHelper.jiraBlue
        }

        AppText {
            id: summaryText

            textFormat: Text.PlainText
            width: Math.min(implicitWidth, flow.width)
            wrapMode: Text.WordWrap
        }

        StatusBadge {
            id: badge

            statusTextSize: summaryText.font.pixelSize - dp(4)
        }

        FavoritesIcon {
            issueId: issueHeader.issueId
        }
    }
}
