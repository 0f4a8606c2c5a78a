import QtQuick
import Sarvo 4.0

// A worklog row: issue summary, key, start time and comment, and the time spent as badge.
// The badge of a running timer counts up every second on a mint background.
EntryDelegate {
    id: worklogDelegate

    required property string title
    required property string description
    required property bool tracking
    required property string started
    required property string timeSpent
    required property url imageSrc

    property string _runningBadgeText: ""

    mainText: title
    detailText: description
    iconSource: imageSrc
    badgeValue: tracking ? _runningBadgeText : timeSpent
    badgeColor: tracking ? viewHelper.jiraMintie : Theme.listItem.badgeBackgroundColor

    function _updateRunningBadge() {
        if (!tracking)
            return
        const elapsed = Math.floor((Date.now() - new Date(started).getTime()) / 1000)
        _runningBadgeText = viewHelper.formatTime(Math.max(0, elapsed))
    }

    onTrackingChanged: _updateRunningBadge()
    onStartedChanged: _updateRunningBadge()
    Component.onCompleted: _updateRunningBadge()

    // Only running rows listen, so finished rows do no work each second.
    Connections {
        target: dataModel.secondsTimer
        enabled: worklogDelegate.tracking

        function onTriggered() {
            worklogDelegate._updateRunningBadge()
        }
    }
}
