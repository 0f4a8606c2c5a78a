import QtQuick
import Sarvo 4.0

// One issue row: type icon over both lines, summary, key and a badge in the colour of the
// status category. A done issue is greyed and struck through.
EntryDelegate {
    id: issueDelegate

    required property string id
    required property string key
    required property string summaryText
    required property string statusName
    required property string statusColorName
    required property string img

    readonly property bool isDone: statusName === "Done"

    issueId: id
    mainText: summaryText
    detailText: viewHelper.escapeHtml(key)
    bigIcon: true
    iconSource: viewHelper.getIssueIcon(img)
    mainTextColor: isDone ? Theme.listItem.detailTextColor : Theme.listItem.textColor
    mainTextFont.strikeout: isDone
    badgeValue: statusName
    badgeTextColor: "white"
    badgeColor: viewHelper.toJiraColor(statusColorName)
}
