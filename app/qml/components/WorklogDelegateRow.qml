import QtQuick
import Sarvo 4.0

// The earlier form of the worklog row, kept registered for documents that still place it.
// It reads the row's fields from the surrounding context and hands its selection on to an
// item named `container` of the document that places it.
SimpleRow {
    id: row

    property string _runningBadgeText: ""

    text: title
    detailText: description
    iconSource: ""
    imageSource: viewHelper.getIssueIcon(imageSrc)
    imageMaxSize: dp(16)
    autoSizeImage: false
    style.showDisclosure: false
    style.disabledTextColor: style.textColor
    badgeValue: tracking ? _runningBadgeText : timeSpent
    style.badgeBackgroundColor: tracking ? viewHelper.jiraMintie
                                         : Theme.listItem.badgeBackgroundColor
    enabled: !tracking

    // The summary from Jira, shown as it is.
    textItem.textFormat: Text.PlainText
    textItem.maximumLineCount: 2
    textItem.wrapMode: Text.WordWrap
    textItem.enabled: false
    detailTextItem.maximumLineCount: 3
    detailTextItem.wrapMode: Text.WordWrap
    detailTextItem.elide: Text.ElideRight
    detailTextItem.enabled: false

    function _updateRunningBadge() {
        if (!tracking)
            return
        const elapsed = Math.floor((Date.now() - new Date(started).getTime()) / 1000)
        _runningBadgeText = viewHelper.formatTime(Math.max(0, elapsed))
    }

    Component.onCompleted: _updateRunningBadge()

    Connections {
        target: dataModel.secondsTimer
        enabled: tracking

        function onTriggered() {
            row._updateRunningBadge()
        }
    }

    onSelected: function (index) {
        container.selected(index)
    }
}
