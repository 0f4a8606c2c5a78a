import QtQuick
import QtTest
import Sarvo 4.0
import "qrc:/qml/logic"

// The paths by which the user's work reaches Jira: one action gives at most one write,
// nothing is lost when Jira cannot be reached or answers late, nothing is written twice, and
// answers that are not Jira's change nothing.
TestCase {
    id: testCase
    name: "WorklogWrites"

    JiraFixture { id: fixture }

    SignalSpy { id: spy }
    SignalSpy { id: failedSpy }
    SignalSpy { id: pendingSpy }

    function init() {
        fixture.reset()
        fixture.createModel()
        shortenWaits()
    }

    // Time-outs and retries short enough for a test.
    function shortenWaits() {
        if ("requestTimeout" in fixture.model)
            fixture.model.requestTimeout = 1000
        if ("retryInterval" in fixture.model)
            fixture.model.retryInterval = 100
    }

    function cleanup() {
        fixture.server.stopChaos()
        fixture.server.releaseHeldRequests()
        fixture.finish(testCase)
    }

    function watch(target, signalName, failedSignal) {
        spy.clear()
        spy.target = target
        spy.signalName = signalName
        failedSpy.clear()
        failedSpy.target = target
        failedSpy.signalName = failedSignal ? failedSignal : "reloadWorkLogsFailed"
        pendingSpy.clear()
        pendingSpy.target = target
        pendingSpy.signalName = "worklogPending"
    }

    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function rows() {
        var model = fixture.model.worklogs
        var result = []
        for (var i = 0; i < model.count; ++i)
            result.push(model.get(i))
        return result
    }

    function rowById(id) {
        var all = rows()
        for (var i = 0; i < all.length; ++i) {
            if (all[i].id === id)
                return all[i]
        }
        return null
    }

    function serverWorklogs(comment) {
        return fixture.server.worklogs().filter(function (worklog) {
            return comment === undefined || worklog.comment === comment
        })
    }

    function startTimer(issueId) {
        var id = issueId ? issueId : "10001"
        fixture.logic.loadIssue(id)
        tryVerify(function () { return fixture.model.hasIssue(id) }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, id)
        return tempId
    }

    function stop(tempId, comment, started) {
        fixture.logic.saveWorklog(tempId, "10001",
                                  started ? started : fixture.model.runningTimers[tempId].started,
                                  90, comment)
    }

    // Two stops of one timer while its POST is under way give one worklog.
    function test_stopTwiceWhilePostRuns() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.holdRequests("/issue/10001/worklog")
        stop(tempId, "Once")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        stop(tempId, "Once", started)
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        // A dialog answered late, after the worklog was saved, logs nothing more.
        stop(tempId, "Once", started)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        compare(serverWorklogs("Once").length, 1)
        compare(spy.count, 1)
        compare(failedSpy.count, 0)
    }

    function test_secondPressOfAChange_data() {
        return [
            { tag: "update", method: "PUT", signalName: "worklogUpdated" },
            { tag: "delete", method: "DELETE", signalName: "worklogDeleted" },
        ]
    }

    function test_secondPressOfAChange(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        watch(fixture.model, data.signalName)
        fixture.server.holdRequests("/worklog/" + id)
        var started = jiraTime(new Date())
        var press = function () {
            if (data.method === "PUT")
                fixture.logic.updateWorklog(id, "10001", started, 1200, "After")
            else
                fixture.logic.deleteWorklog("10001", id)
        }
        press()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        press()
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests(data.method, "/worklog/" + id).length, 1)
        compare(spy.count, 1)
    }

    // A different change made while one runs is sent after it, so the last word counts.
    function test_laterChangeFollowsTheRunningOne() {
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        watch(fixture.model, "worklogUpdated")
        fixture.server.holdRequests("/worklog/" + id)
        var started = jiraTime(new Date())
        fixture.logic.updateWorklog(id, "10001", started, 1200, "First")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.updateWorklog(id, "10001", started, 1800, "Second")
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return spy.count === 2 }, 10000)
        compare(fixture.server.worklog(id).comment, "Second")
        compare(fixture.server.worklog(id).timeSpentSeconds, 1800)
        tryVerify(function () {
            return fixture.stored("savedWorklogs")[id].comment === "Second"
        }, 10000)
    }

    function test_createPressedTwice() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        watch(fixture.model, "worklogCreated", "createWorklogFailed")
        fixture.server.holdRequests("/issue/10001/worklog")
        var tempId = fixture.logic.createTempWorklogId()
        var started = jiraTime(new Date())
        fixture.logic.createWorklog(tempId, "10001", started, 600, "Copy")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.createWorklog(tempId, "10001", started, 600, "Copy")
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(serverWorklogs("Copy").length, 1)
        compare(spy.count, 1)
    }

    // Jira answers 400 to worklog/list without ids; a refresh with nothing new still
    // succeeds and moves the sync point on.
    function test_refreshWithoutChanges() {
        fixture.signInBasic(testCase)
        compare(fixture.requests("POST", "/worklog/list").length, 0)
        var before = new Date(fixture.stored("lastWorklogUpdatedLoadDate")).getTime()
        fixture.addServerWorklog("10001", 60, 0)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        var moved = new Date(fixture.stored("lastWorklogUpdatedLoadDate")).getTime()
        verify(moved > before, "the sync point moved past the new worklog")
        watch(fixture.model, "worklogSaved")
        fixture.server.clearRequests()
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        compare(failedSpy.count, 0)
        compare(fixture.requests("POST", "/worklog/list").length, 0)
        compare(fixture.requests("GET", "/worklog/updated").length, 1)
    }

    // A worklog whose POST was answered with a body cut short, or whose connection closed after
    // Jira did the work, is found out among the issue's worklogs and kept once. The POST goes
    // out once: the network layer does not send it again by itself, so no copy is made.
    function test_answerLostAfterTheWork_data() {
        return [
            { tag: "connection closed", truncate: false },
            { tag: "2 GB Content-Length, short body", truncate: true },
        ]
    }

    function test_answerLostAfterTheWork(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        if (data.truncate)
            fixture.server.truncateNext("POST", "/issue/10001/worklog")
        else
            fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        stop(tempId, "Lost answer")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], tempId)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1, "sent once")
        compare(fixture.server.createdWorklogs().length, 1)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(serverWorklogs("Lost answer").length, 1)
        compare(spy.count, 1)
        compare(failedSpy.count, 0)
        verify(!fixture.model.hasUnsavedWorklogs())
        var id = spy.signalArguments[0][1].id
        compare(id, serverWorklogs("Lost answer")[0].id)
        compare(fixture.stored("savedWorklogs")[id].comment, "Lost answer")
    }

    // The transport of the data model's session.
    function transport() {
        var items = fixture.model.data
        for (var i = 0; i < items.length; ++i) {
            if (items[i]._transport !== undefined)
                return items[i]._transport
        }
        return null
    }

    // Busy for `busyMs` right after a request was handed to the network layer.
    property int busyMs: 0
    Connections {
        id: busyAfterSending
        target: null
        function onNumRequestsChanged() {
            if (testCase.busyMs <= 0 || busyAfterSending.target.numRequests === 0)
                return
            var until = Date.now() + testCase.busyMs
            testCase.busyMs = 0
            while (Date.now() < until) { }
        }
    }

    function test_busySpellCountsNoTimeOfTheTimeout_data() {
        return [
            { tag: "a change", change: true },
            { tag: "a stop", change: false },
        ]
    }

    // The application is busy (writing its store, say) longer than the time-out right after a
    // write was handed to the network layer, which sends it only once the application is free:
    // Jira's answer that follows is taken, not reported as unconfirmed and sent again.
    function test_busySpellCountsNoTimeOfTheTimeout(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        var tempId = data.change ? "" : startTimer()
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.model.requestTimeout = 1000
        watch(fixture.model, data.change ? "worklogUpdated" : "worklogSaved")
        // Jira's answer takes a while: the time-out is looked at before it comes.
        fixture.server.setDelay("/issue/10001/worklog", 300)
        busyAfterSending.target = transport()
        busyMs = 2500
        if (data.change)
            fixture.logic.updateWorklog(id, "10001", fixture.server.worklog(id).started, 1200,
                                        "While busy")
        else
            stop(tempId, "While busy")
        spy.wait(10000)
        compare(busyMs, 0, "the application was busy")
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 10000)
        compare(pendingSpy.count, 0)
        if (data.change)
            compare(fixture.requests("PUT", "/worklog/" + id).length, 1, "sent once")
        else
            compare(fixture.requests("POST", "/issue/10001/worklog").length, 1, "sent once")
        compare(serverWorklogs("While busy").length, 1)
        busyAfterSending.target = null
        fixture.server.setDelay("/issue/10001/worklog", 0)
    }

    // A steady load: the thread busy for `busyMs` at a time (longer than a watchdog tick may
    // come late on a thread that only waits), with only the gaps between for anything else,
    // `spells` times.
    Timer {
        id: steadyLoad
        property int busyMs: 400
        property int spells: 0
        interval: 10
        repeat: true
        onTriggered: {
            if (--spells <= 0)
                stop()
            var until = Date.now() + busyMs
            while (Date.now() < until) { }
        }
    }

    // Under a steady load (the thread free a few percent of the time) the free part of each
    // watchdog interval counts: a request Jira does not answer ends at its time-out (ten
    // intervals here, so a dozen spells of the load), while the load goes on, not at the
    // network layer's own limit of a minute.
    function test_steadyLoadCountsTheFreePart() {
        fixture.signInBasic(testCase)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.model.requestTimeout = 300
        watch(fixture.model, "reloadWorkLogsFailed")
        fixture.server.holdRequests("/worklog/updated")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        steadyLoad.spells = 60
        steadyLoad.start()
        tryVerify(function () { return failedSpy.count === 1 || !steadyLoad.running }, 60000)
        verify(steadyLoad.running, "the request ended while the load went on")
        steadyLoad.stop()
        fixture.server.releaseHeldRequests()
        verify(String(failedSpy.signalArguments[0][1]).indexOf("Timeout") >= 0,
               String(failedSpy.signalArguments[0][1]))
    }

    // A POST whose answer comes after the data model's time-out is not sent again while it
    // may still arrive: the worklog is looked for once that request has ended, and the one
    // the first POST made is kept, however late its answer (or its work) came.
    function test_answerAfterTheTimeout_data() {
        return [
            // Jira did the work at once and answers late.
            { tag: "late answer", hold: false },
            // Jira does the work late, after further attempts would have been made.
            { tag: "late work", hold: true },
        ]
    }

    function test_answerAfterTheTimeout(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.requestTimeout = 300
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        if (data.hold)
            fixture.server.holdRequests("/issue/10001/worklog")
        else
            fixture.server.setDelay("/issue/10001/worklog", 1500)
        stop(tempId, "Late")
        tryVerify(function () {
            return fixture.requests("POST", "/issue/10001/worklog").length === 1
        }, 10000)
        // Only the POST's answer comes late.
        fixture.server.setDelay("/issue/10001/worklog", 0)
        pendingSpy.wait(10000)
        // Pending writes are tried again after each refresh; none goes out while the first
        // POST runs.
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        if (data.hold) {
            compare(fixture.server.heldCount(), 1)
            fixture.server.releaseHeldRequests()
        }
        spy.wait(20000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1, "sent once")
        compare(serverWorklogs("Late").length, 1)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][1].id, serverWorklogs("Late")[0].id)
        compare(failedSpy.count, 0)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // A timer stopped while Jira cannot be reached keeps its stop time and comment and is sent
    // once Jira answers again; the user is told that it is waiting.
    function test_stopWhileUnreachable() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", false, 3)
        fixture.server.dropNext("GET", "/issue/10001/worklog", false, 2)
        stop(tempId, "Offline work")
        pendingSpy.wait(10000)
        compare(pendingSpy.signalArguments[0][0], tempId)
        var kept = fixture.store.getValue("unsavedWorklogs")[tempId]
        compare(kept.outbox.comment, "Offline work")
        compare(kept.outbox.timeSpentSeconds, 90)
        compare(kept.outbox.started, started)
        compare(kept.tracking, false)
        spy.wait(20000)
        compare(failedSpy.count, 0)
        compare(pendingSpy.count, 1, "told once")
        var created = serverWorklogs("Offline work")
        compare(created.length, 1)
        compare(created[0].timeSpentSeconds, 90)
        compare(created[0].started, started)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // The kept stop survives a restart of the application and is sent after it.
    function test_keptStopSurvivesARestart() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        if ("retryInterval" in fixture.model)
            fixture.model.retryInterval = 3600000
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        stop(tempId, "Across restart")
        pendingSpy.wait(10000)
        fixture.finish(testCase)
        compare(serverWorklogs("Across restart").length, 0)

        fixture.createModel()
        shortenWaits()
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        verify(fixture.model.hasUnsavedWorklogs())
        spy.wait(20000)
        compare(spy.signalArguments[0][0], tempId)
        var created = serverWorklogs("Across restart")
        compare(created.length, 1)
        compare(created[0].started, started)
        compare(created[0].timeSpentSeconds, 90)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // A stop whose answer was lost is known by its mark, also after a refresh brought its
    // worklog and the user changed it: it is not sent again, and the user's change stands.
    function test_stopKnownByItsMarkAfterTheUserChangedIt() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        stop(tempId, "Settled")
        pendingSpy.wait(10000)
        compare(serverWorklogs("Settled").length, 1)
        var made = serverWorklogs("Settled")[0]
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return rowById(made.id) !== null }, 10000)
        fixture.logic.updateWorklog(made.id, "10001", made.started, 120, "Settled, then changed")
        tryVerify(function () { return serverWorklogs("Settled, then changed").length === 1 },
                  10000)
        fixture.model._retryPendingWrites()
        spy.wait(10000)
        compare(spy.signalArguments[0][0], tempId)
        compare(spy.signalArguments[0][1].id, made.id)
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1, "sent once")
        compare(fixture.requests("PUT", "/worklog/").length, 1, "only the user's change")
        compare(fixture.server.worklogCount(), 1)
        compare(fixture.server.worklog(made.id).comment, "Settled, then changed")
        compare(spy.count, 1)
        compare(failedSpy.count, 0)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // After a damaged issue cache, a start fetches again the issues of the worklogs the model
    // holds: those still to be sent and those Jira has, also when Jira reports no change.
    function test_damagedIssueCacheRefetchedAtStart() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.addServerWorklog("10002", 600, 1, "Synchronised")
        fixture.signInBasic(testCase)
        tryVerify(function () { return fixture.model.hasIssue("10002") }, 10000)
        var tempId = startTimer("10001")
        fixture.model.retryInterval = 3600000
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        stop(tempId, "Held")
        pendingSpy.wait(10000)
        fixture.finish(testCase)
        fixture.store.setValue("issues", "damaged")

        fixture.server.clearRequests()
        // The stop stays held after the start too.
        fixture.server.failNext("POST", "/issue/10001/worklog", 503, undefined, 100)
        fixture.createModel()
        fixture.model.retryInterval = 3600000
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000, "held")
        tryVerify(function () { return fixture.model.hasIssue("10002") }, 10000, "synchronised")
        var row = rowById(tempId)
        tryVerify(function () { row = rowById(tempId); return row && row.title === "Login page" },
                  10000)
    }

    // Stored values damaged into other valid JSON, beside a sound stop that Jira has not yet
    // confirmed: the next start signs in and synchronises all the same, the sound stop reaches
    // Jira once, and what cannot be read is left aside.
    function test_storedValuesOfAnotherShape_data() {
        return [
            { tag: "unsent worklog null", key: "unsavedWorklogs", value: null },
            { tag: "unsent worklog a number", key: "unsavedWorklogs", value: 5 },
            { tag: "unsent worklog an array", key: "unsavedWorklogs", value: [1, 2] },
            { tag: "unsent worklog without fields", key: "unsavedWorklogs", value: {} },
            { tag: "unsent worklog of wrong types", key: "unsavedWorklogs",
              value: { id: 7, issueId: 10001, started: "yesterday", timeSpentSeconds: "lots",
                       outbox: 3, owner: [] } },
            { tag: "kept worklogs null", key: "keptWorklogs", value: null },
            { tag: "kept worklogs a text", key: "keptWorklogs", value: "x" },
            { tag: "kept worklog null", key: "keptWorklogs", value: { "tmp-1": null } },
            { tag: "kept worklog a number", key: "keptWorklogs", value: { "tmp-1": 5 } },
            { tag: "pending write null", key: "pendingWorklogWrites", value: null },
            { tag: "pending write of wrong types", key: "pendingWorklogWrites",
              value: { kind: "update", owner: 5, worklogId: {}, issueId: [] } },
            { tag: "saved worklog null", key: "savedWorklogs", value: null },
            { tag: "saved worklog a text", key: "savedWorklogs", value: "x" },
            { tag: "saved worklog without fields", key: "savedWorklogs", value: {} },
            { tag: "issue null", key: "issues", value: null },
            { tag: "issue a number", key: "issues", value: 5 },
            { tag: "favourites not issues", key: "favorites", value: [null, 5, {}] },
        ]
    }

    function test_storedValuesOfAnotherShape(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        var tempId = startTimer("10001")
        fixture.model.retryInterval = 3600000
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        stop(tempId, "Held")
        pendingSpy.wait(10000)
        fixture.finish(testCase)

        var stored = fixture.store.getValue(data.key)
        if (data.key === "favorites") {
            stored = data.value
        } else if (data.key === "keptWorklogs") {
            // Under the account's own key and under one of another account.
            var unsent = fixture.store.getValue("unsavedWorklogs")
            var ownerKey = unsent[tempId].owner
            stored = {}
            stored[ownerKey] = data.value
            stored["other"] = data.value
        } else {
            if (typeof stored !== "object" || stored === null)
                stored = {}
            stored["damaged"] = data.value
            stored["10001"] = stored["10001"] === undefined ? data.value : stored["10001"]
        }
        fixture.store.setValue(data.key, stored)

        fixture.server.clearRequests()
        fixture.createModel()
        fixture.model.retryInterval = 100
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () { return serverWorklogs("Held").length === 1 }, 10000)
        tryVerify(function () { return !fixture.model.hasUnsavedWorklogs() }, 10000)
        compare(serverWorklogs("Held").length, 1)
        // The model goes on working: a new stop reaches Jira as well.
        var next = startTimer("10002")
        fixture.logic.saveWorklog(next, "10002", fixture.model.runningTimers[next].started, 90,
                                  "After")
        tryVerify(function () { return serverWorklogs("After").length === 1 }, 10000)
    }

    // A backlog of writes Jira did not confirm goes out again a few at a time: sent all at
    // once, the requests queue behind each other in the network layer and run into their
    // time-outs before their turn, so that a Jira slow to answer never catches up.
    function test_backlogResentAFewAtATime_data() {
        return [
            { tag: "stopped timers", path: "/issue/10001/worklog" },
            { tag: "changes", path: "/issue/10001/worklog/" },
        ]
    }

    function test_backlogResentAFewAtATime(data) {
        var backlog = 10
        var ids = []
        var stops = data.tag === "stopped timers"
        if (!stops) {
            for (var w = 0; w < backlog; ++w)
                ids.push(fixture.addServerWorklog("10001", 600, 0, "before " + w))
        }
        fixture.signInBasic(testCase)
        fixture.model.requestTimeout = 20000
        fixture.model.retryInterval = 3600000
        watch(fixture.model, stops ? "worklogSaved" : "worklogUpdated",
              stops ? "saveWorklogFailed" : "updateWorklogFailed")
        fixture.server.failNext(stops ? "POST" : "PUT", data.path, 503, undefined, backlog)
        for (var i = 0; i < backlog; ++i) {
            if (stops) {
                stop(startTimer(), "Backlog " + i)
            } else {
                var made = fixture.server.worklog(ids[i])
                fixture.logic.updateWorklog(ids[i], "10001", made.started, 120, "Backlog " + i)
            }
        }
        tryVerify(function () {
            return fixture.requests(stops ? "POST" : "PUT", data.path).length === backlog
                    && !fixture.model.loading
        }, 20000)
        compare(spy.count, 0)

        fixture.server.holdRequests(data.path)
        fixture.model._retryPendingWrites()
        tryVerify(function () { return fixture.server.heldCount() === 4 }, 10000)
        // A request behind them reaches Jira, and the others of the backlog still wait.
        var refreshes = fixture.requests("GET", "/worklog/updated").length
        fixture.logic.reloadWorklogs()
        tryVerify(function () {
            return fixture.requests("GET", "/worklog/updated").length > refreshes
                    && !fixture.model.reloadingWorklogs
        }, 10000)
        compare(fixture.server.heldCount(), 4)

        // Once Jira answers, the rest follows.
        fixture.model.retryInterval = 100
        fixture.server.releaseHeldRequests()
        fixture.model._retryPendingWrites()
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 30000)
        compare(spy.count, backlog)
        compare(failedSpy.count, 0)
        for (var j = 0; j < backlog; ++j)
            compare(serverWorklogs("Backlog " + j).length, 1, "Backlog " + j)
        compare(fixture.server.worklogCount(), backlog)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // A refresh asked for while one runs does not run beside it: the second would pass a
    // deletion in Jira that the first one's answer, given just before it, brings back after.
    function test_refreshAskedForDuringARefresh() {
        fixture.signInBasic(testCase)
        var id = fixture.addServerWorklog("10001", 600, 0, "Deleted meanwhile")
        var deletedUntil = fixture.stored("lastWorklogDeletedLoadDate")
        fixture.server.holdAnswers("/worklog/list")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        // Deleted in Jira's own pages while that answer is on its way.
        fixture.server.removeWorklog(id)
        fixture.logic.reloadWorklogs()
        // The second refresh either waits or has passed the deletion.
        tryVerify(function () {
            return fixture.model._reloadAgain === true
                    || fixture.stored("lastWorklogDeletedLoadDate") !== deletedUntil
        }, 10000)
        fixture.server.releaseHeldRequests()
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs && !fixture.model.loading
        }, 10000)
        compare(fixture.stored("savedWorklogs")[id], undefined)
        compare(fixture.requests("GET", "/worklog/updated").length, 3, "both refreshes ran")
    }

    // Jira refusing a stopped timer's worklog keeps the timer running and the comment given.
    function test_refusedStopKeepsTimerAndComment() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch(fixture.model, "worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 400)
        stop(tempId, "Remember me")
        failedSpy.wait(10000)
        var timer = fixture.model.runningTimers[tempId]
        compare(timer.tracking, true)
        compare(timer.comment, "Remember me")
        compare(timer.outbox, undefined)
        compare(pendingSpy.count, 0)
        compare(fixture.server.worklogCount(), 0)
    }

    function test_requestTimesOut() {
        fixture.signInBasic(testCase)
        if ("requestTimeout" in fixture.model)
            fixture.model.requestTimeout = 200
        watch(fixture.model, "worklogSaved")
        fixture.server.setDelay("/worklog/updated", 3000)
        fixture.logic.reloadWorklogs()
        failedSpy.wait(10000)
        verify(!fixture.model.reloadingWorklogs)
        verify(String(failedSpy.signalArguments[0][1]).indexOf("Timeout") >= 0,
               String(failedSpy.signalArguments[0][1]))
        fixture.server.setDelay("/worklog/updated", 0)
    }

    // Answers that are not Jira's end the refresh with a message and change nothing.
    function test_answersNotFromJira_data() {
        return [
            { tag: "html page with status 200", html: "<html><body>Proxy login</body></html>",
              text: "Unexpected answer from Jira" },
            { tag: "not an object", body: "[1, 2, 3]", text: "Unexpected answer from Jira" },
            { tag: "malformed JSON", malformed: true, text: "Unexpected answer from Jira" },
            { tag: "cursor far in the future", until: Date.now() + 400 * 24 * 3600 * 1000,
              withWorklog: true, text: "the page ends in the future" },
            { tag: "cursor that does not advance", stale: true,
              text: "the next page does not advance" },
            { tag: "values without ids", values: [{ updatedTime: 1 }], advance: 1,
              text: "a change without worklog id" },
        ]
    }

    function test_answersNotFromJira(data) {
        var id = fixture.addServerWorklog("10001", 600, 0)
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var storedDate = fixture.stored("lastWorklogUpdatedLoadDate")
        var storedWorklogs = JSON.stringify(fixture.stored("savedWorklogs"))
        if (data.html) {
            fixture.server.htmlNext("GET", "/worklog/updated", 200, data.html)
        } else if (data.malformed) {
            fixture.server.malformNext("GET", "/worklog/updated", 200)
        } else if (data.body) {
            fixture.server.failNext("GET", "/worklog/updated", 200, data.body)
        } else {
            var since = new Date(storedDate).getTime()
            fixture.server.failNext("GET", "/worklog/updated", 200,
                                    { values: data.values ? data.values
                                                          : data.withWorklog
                                                            ? [{ worklogId: Number(id) }] : [],
                                      since: since, lastPage: !data.stale,
                                      until: data.stale ? since
                                                        : data.advance ? since + data.advance
                                                                       : data.until })
        }
        watch(fixture.model, "worklogSaved")
        fixture.logic.reloadWorklogs()
        failedSpy.wait(10000)
        verify(!fixture.model.reloadingWorklogs)
        var message = viewHelper.errorMessage(failedSpy.signalArguments[0][0],
                                              failedSpy.signalArguments[0][1])
        verify(message.indexOf(data.text) >= 0, message)
        compare(fixture.stored("lastWorklogUpdatedLoadDate"), storedDate)
        compare(JSON.stringify(fixture.stored("savedWorklogs")), storedWorklogs)
        compare(fixture.requests("GET", "/worklog/updated").length, 2, "no endless paging")
    }

    // Day and week totals count only the days of this year's calendar.
    function test_totalsIgnoreOtherYears() {
        var now = new Date()
        // The same week number in the previous ISO year.
        var lastYear = new Date(now.getTime() - 364 * 24 * 3600 * 1000)
        if (fixture.model.getWeekNumber(new Date(lastYear.getTime()))
                !== fixture.model.getWeekNumber(new Date(now.getTime())))
            lastYear = new Date(now.getTime() - 371 * 24 * 3600 * 1000)
        lastYear.setHours(9, 0, 0, 0)
        // The same weekday and date some years ago: the same day key.
        var sameDay = new Date(now.getTime())
        sameDay.setHours(9, 0, 0, 0)
        do {
            sameDay.setFullYear(sameDay.getFullYear() - 1)
        } while (sameDay.getDay() !== now.getDay() || sameDay.getDate() !== now.getDate())
        var today = fixture.addServerWorklog("10001", 3600, 0)
        var weekAgo = fixture.server.addWorklog({ issueId: "10001", author: "alice",
                                                  started: jiraTime(lastYear),
                                                  timeSpentSeconds: 7200 })
        var dayAgo = fixture.server.addWorklog({ issueId: "10002", author: "alice",
                                                 started: jiraTime(sameDay),
                                                 timeSpentSeconds: 1800 })
        fixture.signInBasic(testCase)
        tryVerify(function () {
            return rowById(today) && rowById(weekAgo) && rowById(dayAgo)
        }, 10000)
        tryCompare(fixture.model, "currentDate", (function () {
            var midnight = new Date(); midnight.setHours(0, 0, 0, 0); return midnight
        })())
        compare(fixture.model.getCurrentWorkdayTotal(), 3600)
        verify(fixture.model.getCurrentWeekTotal() >= 3600)
        verify(fixture.model.getCurrentWeekTotal() < 3600 + 1800,
               String(fixture.model.getCurrentWeekTotal()))
    }

    // The issues of the worklogs arrive by pages of Jira's search, all of them.
    function test_issuesOfManyWorklogs() {
        var ids = []
        for (var i = 0; i < 97; ++i) {
            var issueId = String(20000 + i)
            fixture.server.addIssue({ id: issueId, key: "BIG-" + i, summary: "Issue " + i })
            ids.push(fixture.server.addWorklog({ issueId: issueId, author: "alice",
                                                 started: jiraTime(new Date()),
                                                 timeSpentSeconds: 60,
                                                 comment: "Work " + i }))
        }
        fixture.signInBasic(testCase)
        tryVerify(function () {
            return ids.every(function (id) {
                var row = rowById(id)
                return row && row.title !== ""
            })
        }, 10000)
        for (var j = 0; j < ids.length; ++j) {
            var row = rowById(ids[j])
            var n = Number(row.issueId) - 20000
            compare(row.title, "Issue " + n)
            compare(row.description.indexOf("<b>BIG-" + n + "</b>"), 0, row.description)
            verify(row.description.indexOf("Work " + n) > 0, row.description)
        }
        verify(fixture.requests("POST", "/rest/api/2/search").length >= 2, "paged")
    }

    // A new worklog for an issue the cache does not hold is fetched first, or reported.
    function test_createForUncachedIssue_data() {
        return [
            { tag: "known to Jira", issueId: "10002", created: true },
            { tag: "unknown to Jira", issueId: "99999", created: false },
        ]
    }

    function test_createForUncachedIssue(data) {
        fixture.signInBasic(testCase)
        verify(!fixture.model.hasIssue(data.issueId))
        watch(fixture.model, "worklogCreated", "createWorklogFailed")
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.createWorklog(tempId, data.issueId, jiraTime(new Date()), 600, "New")
        if (data.created) {
            spy.wait(10000)
            compare(spy.signalArguments[0][0], tempId)
            compare(serverWorklogs("New").length, 1)
            compare(serverWorklogs("New")[0].issueId, data.issueId)
        } else {
            failedSpy.wait(10000)
            compare(failedSpy.signalArguments[0][0], tempId)
            var message = viewHelper.errorMessage(failedSpy.signalArguments[0][1],
                                                  failedSpy.signalArguments[0][2])
            verify(message.indexOf("99999") >= 0, message)
            compare(fixture.server.worklogCount(), 0)
        }
    }

    ViewHelper { id: viewHelper }
}
