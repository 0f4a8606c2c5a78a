import QtQuick
import "RowSources.js" as RowSources

// The worklog rows the pages show, newest first, with the day totals: rebuilt by a worker
// from the stored worklogs and running timers, once per turn of the event loop however many
// changes asked for it. Internal to the data model.
QtObject {
    id: worklogRows

    required property LocalStore store

    // The rows the worklog view shows, newest first; a running timer started since the last
    // rebuild is in front.
    property var rows: []
    // Per day key, the seconds of the day's rows (of all rows, not only those shown).
    property var workdayTotals: ({})
    // Per ISO week (weekKey), the seconds of its rows (of all rows).
    property var weekTotals: ({})
    // No rows yet while rows of stored worklogs or running timers are being built: with a year
    // of worklogs stored the worker takes a while, and no rows then do not mean none logged.
    readonly property bool rowsComing: rows.length === 0 && _worklogsDue

    // Refreshing the worklog view: any number of requests in one turn give one refresh.
    function requestRefresh() {
        if (!_worklogsDue)
            _worklogsDue = _any(store.savedWorklogs) || _any(store.unsavedWorklogs)
        _refreshQueued = true
        Qt.callLater(_reload) // qmllint disable type
    }

    // Whether rows are being rebuilt: a refresh is asked for, or a reply is still due.
    function busy() {
        return _refreshQueued || _repliesDue > 0
    }

    // A running entry shown at once, before the refresh that includes it.
    function prepend(entry) {
        rows.unshift(entry)
        rowsChanged()
    }

    function clear() {
        _worklogsDue = false
        rows = []
        workdayTotals = {}
        weekTotals = {}
    }

    function workdayTotal(workday) {
        var total = workdayTotals[workday]
        return total ? total : 0
    }

    function weekNumber(date) {
        date.setHours(0, 0, 0, 0)
        date.setDate(date.getDate() + 3 - (date.getDay() + 6) % 7)
        var week1 = new Date(date.getFullYear(), 0, 4)
        return 1 + Math.round(((date.getTime() - week1.getTime()) / 86400000 - 3
                               + (week1.getDay() + 6) % 7) / 7)
    }

    // The seconds of every row (not only those shown) in the ISO week of `day`.
    function weekTotal(day) {
        var total = weekTotals[weekKey(day)]
        return total ? total : 0
    }

    // The ISO week of a date with its week-numbering year: the same week number of another
    // year is another week.
    function weekKey(day) {
        return _weekYear(new Date(day.getTime())) + "-W" + weekNumber(new Date(day.getTime()))
    }

    // The ISO week-numbering year: the year of the Thursday of the date's week.
    function _weekYear(date) {
        var thursday = new Date(date.getTime())
        thursday.setHours(0, 0, 0, 0)
        thursday.setDate(thursday.getDate() + 3 - (thursday.getDay() + 6) % 7)
        return thursday.getFullYear()
    }

    // States: idle; queued (asked for in this turn, `_refreshQueued`); sent (`_repliesDue`
    // messages in the worker, which answers them in order). A request while sent queues the
    // next rebuild behind the one under way; each reply replaces the rows whole.
    property bool _refreshQueued: false
    property int _repliesDue: 0
    // A rebuild asked for or under way may bring rows: there were worklogs or timers when it
    // was asked for.
    property bool _worklogsDue: false

    function _any(map) {
        for (var key in map)
            return true
        return false
    }

    function _reload() {
        if (!_refreshQueued)
            return
        _refreshQueued = false
        ++_repliesDue
        console.debug("Reload models")
        store.savedWorklogsChanged()
        store.issuesChanged()
        var changes = RowSources.changesSince(_sent, store.savedWorklogs, store.unsavedWorklogs,
                                              store.issues, store.takeSavedChanges())
        changes.action = "syncModel"
        changes.dayNames = _dayNames()
        changes.dayNumbers = _dayNumbers()
        _worker.sendMessage(changes)
    }

    // What the worker holds after the messages sent so far (it takes them in order): each
    // message carries only the changes since.
    property var _sent: RowSources.sentNothing()

    // The weekday names (Sunday first) and the two-digit numbers 1 to 31 as the pages format
    // the day keys in the default locale, whose names and digits they are, so that the
    // worker's day keys equal the pages' keys. The worker has no locale of its own.
    function _dayNames() {
        var names = []
        var sunday = new Date(2023, 0, 1, 12)
        for (var day = 0; day < 7; ++day)
            names.push(new Date(sunday.getTime() + day * 86400000).toLocaleDateString(
                           Qt.locale(), "dddd"))
        return names
    }

    function _dayNumbers() {
        var numbers = [""]
        for (var day = 1; day <= 31; ++day)
            numbers.push(new Date(2023, 0, day, 12).toLocaleDateString(Qt.locale(), "dd"))
        return numbers
    }

    property WorkerScript _worker: WorkerScript {
        source: "ModelUpdater.js"
        onMessage: message => {
            if (message.action !== "syncModelReply")
                return
            worklogRows._repliesDue = Math.max(0, worklogRows._repliesDue - 1)
            worklogRows.workdayTotals = message.dailyTotals
            worklogRows.weekTotals = message.weekTotals
            if (!worklogRows.busy())
                worklogRows._worklogsDue = false
            worklogRows.rows = message.model
        }
    }
}
