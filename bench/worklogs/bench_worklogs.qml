import QtQuick
import QtTest
import Sarvo 4.0
import "../../tests/app/datamodel"
import "qrc:/qml/logic/JiraData.js" as JiraData

// Not a test: prints what a sign-in, refreshes and a burst of edits cost with many stored
// worklogs (see main.cpp). Each refresh figure is the median of three refreshes. Some of the
// worklogs' comments are not ASCII, and most carry the mark a creation of the application
// leaves (as a year of its own worklogs does); a pass at the largest size with ASCII text
// alone sets the same steps side by side. At the end a table sets each goal's figures at the
// smallest and the largest size (or with and without text that is not ASCII) side by side.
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
    // A step that takes longer than this (seconds; 0: no limit) is reported as "> limit",
    // and the rest of its size is left out.
    readonly property int stepLimit: Number(setting("BENCH_STEP_LIMIT", "0"))
    readonly property string nonAsciiComment: "Prüfung der Änderungen – 日本"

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
    // order as Jira numbers them; with `ascii` false every fourth comment is not ASCII. Three
    // of four carry a creation's mark, as those the application made do.
    function fillServer(count, ascii) {
        fixture.reset()
        for (var i = 1; i <= issueCount; ++i)
            fixture.server.addIssue({ id: String(20000 + i), key: "YR-" + i,
                                      summary: "Issue " + i })
        var now = Date.now()
        for (var j = 0; j < count; ++j) {
            var started = new Date(now - 365 * 86400000 + Math.floor(j * 365 * 86400000 / count))
            var worklog = { issueId: String(20001 + j % issueCount),
                            author: "alice", timeSpentSeconds: 900,
                            started: started.toISOString().replace("Z", "+0000"),
                            comment: (!ascii && j % 4 === 0 ? nonAsciiComment + " "
                                                             : "Worklog ") + j }
            if (j % 4 !== 3)
                worklog.properties = JiraData.attemptProperties(Qt.md5("mark " + j))
            fixture.server.addWorklog(worklog)
        }
        // The first synchronisation reaches back over the whole year.
        var yearAgo = new Date(now - 366 * 86400000)
        fixture.store.setValue("lastWorklogUpdatedLoadDate", yearAgo)
        fixture.store.setValue("lastWorklogDeletedLoadDate", yearAgo)
    }

    // Runs `action` and waits until everything it set off is settled: ms and store figures
    // (`limited` when the step limit ended the wait).
    function measure(action, timeout, done) {
        wait(0)
        var before = meter()
        lastRows = 0
        reloadEnded = 0
        lastChange = 0
        var start = Date.now()
        action()
        var finished = function () { return (!done || done()) && bench.settled() }
        var limited = false
        if (stepLimit > 0) {
            while (!finished() && !limited) {
                wait(20)
                limited = Date.now() - start > stepLimit * 1000
            }
        } else {
            tryVerify(finished, timeout)
        }
        var end = Math.max(lastRows, reloadEnded, 0)
        var written = since(before)
        written.ms = (end > start && !limited ? end : Date.now()) - start
        written.limited = limited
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

    function burst(ascii) {
        var ids = fixture.server.worklogs().slice(0, burstSize)
        fixture.server.clearRequests()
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
                                            worklog.started, 1800,
                                            (ascii ? "Edited " : "Geändert – ") + i)
            }
        }, 1800000, function () { return updated + failed === ids.length })
        fixture.model.worklogUpdated.disconnect(onUpdated)
        fixture.model.updateWorklogFailed.disconnect(onFailed)
        result.failed = failed
        // An edit sent again was reported unconfirmed first.
        result.unconfirmed = fixture.server.requestsTo("PUT", "/worklog/").length - ids.length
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
        var limited = false
        var before = meter()
        for (var i = 0; i < count; ++i) {
            var tempId = fixture.logic.createTempWorklogId()
            fixture.logic.startWorklog(tempId, "20001")
            var started = fixture.model.runningTimers[tempId].started
            var cycle = measure(function () {
                fixture.logic.saveWorklog(tempId, "20001", started, 60, "Cycle " + i)
            }, 600000, function () { return saved === i + 1 })
            times.push(cycle.ms)
            limited = cycle.limited
            if (limited)
                break
            // Stops come minutes apart: what the store holds back is written in between.
            waitForStore()
        }
        fixture.model.worklogSaved.disconnect(onSaved)
        var result = since(before)
        result.ms = median(times)
        result.limited = limited
        return result
    }

    function modelStore() {
        for (var i = 0; i < fixture.model.data.length; ++i) {
            if (typeof fixture.model.data[i].holdsWrites === "function")
                return fixture.model.data[i]
        }
        return null
    }

    function waitForStore() {
        var store = modelStore()
        tryVerify(function () { return !store.holdsWrites() }, 600000)
    }

    function mib(bytes) {
        return (bytes / 1048576).toFixed(1)
    }

    function line(size, step, figures) {
        console.info("| " + size + " | " + step + " | " + (figures.limited ? "> " : "")
                     + figures.ms + " | "
                     + mib(figures.bytes) + " | " + figures.transactions + " | "
                     + figures.syncs + " |" + (figures.failed ? " failed: " + figures.failed
                                                              : "")
                     + (figures.unconfirmed ? " unconfirmed: " + figures.unconfirmed : ""))
    }

    function test_worklogs() {
        console.info("| stored | step | ms | MiB written | transactions | syncs |")
        console.info("|---:|---|---:|---:|---:|---:|")
        var sizes = setting("BENCH_SIZES", "1000,20000").split(",").map(Number)
        var burstMax = Number(setting("BENCH_BURST_MAX", "20000"))
        var asciiOnly = setting("BENCH_TEXT", "mixed") === "ascii"
        var asciiPass = !asciiOnly && setting("BENCH_ASCII_PASS", "1") !== "0"
        defineWriteGoals(sizes[0], sizes[sizes.length - 1], asciiPass)
        for (var s = 0; s < sizes.length; ++s) {
            if (!runSize(sizes[s], sizes[s] <= burstMax, asciiOnly, false))
                break
        }
        if (asciiPass)
            runSize(sizes[sizes.length - 1], false, true, true)
        printGoals()
    }

    // The steps at one size, all of them or (`comparing`) those compared with and without
    // text that is not ASCII; false when one took longer than the step limit.
    function runSize(size, withBurst, ascii, comparing) {
        var label = comparing ? size + " ASCII" : String(size)
        fillServer(size, ascii)
        fixture.createModel()
        rowsWatch.target = worklogRows()
        if (!signIn(size, label, ascii, comparing))
            return false
        compare(fixture.model.worklogs.count, 100)
        gc()
        console.info("| " + label + " | resident after sign-in | "
                     + mib(storeMeter.residentBytes()) + " MiB | | | |")
        if (!comparing) {
            line(label, "refresh, nothing changed", medianRefresh())
            // Among the oldest by its start, the newest by its id.
            var added = new Date(Date.now() - 360 * 86400000)
            fixture.server.addWorklog({ issueId: "20001", author: "alice",
                                        timeSpentSeconds: 600,
                                        started: added.toISOString().replace("Z", "+0000") })
            line(label, "refresh, one added", refresh())
            line(label, "refresh after the addition", medianRefresh())
        }
        if (withBurst && !burstOfEdits(size, label, ascii))
            return false
        if (!stops(size, label, ascii, comparing))
            return false
        fixture.finish(bench)
        return true
    }

    // The goals in the order defined: name to {columns (the two keys, the ratio is the second
    // over the first), target, figures: key to {value, text, limited}}.
    property var goals: ({})
    property var goalOrder: []

    function defineGoal(name, columns, target) {
        goals[name] = { columns: columns, target: target, figures: {} }
        goalOrder.push(name)
    }

    function noteGoal(name, key, value, text, limited) {
        if (goals[name])
            goals[name].figures[key] = { value: value, text: text, limited: !!limited }
    }

    function defineWriteGoals(smallest, largest, asciiPass) {
        defineGoal("stop to its row (ms)", [smallest, largest], "<= 2")
        defineGoal("burst of " + burstSize + " edits (ms)", [smallest, largest], "<= 3")
        defineGoal("burst of " + burstSize + " edits (transactions)", [smallest, largest],
                   "< 20 each")
        defineGoal("burst of " + burstSize + " edits (unconfirmed)", [smallest, largest],
                   "0 each")
        defineGoal("first sign-in at " + smallest + ": MiB written / stored",
                   ["stored", "written"], "< 3")
        defineGoal("first sign-in at " + largest + ": MiB written / stored",
                   ["stored", "written"], "< 3")
        if (asciiPass) {
            defineGoal("sign-in at " + largest + ", not ASCII / ASCII (ms)",
                       ["ASCII", "not ASCII"], "<= 1.2")
            defineGoal("stop to its row at " + largest + ", not ASCII / ASCII (ms)",
                       ["ASCII", "not ASCII"], "<= 1.2")
        }
    }

    function figureText(figure) {
        return figure === undefined ? "-" : (figure.limited ? "> " : "") + figure.text
    }

    function ratioText(first, second) {
        if (!first || !second || !(first.value > 0))
            return "-"
        return (second.limited ? "> " : "") + (second.value / first.value).toFixed(2)
    }

    // Prints each goal's two figures and their ratio.
    function printGoals() {
        console.info("")
        console.info("| goal | first | second | ratio | target |")
        console.info("|---|---:|---:|---:|---|")
        for (var i = 0; i < goalOrder.length; ++i) {
            var goal = goals[goalOrder[i]]
            var first = goal.figures[goal.columns[0]]
            var second = goal.figures[goal.columns[1]]
            console.info("| " + goalOrder[i] + " | " + goal.columns[0] + ": " + figureText(first)
                         + " | " + goal.columns[1] + ": " + figureText(second) + " | "
                         + ratioText(first, second) + " | " + goal.target + " |")
        }
    }

    function signIn(size, label, ascii, comparing) {
        var figures = measure(function () {
            fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        }, 1800000, function () { return fixture.model.initialDataLoaded })
        line(label, "sign-in", figures)
        noteGoal("sign-in at " + size + ", not ASCII / ASCII (ms)", ascii ? "ASCII" : "not ASCII",
                 figures.ms, String(figures.ms), figures.limited)
        if (figures.limited || comparing)
            return !figures.limited
        var stored = storeMeter.storedBytes()
        console.info("| " + label + " | stored after sign-in | | " + mib(stored) + " | | |")
        var name = "first sign-in at " + size + ": MiB written / stored"
        noteGoal(name, "written", figures.bytes, mib(figures.bytes))
        noteGoal(name, "stored", stored, mib(stored))
        return true
    }

    function burstOfEdits(size, label, ascii) {
        var figures = burst(ascii)
        line(label, "burst of " + burstSize + " edits", figures)
        var name = "burst of " + burstSize + " edits"
        noteGoal(name + " (ms)", size, figures.ms, String(figures.ms), figures.limited)
        noteGoal(name + " (transactions)", size, figures.transactions,
                 String(figures.transactions), figures.limited)
        noteGoal(name + " (unconfirmed)", size, figures.unconfirmed, String(figures.unconfirmed),
                 figures.limited)
        return !figures.limited
    }

    function stops(size, label, ascii, comparing) {
        var figures = stopCycles(stopCount)
        line(label, "stop of a timer to its row (median of " + stopCount + ")", figures)
        if (!comparing)
            noteGoal("stop to its row (ms)", size, figures.ms, String(figures.ms), figures.limited)
        noteGoal("stop to its row at " + size + ", not ASCII / ASCII (ms)",
                 ascii ? "ASCII" : "not ASCII", figures.ms, String(figures.ms), figures.limited)
        return !figures.limited
    }
}
