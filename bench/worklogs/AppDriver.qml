import QtQuick

// Acts in the application's window of bench_worklogs_app (see apphost.cpp) as the user does
// after a start: waits for the first worklog rows, then for the start's synchronisation and
// its writes, stops a timer on the issue `host.args[0]` with the comment `host.args[1]`, and
// closes the window as soon as the stop's row shows. Reports "rows", "settled" and "closing".
QtObject {
    id: driver

    readonly property var model: host.find("dataModel")
    readonly property var logic: host.find("logic")
    readonly property string issueId: host.args[0]
    readonly property string comment: host.args[1]
    property var rows: null
    property var store: null
    property string phase: "rows"
    property string tempId: ""
    property bool saved: false
    property double begun: Date.now()

    function partWith(test) {
        var parts = model.data
        for (var i = 0; i < parts.length; ++i) {
            if (test(parts[i]))
                return parts[i]
        }
        return null
    }

    function rowsBusy() {
        return typeof rows.busy === "function" && rows.busy()
    }

    function idle() {
        return model.initialDataLoaded && !model.loading && !model.reloadingWorklogs
                && !rowsBusy()
    }

    function step() {
        if (Date.now() - begun > 1200000) {
            host.fail("no end of phase " + phase)
            return
        }
        if (phase === "rows") {
            rows = partWith(function (part) { return part.workdayTotals !== undefined })
            store = partWith(function (part) { return typeof part.holdsWrites === "function" })
            if (rows && rows.rows.length > 0) {
                host.report("rows")
                phase = "settled"
            }
        } else if (phase === "settled") {
            if (idle() && !store.holdsWrites()) {
                host.report("settled")
                if (!model.hasIssue(issueId))
                    logic.loadIssue(issueId)
                phase = "issue"
            }
        } else if (phase === "issue") {
            if (model.hasIssue(issueId) && idle()) {
                model.worklogSaved.connect(function (savedId) {
                    if (savedId === driver.tempId)
                        driver.saved = true
                })
                tempId = logic.createTempWorklogId()
                logic.startWorklog(tempId, issueId)
                logic.saveWorklog(tempId, issueId, model.runningTimers[tempId].started, 60,
                                  comment)
                phase = "stop"
            }
        } else if (phase === "stop") {
            if (saved && idle()) {
                phase = "closing"
                host.report("closing")
                host.window.close()
            }
        }
    }

    property Timer poll: Timer {
        interval: 1
        repeat: true
        running: true
        onTriggered: driver.step()
    }
}
