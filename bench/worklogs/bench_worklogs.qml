import QtQuick
import QtTest
import Sarvo 4.0
import "../../tests/app/datamodel"

// Not a test: prints what a sign-in, refreshes, a burst of edits and timer stops cost with
// many stored worklogs (see main.cpp). Each refresh figure is the median of three refreshes.
TestCase {
    id: bench
    name: "WorklogBench"

    JiraFixture { id: fixture }

    function setting(name, fallback) {
        var value = System.env[name]
        return value !== undefined && value !== null && value !== "" ? String(value) : fallback
    }
    readonly property int issueCount: 40
    readonly property int burstSize: 200
    // Refreshes take a few milliseconds, and the machine's own noise tens: a median of several.
    readonly property int repeats: 7
    readonly property int stopCount: 20
    // A step that takes longer than this (seconds; 0: no limit) is reported as "> limit", and
    // the sizes after it are left out.
    readonly property int stepLimit: Number(setting("BENCH_STEP_LIMIT", "0"))
    // Every comment is ASCII (the pass that compares with text that is not).
    property bool asciiText: false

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

    function worklogRows(model) {
        var resources = (model ? model : fixture.model).resources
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

    // Some comments are not ASCII, as German ones are.
    function comment(index) {
        return index % 100 === 7 && !asciiText ? "Prüfung der Änderung " + index
                                                : "Worklog " + index
    }

    // The mark each worklog the application made carries.
    function markOf(index) {
        return [{ key: "zolu-attempt", value: { mark: "bench-mark-" + index } }]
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
                                        comment: comment(j), properties: markOf(j) })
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
        if (stepLimit > 0)
            limited = !eventLoop.until(finished, stepLimit * 1000)
        else
            waitFor(finished, timeout, "the step's end")
        var end = Math.max(lastRows, reloadEnded, 0)
        var written = since(before)
        written.ms = (end > start && !limited ? end : Date.now()) - start
        written.limited = limited
        return written
    }

    // Waits for `condition` in a real event loop: a step is timed by what ends it, and a
    // test's wait() sleeps between passes of the event loop, which delayed those ends by up to
    // 10 ms and stretched frame gaps by as much.
    function waitFor(condition, timeout, message) {
        verify(eventLoop.until(condition, timeout), message)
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
        // After a pause: what the steps before held back is written.
        waitForStore()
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
        var before = meter()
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
        // An edit sent again was reported unconfirmed first.
        result.unconfirmed = fixture.server.requestsTo("PUT", "/worklog/").length - ids.length
        // What the store wrote for the burst, until it held nothing back.
        waitForStore()
        var written = since(before)
        result.bytes = written.bytes
        result.transactions = written.transactions
        result.syncs = written.syncs
        return result
    }

    // Timers started and stopped one after another, with what the store holds back written in
    // between (stops come minutes apart): the median time from a stop to its worklog's row,
    // and what the store wrote for all of them.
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
            waitForStore()
        }
        fixture.model.worklogSaved.disconnect(onSaved)
        var result = since(before)
        result.ms = median(times)
        result.limited = limited
        return result
    }

    function waitForStore() {
        var items = fixture.model.data
        for (var i = 0; i < items.length; ++i) {
            if (typeof items[i].holdsWrites === "function") {
                var store = items[i]
                tryVerify(function () { return !store.holdsWrites() }, 600000)
            }
        }
    }

    function mib(bytes) {
        return (bytes / 1048576).toFixed(1)
    }

    function line(size, step, figures) {
        console.info("| " + size + " | " + step + " | " + (figures.limited ? "> " : "")
                     + figures.ms + " | " + mib(figures.bytes) + " | " + figures.transactions
                     + " | " + figures.syncs + " |"
                     + (figures.failed ? " failed: " + figures.failed : "")
                     + (figures.unconfirmed ? " unconfirmed: " + figures.unconfirmed : ""))
    }

    function test_worklogs() {
        console.info("| stored | step | ms | MiB written | transactions | syncs |")
        console.info("|---:|---|---:|---:|---:|---:|")
        var sizes = setting("BENCH_SIZES", "1000,5000,10000,20000").split(",").map(Number)
        var burstMax = Number(setting("BENCH_BURST_MAX", "20000"))
        var largest = sizes[sizes.length - 1]
        var comparing = setting("BENCH_ASCII_PASS", "1") !== "0"
        if (comparing)
            defineAsciiGoals(largest)
        for (var s = 0; s < sizes.length; ++s) {
            var size = sizes[s]
            fillServer(size)
            fixture.createModel()
            rowsWatch.target = worklogRows()
            var asciiColumn = size === largest && comparing ? "not ASCII" : ""
            if (!signInGoal(size, asciiColumn))
                break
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
            if (size <= burstMax && !(burstGoal(size) && stopGoal(size, asciiColumn)))
                break
            refreshGoals(size, size <= burstMax)
            fixture.finish(bench)
            windowGoal(size)
        }
        if (comparing && s === sizes.length)
            asciiPass(largest)
        if (s === sizes.length)
            busyJiraGoal(Number(setting("BENCH_BUSY_WORKLOGS", "20000")))
        printGoals(sizes)
    }

    // Goals: per goal, its figure for each stored size (or its two compared figures).
    property var goalFigures: ({})
    property var goalOrder: []

    // Figures of a step the step limit ended ("goal|column" to true): more than noted.
    property var limitedFigures: ({})

    function noteGoal(goal, column, value, limited) {
        if (!goalFigures[goal]) {
            goalFigures[goal] = {}
            goalOrder.push(goal)
        }
        goalFigures[goal][column] = value
        if (limited)
            limitedFigures[goal + "|" + column] = true
    }

    // Each goal's two figures and their ratio: the largest size against the smallest, or the
    // measured against what it is compared with.
    function printGoals(sizes) {
        console.info("| goal | first | second | ratio |")
        console.info("|---|---:|---:|---:|")
        for (var i = 0; i < goalOrder.length; ++i) {
            var figures = goalFigures[goalOrder[i]]
            var columns = Object.keys(figures)
            if (columns.length < 2)
                continue
            var first = figures[columns[0]]
            var second = figures[columns[columns.length - 1]]
            var above = function (column) {
                return limitedFigures[goalOrder[i] + "|" + column] ? "> " : ""
            }
            console.info("| " + goalOrder[i] + " (" + columns[0] + " / "
                         + columns[columns.length - 1] + ") | " + above(columns[0]) + first
                         + " | " + above(columns[columns.length - 1]) + second + " | "
                         + (first > 0 ? above(columns[columns.length - 1])
                                        + (second / first).toFixed(2) : "-") + " |")
        }
    }

    // The refreshes after one addition, and the quiet ones after stops (the stops of the
    // burst's section when it ran): medians of three.
    function refreshGoals(size, stopped) {
        var added = []
        for (var i = 0; i < repeats; ++i) {
            // Spread over the year, each among older worklogs by its start.
            var start = new Date(Date.now() - (300 - 40 * i) * 86400000)
            fixture.server.addWorklog({ issueId: "20002", author: "alice",
                                        timeSpentSeconds: 600, comment: comment(7),
                                        started: start.toISOString().replace("Z", "+0000"),
                                        properties: markOf(size + i) })
            var figures = refresh()
            line(size, "refresh after one addition", figures)
            added.push(figures.ms)
        }
        noteGoal("refresh after one addition, ms", size, median(added))
        if (!stopped)
            line(size, "stop of a timer (median of " + stopCount + ")", stopCycles(stopCount))
        var quiet = medianRefresh()
        line(size, "refresh after stops, nothing changed", quiet)
        noteGoal("quiet refresh after stops, ms", size, quiet.ms)
    }

    // The application's own window, drawing: a small animation keeps it drawing frames.
    function openWindow() {
        var component = Qt.createComponent("qrc:/qml/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        var window = component.createObject(null)
        window.visible = true
        Qt.createQmlObject("import QtQuick; Rectangle { width: 8; height: 8; color: 'red'; "
                           + "NumberAnimation on rotation { from: 0; to: 360; "
                           + "duration: 1000; loops: Animation.Infinite } }",
                           window.contentItem)
        var opened = { window: window, model: findChild(window, "dataModel"),
                       logic: findChild(window, "logic") }
        opened.rows = worklogRows(opened.model)
        var parts = opened.model.data
        for (var i = 0; i < parts.length; ++i) {
            if (typeof parts[i].holdsWrites === "function")
                opened.store = parts[i]
        }
        opened.idle = function () {
            return opened.model.initialDataLoaded && !opened.model.loading
                    && !opened.model.reloadingWorklogs && !opened.rows.busy()
        }
        // What it held back is written as well.
        opened.written = function () {
            return opened.idle() && !opened.store.holdsWrites()
        }
        return opened
    }

    function closeWindow(opened) {
        tryVerify(function () { return !opened.model.loading }, 60000)
        opened.model.dispatcher = null
        opened.window.destroy()
        wait(0)
    }

    // The application's own window on the store the steps above left: the longest time
    // between two frames it drew during a stop and the refresh after an addition, until their
    // rows show and until what they held back is written too.
    function windowGoal(size) {
        var opened = openWindow()
        var model = opened.model
        var logic = opened.logic
        tryVerify(opened.written, 1800000, "the window's first synchronisation")
        verify(model.hasIssue("20001"), "the stops' issue is cached")
        frameMeter.watch(opened.window)
        eventLoop.spin(500)
        var calm = frameMeter.longestGap()
        var frames = frameMeter.frames()
        frameMeter.restart()
        var saved = false
        var onSaved = function () { saved = true }
        model.worklogSaved.connect(onSaved)
        var tempId = logic.createTempWorklogId()
        logic.startWorklog(tempId, "20001")
        var started = model.runningTimers[tempId].started
        logic.saveWorklog(tempId, "20001", started, 60, "Window stop")
        waitFor(function () { return saved && opened.idle() }, 600000, "the stop's row")
        model.worklogSaved.disconnect(onSaved)
        var stopGap = frameMeter.longestGap()
        waitFor(opened.written, 600000, "the stop written")
        var stopWrittenGap = frameMeter.longestGap()
        frameMeter.restart()
        var start = new Date(Date.now() - 200 * 86400000)
        fixture.server.addWorklog({ issueId: "20003", author: "alice", timeSpentSeconds: 600,
                                    started: start.toISOString().replace("Z", "+0000"),
                                    comment: comment(107), properties: markOf(3 * size) })
        logic.reloadWorklogs()
        waitFor(function () { return model.reloadingWorklogs || !opened.idle() }, 10000,
                "the refresh under way")
        waitFor(opened.idle, 600000, "the refresh in the window")
        var refreshGap = frameMeter.longestGap()
        waitFor(opened.written, 600000, "the refresh written")
        var refreshWrittenGap = frameMeter.longestGap()
        console.info("| " + size + " | window: longest frame gap, calm (" + frames
                     + " frames in 500 ms) / stop to its row / and written / refresh to its "
                     + "rows / and written | " + calm + " / " + stopGap + " / "
                     + stopWrittenGap + " / " + refreshGap + " / " + refreshWrittenGap
                     + " | | | |")
        noteGoal("window: longest frame gap during a stop and a refresh, to their rows, ms",
                 size, Math.max(stopGap, refreshGap))
        noteGoal("window: longest frame gap during a stop and a refresh, written too, ms",
                 size, Math.max(stopWrittenGap, refreshWrittenGap))
        closeWindow(opened)
    }

    // Fetches what a first sign-in on that Jira fetches of the worklogs, page by page, one
    // request after another, and only reads the answers: ms.
    function fetchPagesAlone(since) {
        var authorization = "Basic " + Qt.btoa("alice:secret")
        var done = false
        var failed = ""
        var send = function (request, next) {
            request.cacheSave(false).cacheLoad(0).accept("application/json")
                .type("application/json").set("Authorization", authorization)
                .end(function (err, res) {
                    if (err || !res || res.status !== 200) {
                        failed = String(err)
                        return
                    }
                    next(res.body)
                })
        }
        var page = function (from) {
            send(HttpRequest.get(fixture.server.baseUrl + "/rest/api/2/worklog/updated")
                 .query({ since: from }), function (changes) {
                var ids = changes.values.map(function (value) { return value.worklogId })
                var list = function (offset) {
                    if (offset >= ids.length) {
                        if (changes.lastPage === false)
                            page(Number(changes.until))
                        else
                            done = true
                        return
                    }
                    send(HttpRequest.post(fixture.server.baseUrl
                                          + "/rest/api/2/worklog/list?expand=properties")
                         .send({ ids: ids.slice(offset, offset + 1000) }), function () {
                        list(offset + 1000)
                    })
                }
                list(0)
            })
        }
        var start = Date.now()
        page(since)
        waitFor(function () { return done || failed !== "" }, 1800000, "the pages fetched")
        compare(failed, "")
        return Date.now() - start
    }

    // The longest time the page's thread did not answer a timer of 10 ms, since `restart`.
    Timer {
        id: answerMeter
        property double last: 0
        property double longest: 0
        interval: 10
        repeat: true
        onTriggered: {
            var now = Date.now()
            longest = Math.max(longest, now - last)
            last = now
        }
        function restart() {
            last = Date.now()
            longest = 0
            start()
        }
    }

    // A Jira where colleagues log work: the last two weeks hold `count` worklogs, nearly all
    // of others. A new user's first sign-in against fetching the same pages alone.
    function busyJiraGoal(count) {
        if (count <= 0)
            return
        fixture.reset()
        for (var i = 1; i <= issueCount; ++i)
            fixture.server.addIssue({ id: String(20000 + i), key: "YR-" + i,
                                      summary: "Issue " + i })
        var now = Date.now()
        var span = 13 * 86400000
        for (var j = 0; j < count; ++j) {
            var started = new Date(now - span + Math.floor(j * span / count))
            var own = j % 1000 === 500
            var worklog = { issueId: String(20001 + j % issueCount), timeSpentSeconds: 1800,
                            started: started.toISOString().replace("Z", "+0000"),
                            comment: comment(j) }
            if (own) {
                worklog.author = "alice"
                worklog.properties = markOf(j)
            } else {
                var colleague = j % 300
                worklog.authorObject = { accountId: "acc-colleague-" + colleague,
                                         name: "colleague" + colleague,
                                         key: "colleague" + colleague,
                                         displayName: "Kollegin Jürgens " + colleague,
                                         avatarUrls: { "48x48": fixture.server.baseUrl
                                                       + "/avatar/" + colleague } }
            }
            fixture.server.addWorklog(worklog)
        }
        var alone = []
        for (var k = 0; k < repeats; ++k)
            alone.push(fetchPagesAlone(now - 14 * 86400000 - 60000))
        // A new user signs in in the application's window.
        var opened = openWindow()
        frameMeter.watch(opened.window)
        answerMeter.restart()
        var start = Date.now()
        opened.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        waitFor(opened.idle, 1800000, "the first synchronisation")
        var signIn = Date.now() - start
        answerMeter.stop()
        var gap = frameMeter.longestGap()
        console.info("| " + count + " of others | first sign-in on a busy Jira, in the window: "
                     + "ms / longest frame gap / longest the page's thread did not answer | "
                     + signIn + " / " + gap + " / " + answerMeter.longest + " | | | |")
        noteGoal("busy Jira: fetching alone / first sign-in in the window, ms", "fetch",
                 median(alone))
        noteGoal("busy Jira: fetching alone / first sign-in in the window, ms", "sign-in",
                 signIn)
        compare(opened.model.worklogs.count, Math.ceil((count - 500) / 1000))
        closeWindow(opened)
    }

    // A sign-in with what it wrote against what the store holds after it (`asciiColumn`: the
    // column it fills of the comparison with ASCII text); false when the step limit ended it.
    function signInGoal(size, asciiColumn) {
        var before = meter()
        var figures = measure(function () {
            fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        }, 1800000, function () { return fixture.model.initialDataLoaded })
        line(size, "sign-in", figures)
        if (asciiColumn !== "")
            noteGoal("sign-in at " + size + ", ms", asciiColumn, figures.ms, figures.limited)
        if (figures.limited)
            return false
        // With what the store held back at the end.
        waitForStore()
        var written = since(before).bytes
        var stored = storeMeter.storedBytes()
        console.info("| " + size + " | sign-in, written until the store held nothing back | | "
                     + mib(written) + " | | |")
        console.info("| " + size + " | stored after sign-in | | " + mib(stored) + " | | |")
        // The pass with ASCII text alone signs in beside the stores of the first pass.
        if (asciiColumn !== "ASCII") {
            var goal = "first sign-in at " + size + ", MiB"
            noteGoal(goal, "stored", Number(mib(stored)))
            noteGoal(goal, "written", Number(mib(written)))
        }
        return true
    }

    function burstGoal(size) {
        var figures = burst()
        line(size, "burst of " + burstSize + " edits", figures)
        var goal = "burst of " + burstSize + " edits, "
        noteGoal(goal + "ms", size, figures.ms, figures.limited)
        noteGoal(goal + "transactions", size, figures.transactions, figures.limited)
        noteGoal(goal + "reported unconfirmed", size, figures.unconfirmed, figures.limited)
        return !figures.limited
    }

    function stopGoal(size, asciiColumn) {
        var figures = stopCycles(stopCount)
        line(size, "stop of a timer to its row (median of " + stopCount + ")", figures)
        if (asciiColumn === "" || asciiColumn === "not ASCII")
            noteGoal("stop to its row, ms", size, figures.ms, figures.limited)
        if (asciiColumn !== "")
            noteGoal("stop to its row at " + size + ", ms", asciiColumn, figures.ms,
                     figures.limited)
        return !figures.limited
    }

    // The comparisons with text that is not ASCII, ASCII first.
    function defineAsciiGoals(size) {
        noteGoal("sign-in at " + size + ", ms", "ASCII", undefined)
        noteGoal("stop to its row at " + size + ", ms", "ASCII", undefined)
    }

    // The sign-in and the stops again, on the same worklogs with ASCII comments alone.
    function asciiPass(size) {
        asciiText = true
        fillServer(size)
        fixture.createModel()
        rowsWatch.target = worklogRows()
        if (signInGoal(size, "ASCII"))
            stopGoal(size, "ASCII")
        fixture.finish(bench)
        asciiText = false
    }
}
