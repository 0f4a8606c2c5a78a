import QtQuick
import QtTest
import Sarvo 4.0
import "../../tests/app/datamodel"

// Not a test: prints what a sign-in, refreshes and a burst of edits cost with many stored
// worklogs (see main.cpp). Each refresh figure is the median of three refreshes.
TestCase {
    id: bench
    name: "WorklogBench"

    JiraFixture { id: fixture }

    function setting(name, fallback) {
        var value = System.env[name]
        return value ? String(value) : fallback
    }
    readonly property int issueCount: 40
    readonly property int burstSize: 200
    readonly property int repeats: 3
    readonly property int stopCount: 20

    // Times (Date.now()) of what ends a step: the last reply of the worker, the end of a
    // refresh.
    property double lastRows: 0
    property double reloadEnded: 0

    Connections {
        id: rowsWatch
        ignoreUnknownSignals: true
        function onRowsChanged() { bench.lastRows = Date.now() }
    }

    Connections {
        id: modelWatch
        target: fixture.model
        ignoreUnknownSignals: true
        function onInitialDataLoadedChanged() { bench.lastChange = Date.now() }
        function onReloadingWorklogsChanged() {
            if (!fixture.model.reloadingWorklogs) {
                bench.reloadEnded = Date.now()
                bench.lastChange = bench.reloadEnded
            }
        }
    }

    function median(values) {
        var sorted = values.slice().sort(function (a, b) { return a - b })
        return sorted[Math.floor(sorted.length / 2)]
    }

    function worklogRows() {
        var resources = fixture.model.resources
        for (var i = 0; i < resources.length; ++i) {
            if (resources[i].workdayTotals !== undefined)
                return resources[i]
        }
        return null
    }

    function meter() {
        storeMeter.hookConnections()
        return { bytes: storeMeter.bytesWritten, transactions: storeMeter.transactions,
                 syncs: storeMeter.syncs }
    }

    function since(before) {
        var now = meter()
        return { bytes: now.bytes - before.bytes,
                 transactions: now.transactions - before.transactions,
                 syncs: now.syncs - before.syncs }
    }

    // The last event after which rows may be rebuilt.
    property double lastChange: 0

    function settled() {
        var rows = worklogRows()
        if (fixture.model.loading || fixture.model.reloadingWorklogs)
            return false
        // A build that cannot tell whether a rebuild is due rebuilds after every change.
        return rows.busy ? !rows.busy() : lastRows >= lastChange && lastChange > 0
    }

    // A year of alice's worklogs on the fake, spread over 365 days and the issues, in id
    // order as Jira numbers them.
    function fillServer(count) {
        fixture.reset()
        for (var i = 1; i <= issueCount; ++i)
            fixture.server.addIssue({ id: String(20000 + i), key: "YR-" + i,
                                      summary: "Issue " + i })
        var now = Date.now()
        for (var j = 0; j < count; ++j) {
            var started = new Date(now - 365 * 86400000 + Math.floor(j * 365 * 86400000 / count))
            fixture.server.addWorklog({ issueId: String(20001 + j % issueCount),
                                        author: "alice", timeSpentSeconds: 900,
                                        started: started.toISOString().replace("Z", "+0000"),
                                        comment: "Worklog " + j })
        }
        // The first synchronisation reaches back over the whole year.
        var yearAgo = new Date(now - 366 * 86400000)
        fixture.store.setValue("lastWorklogUpdatedLoadDate", yearAgo)
        fixture.store.setValue("lastWorklogDeletedLoadDate", yearAgo)
    }

    // Runs `action` and waits until everything it set off is settled: ms and store figures.
    function measure(action, timeout, done) {
        wait(0)
        var before = meter()
        lastRows = 0
        reloadEnded = 0
        lastChange = 0
        var start = Date.now()
        action()
        tryVerify(function () { return (!done || done()) && bench.settled() }, timeout)
        var end = Math.max(lastRows, reloadEnded, 0)
        var written = since(before)
        written.ms = (end > start ? end : Date.now()) - start
        return written
    }

    function refresh() {
        return measure(function () { fixture.logic.reloadWorklogs() }, 600000)
    }

    function medianRefresh() {
        var runs = []
        for (var i = 0; i < repeats; ++i)
            runs.push(refresh())
        runs.sort(function (a, b) { return a.ms - b.ms })
        return runs[Math.floor(runs.length / 2)]
    }

    function burst() {
        var ids = fixture.server.worklogs().slice(0, burstSize)
        var updated = 0
        var failed = 0
        var onUpdated = function () {
            ++updated
            bench.lastChange = Date.now()
        }
        var onFailed = function () { ++failed }
        fixture.model.worklogUpdated.connect(onUpdated)
        fixture.model.updateWorklogFailed.connect(onFailed)
        var result = measure(function () {
            for (var i = 0; i < ids.length; ++i) {
                var worklog = ids[i]
                fixture.logic.updateWorklog(worklog.id, String(worklog.issueId),
                                            worklog.started, 1800, "Edited " + i)
            }
        }, 1800000, function () { return updated + failed === ids.length })
        fixture.model.worklogUpdated.disconnect(onUpdated)
        fixture.model.updateWorklogFailed.disconnect(onFailed)
        result.failed = failed
        return result
    }

    // Timers started and stopped one after another: the median time from a stop to its
    // worklog's row, and what the store wrote for all of them.
    function stopCycles(count) {
        fixture.logic.loadIssue("20001")
        tryVerify(function () { return fixture.model.hasIssue("20001") }, 60000)
        var saved = 0
        var onSaved = function () {
            ++saved
            bench.lastChange = Date.now()
        }
        fixture.model.worklogSaved.connect(onSaved)
        var times = []
        var before = meter()
        for (var i = 0; i < count; ++i) {
            var tempId = fixture.logic.createTempWorklogId()
            fixture.logic.startWorklog(tempId, "20001")
            var started = fixture.model.runningTimers[tempId].started
            var cycle = measure(function () {
                fixture.logic.saveWorklog(tempId, "20001", started, 60, "Cycle " + i)
            }, 600000, function () { return saved === i + 1 })
            times.push(cycle.ms)
        }
        fixture.model.worklogSaved.disconnect(onSaved)
        var result = since(before)
        result.ms = median(times)
        return result
    }

    function mib(bytes) {
        return (bytes / 1048576).toFixed(1)
    }

    function line(size, step, figures) {
        console.info("| " + size + " | " + step + " | " + figures.ms + " | "
                     + mib(figures.bytes) + " | " + figures.transactions + " | "
                     + figures.syncs + " |" + (figures.failed ? " failed: " + figures.failed
                                                              : ""))
    }

    function test_worklogs() {
        console.info("| stored | step | ms | MiB written | transactions | syncs |")
        console.info("|---:|---|---:|---:|---:|---:|")
        var sizes = setting("BENCH_SIZES", "1000,5000,10000,20000").split(",").map(Number)
        var burstMax = Number(setting("BENCH_BURST_MAX", "20000"))
        for (var s = 0; s < sizes.length; ++s) {
            var size = sizes[s]
            fillServer(size)
            fixture.createModel()
            rowsWatch.target = worklogRows()
            line(size, "sign-in", measure(function () {
                fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
            }, 1800000, function () { return fixture.model.initialDataLoaded }))
            compare(fixture.model.worklogs.count, 100)
            gc()
            console.info("| " + size + " | resident after sign-in | "
                         + mib(storeMeter.residentBytes()) + " MiB | | | |")
            line(size, "refresh, nothing changed", medianRefresh())
            // Among the oldest by its start, the newest by its id.
            var added = new Date(Date.now() - 360 * 86400000)
            fixture.server.addWorklog({ issueId: "20001", author: "alice",
                                        timeSpentSeconds: 600,
                                        started: added.toISOString().replace("Z", "+0000") })
            line(size, "refresh, one added", refresh())
            line(size, "refresh after the addition", medianRefresh())
            if (size <= burstMax) {
                line(size, "burst of " + burstSize + " edits", burst())
                line(size, "stop of a timer (median of " + stopCount + ")",
                     stopCycles(stopCount))
            }
            fixture.finish(bench)
        }
    }
}
