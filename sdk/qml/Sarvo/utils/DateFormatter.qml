pragma Singleton
import QtQuick

// Short relative texts for points in time ("just now", "5m", "3d"), the same for the past
// and the future.
QtObject {
    // Tests pin the clock (a function returning a Date); null reads the system time.
    property var _clock: null

    function prettyDateTime(date) {
        var now = _clock ? _clock() : new Date() // qmllint disable type
        var seconds = (date - now) / 1000
        var s = Math.abs(seconds)
        var days = Math.floor(s / 86400)
        if (isNaN(days))
            return ""
        if (days === 0) {
            if (s < 60)
                return qsTr("just now")
            if (s < 120)
                return qsTr("1m")
            if (s < 3600)
                return qsTr("%1m").arg(Math.floor(s / 60))
            if (s < 7200)
                return qsTr("1h")
            return qsTr("%1h").arg(Math.floor(s / 3600))
        }
        if (days < 7)
            return qsTr("%1d").arg(days)
        if (days < 31)
            return qsTr("%1w").arg(Math.ceil(days / 7))
        return date.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
    }
}
