import QtQuick
import QtTest
import Sarvo 4.0
import "../../tests/app/datamodel"

// Not a test: prints what a sign-in, timer stops, actions during the store's background write,
// a start and a close of the application cost with many stored worklogs, and a first sign-in on
// a busy Jira (see main.cpp). Medians: each refresh figure is the median of `repeats` (seven)
// refreshes, the fetch of a busy Jira's pages the median of `repeats` fetches, the time of a
// stop to its row the median of its stops, and an action after a stop the median of
// `actionSamples` (three) actions at each moment; the medians over several runs are taken
// outside (tools/bench.sh --worklogs).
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

    // Every comment is not ASCII, as German ones often are, or none is (as long in letters).
    function comment(index) {
        return commentWord() + " " + index
    }

    function commentWord() {
        return asciiText ? "Prufung der Anderung" : "Prüfung der Änderung"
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
        // The database file as a new user's: no free pages of the sizes before.
        storeMeter.hookConnections()
        verify(storeMeter.compactStores(), "the stores compacted")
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
    function waitFor(condition, timeout, message, since) {
        verify(eventLoop.until(condition, timeout, since ? since : 0), message)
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
                fixture.logic.saveWorklog(tempId, "20001", started, 60, comment(i))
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

    // A figure of its own on a line of the steps' table.
    function note(size, step, figure) {
        console.info("| " + pass + " | " + size + " | " + step + " | " + figure + " | | | |")
    }

    function mib(bytes) {
        return (bytes / 1048576).toFixed(1)
    }

    function line(size, step, figures) {
        console.info("| " + pass + " | " + size + " | " + step + " | "
                     + (figures.limited ? "> " : "") + figures.ms + " | " + mib(figures.bytes)
                     + " | " + figures.transactions
                     + " | " + figures.syncs + " |"
                     + (figures.failed ? " failed: " + figures.failed : "")
                     + (figures.unconfirmed ? " unconfirmed: " + figures.unconfirmed : ""))
    }

    function test_worklogs() {
        console.info("| text | stored | step | ms | MiB written | transactions | syncs |")
        console.info("|---|---:|---|---:|---:|---:|---:|")
        var sizes = setting("BENCH_SIZES", "1000,20000").split(",").map(Number)
        var texts = setting("BENCH_TEXTS", "not ASCII,ASCII").split(",")
        var busyCount = Number(setting("BENCH_BUSY_WORKLOGS", "20000"))
        var complete = true
        // Text that is not ASCII against ASCII alone, where both passes run.
        if (texts.length > 1) {
            var largest = sizes[sizes.length - 1]
            noteGoalIn("both", "sign-in at " + largest + ", ms", "ASCII", undefined)
            noteGoalIn("both", "stop to its row at " + largest + ", ms", "ASCII", undefined)
        }
        warmUp()
        for (var t = 0; t < texts.length && complete; ++t) {
            pass = texts[t]
            asciiText = pass === "ASCII"
            for (var s = 0; s < sizes.length && complete; ++s)
                complete = sizeSection(sizes[s], s === sizes.length - 1)
            if (complete && busyCount > 0)
                busyJiraSection(busyCount)
        }
        asciiText = false
        printGoals()
    }

    // The first sign-in of a process builds the data model's documents and the worker's
    // script: one on a few worklogs before the measured ones, which would otherwise carry it at
    // the first size of the first pass alone.
    function warmUp() {
        fillServer(100)
        fixture.createModel()
        rowsWatch.target = worklogRows()
        measure(function () {
            fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        }, 600000, function () { return fixture.model.initialDataLoaded })
        waitForStore()
        fixture.finish(bench)
    }

    // The text of the comments in the pass under way ("not ASCII" or "ASCII").
    property string pass: "not ASCII"

    // One stored size of a pass: its sign-in, stops, actions after a stop, and the
    // application's start and close in a process of its own. False when the step limit ended
    // it.
    function sizeSection(size, largest) {
        fillServer(size)
        fixture.createModel()
        rowsWatch.target = worklogRows()
        if (!signInGoal(size, largest))
            return false
        compare(fixture.model.worklogs.count, 100)
        // The fake Jira in this process keeps every request it received: not the data model's.
        fixture.server.clearRequests()
        gc()
        var signedIn = storeMeter.residentBytes()
        note(size, "resident after sign-in, MiB", mib(signedIn))
        if (earlierGoals) {
            line(size, "refresh, nothing changed", medianRefresh())
            // Among the oldest by its start, the newest by its id.
            var added = new Date(Date.now() - 360 * 86400000)
            fixture.server.addWorklog({ issueId: "20001", author: "alice",
                                        timeSpentSeconds: 600,
                                        started: added.toISOString().replace("Z", "+0000") })
            line(size, "refresh, one added", refresh())
            line(size, "refresh after the addition", medianRefresh())
            if (!burstGoal(size))
                return false
        }
        if (!stopGoal(size, largest))
            return false
        // Ten stops more: thirty in all since the sign-in.
        var more = stopCycles(stopCount / 2)
        line(size, "stop of a timer to its row (median of " + stopCount / 2 + " more)", more)
        if (more.limited)
            return false
        fixture.server.clearRequests()
        gc()
        var stopped = storeMeter.residentBytes()
        note(size, "resident after " + stopCount * 3 / 2 + " stops, MiB", mib(stopped))
        noteGoal("resident size at " + size + ": after " + stopCount * 3 / 2
                 + " stops / after the sign-in, MiB", "sign-in", Number(mib(signedIn)), false,
                 size === 20000 ? 1.05 : undefined)
        noteGoal("resident size at " + size + ": after " + stopCount * 3 / 2
                 + " stops / after the sign-in, MiB", "stops", Number(mib(stopped)))
        actionGoals(size)
        if (earlierGoals)
            refreshGoals(size)
        fixture.finish(bench)
        if (earlierGoals)
            windowGoal(size)
        appGoals(size)
        return true
    }

    // Runs the refreshes, the burst of edits and the window's frame gaps of the goals met
    // earlier too.
    readonly property bool earlierGoals: setting("BENCH_EARLIER", "0") === "1"

    // Goals: per goal and pass, its two figures by column, and the ratio it must stay within.
    property var goalFigures: ({})
    property var goalOrder: []
    property var goalTargets: ({})

    // Figures of a step the step limit ended ("goal|column" to true): more than noted.
    property var limitedFigures: ({})

    // Notes a goal's figure in `column` (the first column noted is the ratio's denominator);
    // `target`: the ratio the goal asks for, if any. Goals are kept per pass.
    function noteGoal(goal, column, value, limited, target) {
        noteGoalIn(pass, goal, column, value, limited, target)
    }

    // The same for `passName`: "both" for a comparison of the passes.
    function noteGoalIn(passName, goal, column, value, limited, target) {
        var key = goal + " | " + passName
        if (!goalFigures[key]) {
            goalFigures[key] = {}
            goalOrder.push(key)
        }
        goalFigures[key][column] = value
        if (target !== undefined)
            goalTargets[key] = target
        if (limited)
            limitedFigures[key + "|" + column] = true
    }

    // Each goal's two figures and their ratio: the second column noted against the first.
    function printGoals() {
        console.info("| goal | text | first | second | ratio | within |")
        console.info("|---|---|---:|---:|---:|---:|")
        for (var i = 0; i < goalOrder.length; ++i) {
            var key = goalOrder[i]
            var figures = goalFigures[key]
            var columns = Object.keys(figures)
            if (columns.length < 2)
                continue
            var above = function (column) {
                return limitedFigures[key + "|" + column] ? "> " : ""
            }
            var first = figures[columns[0]]
            var second = figures[columns[columns.length - 1]]
            var ratio = first > 0 ? second / first : NaN
            var target = goalTargets[key]
            var over = target !== undefined && !(ratio <= target) ? " (over)" : ""
            var parts = key.split(" | ")
            console.info("| " + parts[0] + " (" + columns[0] + " / " + columns[columns.length - 1]
                         + ") | " + parts[1] + " | " + above(columns[0]) + first + " | "
                         + above(columns[columns.length - 1]) + second + " | "
                         + (isNaN(ratio) ? "-" : above(columns[columns.length - 1])
                                           + ratio.toFixed(2) + over) + " | "
                         + (target !== undefined ? target + "x" : "") + " |")
        }
    }

    // The refreshes after one addition, and the quiet ones after the stops: medians of
    // `repeats`.
    function refreshGoals(size) {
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
        console.info("| " + pass + " | " + size + " | window: longest frame gap, calm (" + frames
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

    // Fetches what a first sign-in on the Jira at `site` fetches of the worklogs, page by page,
    // one request after another, and only reads the answers: ms.
    function fetchPagesAlone(site, since) {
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
            send(HttpRequest.get(site + "/rest/api/2/worklog/updated")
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
                    send(HttpRequest.post(site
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

    // The fake Jira on its own (tests/fakejira/fakejiraserver) with `arguments`, in a process
    // of its own: its answers cost this process nothing. {process, site}.
    function startFakeJira(arguments) {
        var process = childProcesses.start(fakeJiraPath,
                                           ["--user", "alice", "--password", "secret",
                                            "--comment", commentWord()].concat(arguments))
        verify(process, "the fake Jira started")
        waitFor(function () { return process.lines.length > 0 || !process.running }, 600000,
                "the fake Jira's address")
        verify(process.running, "the fake Jira runs")
        return { process: process, site: process.lines[0] }
    }

    function endFakeJira(fake) {
        fake.process.closeInput()
        waitFor(function () { return !fake.process.running }, 60000, "the fake Jira's end")
    }

    property bool windowWarmedUp: false

    // A new user's first sign-in in the application's window, against the Jira at `site`:
    // {ms to every row built, gap: the longest frame gap meanwhile, answer: the longest the
    // page's thread did not answer a timer of 10 ms, own: the user's worklogs listed}.
    function windowSignIn(site) {
        fixture.reset()
        var opened = openWindow()
        frameMeter.watch(opened.window)
        eventLoop.spin(200)
        frameMeter.restart()
        answerMeter.restart()
        var start = Date.now()
        opened.logic.login(false, site, "alice", "secret")
        waitFor(function () { return opened.model.initialDataLoaded && opened.idle() },
                1800000, "the first synchronisation")
        var figures = { ms: Date.now() - start, gap: frameMeter.longestGap(),
                        answer: answerMeter.longest, own: opened.model.worklogs.count }
        answerMeter.stop()
        waitFor(opened.written, 1800000, "the sign-in written")
        closeWindow(opened)
        return figures
    }

    // A Jira where colleagues log work: the last two weeks hold `count` worklogs, nearly all
    // of others. A new user's first sign-in against fetching the same pages alone, both from a
    // fake Jira in a process of its own; and the window's longest frame gap during it against
    // that during a first sign-in on a Jira holding a year of 1,000 worklogs of the user's.
    function busyJiraSection(count) {
        var small = startFakeJira(["--worklogs", "1000", "--days", "365"])
        // The first window of a run builds its pages for the first time: a sign-in before,
        // so that both sign-ins measured find them built.
        if (!windowWarmedUp) {
            windowSignIn(small.site)
            windowWarmedUp = true
        }
        var reference = windowSignIn(small.site)
        endFakeJira(small)
        note(1000, "first sign-in in the window, fake Jira apart: ms / longest frame gap / "
             + "longest the page's thread did not answer", reference.ms + " / "
             + reference.gap + " / " + reference.answer)
        var busy = startFakeJira(["--worklogs", "0", "--busy", String(count)])
        var alone = []
        for (var k = 0; k < repeats; ++k)
            alone.push(fetchPagesAlone(busy.site, Date.now() - 14 * 86400000 - 60000))
        var signIn = windowSignIn(busy.site)
        endFakeJira(busy)
        note(count + " of others", "first sign-in on a busy Jira in the window, fake Jira "
             + "apart: ms / longest frame gap / longest the page's thread did not answer",
             signIn.ms + " / " + signIn.gap + " / " + signIn.answer)
        note(count + " of others", "fetching its pages alone (median of " + repeats + "), ms",
             median(alone))
        compare(signIn.own, Math.ceil((count - 500) / 1000))
        var goal = "busy Jira of " + count + ": fetching its pages / first sign-in, ms"
        noteGoal(goal, "fetch", median(alone), false, 3)
        noteGoal(goal, "sign-in", signIn.ms)
        goal = "longest frame gap: first sign-in at 1,000 / on the busy Jira, ms"
        noteGoal(goal, "1,000", reference.gap, false, 3)
        noteGoal(goal, "busy", signIn.gap)
    }

    // A sign-in until every row is built, with what it wrote against what the store holds
    // after it; false when the step limit ended it.
    function signInGoal(size, largest) {
        var before = meter()
        var figures = measure(function () {
            fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        }, 1800000, function () { return fixture.model.initialDataLoaded })
        line(size, "sign-in", figures)
        noteGoal("first sign-in to all rows built, ms", size, figures.ms, figures.limited, 25)
        if (largest)
            noteGoalIn("both", "sign-in at " + size + ", ms", pass, figures.ms, figures.limited)
        if (figures.limited)
            return false
        // With what the store held back at the end.
        waitForStore()
        var written = since(before).bytes
        var stored = storeMeter.storedBytes()
        note(size, "sign-in, MiB written until the store held nothing back", mib(written))
        note(size, "stored after sign-in, MiB", mib(stored))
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

    // `stopCount` stops, with the store written between them: what they wrote per stop and
    // the database file after them, against the stored saved worklogs.
    function stopGoal(size, largest) {
        var ioBefore = storeMeter.ioWriteBytes()
        var figures = stopCycles(stopCount)
        var ioWritten = storeMeter.ioWriteBytes() - ioBefore
        line(size, "stop of a timer to its row (median of " + stopCount + ")", figures)
        noteGoal("stop to its row, ms", size, figures.ms, figures.limited)
        if (largest)
            noteGoalIn("both", "stop to its row at " + size + ", ms", pass, figures.ms,
                       figures.limited)
        if (figures.limited)
            return false
        var stored = storeMeter.storedValue("savedWorklogs")
        verify(stored.value > 0, "the saved worklogs are stored")
        var perStop = figures.bytes / stopCount
        note(size, "saved worklogs stored, bytes / database file, bytes", stored.value + " / "
             + stored.file)
        note(size, "written per stop, bytes: through SQLite / as the kernel counts them "
             + "(/proc/self/io, the whole process)", Math.round(perStop) + " / "
             + Math.round(ioWritten / stopCount))
        noteGoal("bytes written per stop (mean of " + stopCount + ") at " + size
                 + " / the stored value", "value", stored.value, false, 2.2)
        noteGoal("bytes written per stop (mean of " + stopCount + ") at " + size
                 + " / the stored value", "per stop", Math.round(perStop))
        noteGoal("database file after " + stopCount + " stops at " + size
                 + " / the stored value, bytes", "value", stored.value, false, 1.2)
        noteGoal("database file after " + stopCount + " stops at " + size
                 + " / the stored value, bytes", "file", stored.file)
        return true
    }

    // How many of each action are timed at each moment after a stop.
    readonly property int actionSamples: Number(setting("BENCH_ACTION_SAMPLES", "3"))

    // The data model's store.
    function modelStore() {
        var items = fixture.model.data
        for (var i = 0; i < items.length; ++i) {
            if (typeof items[i].holdsWrites === "function")
                return items[i]
        }
        return null
    }

    // Waits, after a stop's row showed, for the moment `moment`: "row" is now; "background"
    // is while the store writes what the stop changed in the background (or, where it shows no
    // such write, once its lazy write is due). Whether a background write was seen.
    function awaitMoment(moment, store) {
        if (moment === "row")
            return false
        var seen = false
        if (store._inBackground !== undefined) {
            eventLoop.until(function () {
                seen = Object.keys(store._inBackground).length > 0
                return seen || !store.holdsWrites()
            }, 600000)
            if (seen)
                return true
        }
        var due = Date.now() + (store.lazyWriteDelay !== undefined ? store.lazyWriteDelay : 1000)
        eventLoop.until(function () { return Date.now() >= due }, 600000)
        return false
    }

    // A timer started, an edit and a read, each right after a stop's row showed and while the
    // store writes the stop in the background: the time from the action until it shows (the
    // timer's row; Jira's answer to the edit and the rows after it; the value read), and the
    // longest the window's thread stood meanwhile. Medians of `actionSamples` per action and
    // moment; the goal takes the later moment's or the earlier's, whichever is longer.
    function actionGoals(size) {
        var store = modelStore()
        var edited = fixture.server.worklogs().slice(0, 3 * actionSamples)
        var updated = {}
        var onUpdated = function (worklogId) {
            updated[worklogId] = true
            bench.lastChange = Date.now()
        }
        var saved = {}
        var onSaved = function (tempId) {
            saved[tempId] = true
            bench.lastChange = Date.now()
        }
        fixture.model.worklogUpdated.connect(onUpdated)
        fixture.model.worklogSaved.connect(onSaved)
        var results = {}
        var seen = 0
        var edits = 0
        var running = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(running, "20001")
        var moments = ["row", "background"]
        var actions = ["start", "edit", "read"]
        for (var sample = 0; sample < actionSamples; ++sample) {
            for (var m = 0; m < moments.length; ++m) {
                for (var a = 0; a < actions.length; ++a) {
                    waitForStore()
                    var started = fixture.model.runningTimers[running].started
                    fixture.logic.saveWorklog(running, "20001", started, 60, comment(sample))
                    var stopped = running
                    waitFor(function () { return saved[stopped] && bench.settled() }, 600000,
                            "the stop's row")
                    if (awaitMoment(moments[m], store))
                        ++seen
                    var action = actions[a]
                    var done
                    var begin = Date.now()
                    if (action === "start") {
                        running = fixture.logic.createTempWorklogId()
                        fixture.logic.startWorklog(running, "20001")
                        var shown = running
                        done = function () {
                            return fixture.model.runningTimers[shown] !== undefined
                                    && bench.settled()
                        }
                    } else if (action === "edit") {
                        var worklog = edited[edits++]
                        fixture.logic.updateWorklog(worklog.id, String(worklog.issueId),
                                                    worklog.started, 1800, comment(edits))
                        var id = String(worklog.id)
                        done = function () { return updated[id] && bench.settled() }
                    } else {
                        store.getValue("lastWorklogUpdatedLoadDate")
                        done = function () { return true }
                    }
                    waitFor(done, 600000, "the " + action + " shown", begin)
                    var figures = { ms: Date.now() - begin, stall: eventLoop.longestStall() }
                    var key = action + "|" + moments[m]
                    results[key] = (results[key] || []).concat([figures])
                    if (action !== "start") {
                        running = fixture.logic.createTempWorklogId()
                        fixture.logic.startWorklog(running, "20001")
                    }
                }
            }
        }
        // No timer left running for the start that follows.
        fixture.logic.saveWorklog(running, "20001", fixture.model.runningTimers[running].started,
                                  60, comment(0))
        var last = running
        waitFor(function () { return saved[last] && bench.settled() }, 600000, "the last stop")
        waitForStore()
        fixture.model.worklogUpdated.disconnect(onUpdated)
        fixture.model.worklogSaved.disconnect(onSaved)
        var medianOf = function (list, field) {
            return median(list.map(function (f) { return f[field] }))
        }
        note(size, "actions during the background write (a write seen, of "
             + actionSamples * actions.length + ")", seen)
        for (var i = 0; i < actions.length; ++i) {
            var worst = 0
            var parts = []
            for (var j = 0; j < moments.length; ++j) {
                var list = results[actions[i] + "|" + moments[j]]
                worst = Math.max(worst, medianOf(list, "ms"))
                parts.push(moments[j] + " " + medianOf(list, "ms") + " (window stood "
                           + medianOf(list, "stall") + ")")
            }
            note(size, actions[i] + " after a stop, ms (median of " + actionSamples + ")",
                 parts.join(" / "))
            var names = { start: "a timer started", edit: "an edit", read: "a read" }
            noteGoal(names[actions[i]] + " after a stop, longer of right after and during "
                     + "the background write, ms", size, worst, false, 2)
        }
    }

    // The application's window in a process of its own on the store the steps above left (see
    // apphost.cpp): its start until the first rows, then a stop and the close right after it
    // until the process ended.
    property bool appWarmedUp: false

    function runApp() {
        var driver = String(Qt.resolvedUrl("AppDriver.qml")).replace(/^file:\/\//, "")
        var process = childProcesses.start(
                    appHostPath, [offlineStoragePath, driver, "20001", comment(0)],
                    { ZOLU_TEST_KEYCHAIN_NAME: childProcesses.applicationName() })
        verify(process, "the application's host started")
        waitFor(function () { return !process.running }, 1800000, "the application's end")
        var events = {}
        for (var i = 0; i < process.lines.length; ++i) {
            var event = JSON.parse(process.lines[i])
            events[event.event] = event
        }
        verify(!events.failed, events.failed ? events.failed.value : "")
        compare(process.exitCode, 0)
        verify(events.rows && events.closing, "the host reports its rows and its close")
        return { start: events.rows.at - process.startedAt,
                 close: process.endedAt - events.closing.at }
    }

    function appGoals(size) {
        // The first start of a run compiles the documents for the disk cache the others read.
        if (!appWarmedUp) {
            runApp()
            appWarmedUp = true
        }
        var figures = runApp()
        note(size, "application: start to its first rows, ms", figures.start)
        note(size, "application: close right after a stop to the process's end, ms",
             figures.close)
        noteGoal("a start to its first rows, ms", size, figures.start, false, 5)
        noteGoal("a close right after a stop to the process's end, ms", size, figures.close,
                 false, 1.5)
    }
}
