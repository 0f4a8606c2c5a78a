import QtQuick
import QtTest
import Sarvo 4.0

// Synchronising the user's worklogs, running timers and the changes of worklogs, with the
// list rows, day and week totals they lead to.
TestCase {
    id: testCase
    name: "Worklogs"

    JiraFixture { id: fixture }

    // A window that draws no frame while a test runs.
    Window {
        id: undrawnWindow
        visible: false
    }

    SignalSpy { id: spy }
    SignalSpy { id: secondSpy }

    function init() {
        fixture.reset()
        fixture.createModel()
    }

    function cleanup() {
        fixture.finish(testCase)
    }

    function watch(signalName) {
        spy.clear()
        spy.target = fixture.model
        spy.signalName = signalName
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

    function hasRow(id) {
        return rowById(id) !== null
    }

    function timeOf(days, hours, minutes) {
        var date = new Date()
        date.setDate(date.getDate() - days)
        date.setHours(hours, minutes, 0, 0)
        return date
    }

    function test_firstSignInSynchronisesFourteenDays() {
        var mine = fixture.addServerWorklog("10001", 3600, 1, "Reviewed the form")
        var other = fixture.addServerWorklog("10001", 1800, 1, "", "bob")
        fixture.signInBasic(testCase)

        var updated = fixture.requests("GET", "/rest/api/2/worklog/updated")[0]
        var since = Number(updated.query.since)
        var expected = Date.now() - 14 * 24 * 3600 * 1000
        verify(Math.abs(since - expected) < 10 * 60 * 1000, "since is 14 days back")

        tryVerify(function () { return hasRow(mine) }, 10000)
        verify(!hasRow(other), "worklogs of other authors are not kept")
        var row = rowById(mine)
        compare(row.title, "Login page")
        compare(row.timeSpentSeconds, 3600)
        compare(row.timeSpent, "1h")
        compare(row.tracking, false)
        compare(row.issueId, "10001")
        compare(row.comment, "Reviewed the form")
        compare(row.description, "<b>PRJ-1</b> at 09:30<br>Reviewed the form")
        verify(row.started.endsWith("+0000"), row.started)

        // The issue of the worklog was loaded into the cache by id.
        var search = fixture.requests("POST", "/rest/api/2/search")
        verify(search.length >= 1)
        compare(search[0].json, { jql: "id in (\"10001\")", expand: ["renderedFields"],
                                  startAt: 0, maxResults: 100 })
        verify(fixture.model.hasIssue("10001"))
    }

    // The ids of worklog/list are the integers worklog/updated gave, as Jira's description
    // asks; the strict fake refuses them as text.
    function test_worklogListCarriesIntegerIds() {
        var first = fixture.addServerWorklog("10001", 600, 1)
        var second = fixture.addServerWorklog("10001", 1200, 2)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(first) && hasRow(second) }, 10000)
        var lists = fixture.requests("POST", "/rest/api/2/worklog/list")
        compare(lists.length, 1)
        var ids = lists[0].json.ids
        compare(ids.map(function (id) { return typeof id }), ["number", "number"])
        compare(ids.slice().sort(), [Number(first), Number(second)].sort())
        compare(fixture.server.answersWithStatus(400), 0)
    }

    function test_laterStartContinuesFromTheStoredDate() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        var until = fixture.stored("lastWorklogUpdatedLoadDate")
        verify(until !== undefined)
        fixture.destroyModel()
        fixture.server.clearRequests()
        fixture.createModel()
        verify(fixture.model.loggedIn, "the stored sign-in is restored")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        var updated = fixture.requests("GET", "/rest/api/2/worklog/updated")[0]
        compare(Number(updated.query.since), new Date(until).getTime())
    }

    // With a stored session the stored worklogs are read once the window draws its first
    // frame; an action that comes before finds them read all the same.
    function test_actionBeforeTheFirstFrameFindsTheStoredWorklogs() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var mine = fixture.addServerWorklog("10001", 120, 0)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(mine) }, 10000)
        fixture.destroyModel()
        fixture.server.clearRequests()

        var model = fixture.createModel(undrawnWindow.contentItem)
        verify(model.loggedIn, "the stored sign-in is restored")
        verify(!model.hasIssue("10001"), "the store is read after the first frame")
        compare(fixture.requests("GET", "/rest/api/2/myself").length, 0)

        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        verify(model.hasIssue("10001"))
        tryVerify(function () { return hasRow(mine) && hasRow(tempId) }, 10000)
        tryVerify(function () { return model.initialDataLoaded }, 10000)
        verify(hasRow(mine), "the stored worklog is kept after the synchronisation")
        var saved = fixture.store.getValue("savedWorklogs")
        verify(saved[mine] !== undefined)
        verify(fixture.store.getValue("unsavedWorklogs")[tempId] !== undefined)
    }

    function test_authorWithoutAccountIsNotKept() {
        var id = fixture.server.addWorklog({ issueId: "10001", started: timeOf(0, 8, 0)
                                                 .toISOString().replace("Z", "+0000"),
                                             timeSpentSeconds: 60,
                                             authorObject: { displayName: "Ghost" } })
        var mine = fixture.addServerWorklog("10002", 120, 0)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(mine) }, 10000)
        verify(!hasRow(id))
    }

    function test_pagesFollowEachOther() {
        fixture.server.pageSize = 2
        var ids = []
        for (var i = 0; i < 5; ++i)
            ids.push(fixture.addServerWorklog("10001", 60 * (i + 1), 2))
        fixture.signInBasic(testCase)
        var pages = fixture.requests("GET", "/rest/api/2/worklog/updated")
        compare(pages.length, 3)
        var lists = fixture.requests("POST", "/rest/api/2/worklog/list")
        compare(lists.length, 3)
        compare(lists[0].json.ids.length, 2)
        compare(lists[2].json.ids.length, 1)
        tryVerify(function () { return rows().length === 5 }, 10000)
        // Each next page starts where the previous one ended.
        verify(Number(pages[1].query.since) > Number(pages[0].query.since))
        verify(Number(pages[2].query.since) > Number(pages[1].query.since))
        var stored = new Date(fixture.stored("lastWorklogUpdatedLoadDate")).getTime()
        verify(stored >= Number(pages[2].query.since))
    }

    function test_failureOnAMiddlePageEndsTheReload() {
        fixture.signInBasic(testCase)
        var before = fixture.stored("lastWorklogUpdatedLoadDate")
        fixture.server.pageSize = 2
        for (var i = 0; i < 5; ++i)
            fixture.addServerWorklog("10001", 60, 0)
        fixture.server.failNext("POST", "/rest/api/2/worklog/list", 500,
                                { errorMessages: ["Server trouble"], errors: {} }, 1, 1)
        watch("reloadWorkLogsFailed")
        fixture.server.clearRequests()
        fixture.logic.reloadWorklogs()
        verify(fixture.model.reloadingWorklogs)
        spy.wait(10000)
        verify(!fixture.model.reloadingWorklogs)
        compare(spy.signalArguments[0][0].errorMessages, ["Server trouble"])
        verify(String(spy.signalArguments[0][1]).indexOf("Error: ") === 0)
        // The date stays at the end of the first page.
        var pages = fixture.requests("GET", "/rest/api/2/worklog/updated")
        compare(pages.length, 2)
        var stored = new Date(fixture.stored("lastWorklogUpdatedLoadDate")).getTime()
        compare(stored, Number(pages[1].query.since))
        verify(stored > new Date(before).getTime())
        compare(fixture.requests("GET", "/worklog/deleted").length, 0)
    }

    function test_reloadPicksUpChangesAndDeletions() {
        var first = fixture.addServerWorklog("10001", 600, 0)
        var second = fixture.addServerWorklog("10001", 1200, 0)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(first) && hasRow(second) }, 10000)
        fixture.server.removeWorklog(first)
        var third = fixture.addServerWorklog("10002", 300, 0)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        tryVerify(function () { return hasRow(third) && !hasRow(first) }, 10000)
        verify(hasRow(second))
        verify(fixture.stored("savedWorklogs")[first] === undefined)
    }

    // What the rows are built into: the rows, newest first, and the day and week totals.
    function builtRows() {
        var resources = fixture.model.resources
        for (var i = 0; i < resources.length; ++i) {
            if (resources[i].workdayTotals !== undefined)
                return resources[i]
        }
        return null
    }

    function settledRows() {
        var built = builtRows()
        tryVerify(function () {
            return fixture.model.initialDataLoaded && !fixture.model.reloadingWorklogs
                    && !fixture.model.loading && !built.busy()
        }, 10000)
        return JSON.stringify({ rows: built.rows, days: built.workdayTotals,
                                weeks: built.weekTotals })
    }

    // Each refresh rebuilds only the rows of the worklogs it brought or dropped: the rows and
    // totals after refreshes with additions, edits and deletions, among worklogs of others
    // and with comments in other scripts, are those a new start builds from the store.
    function test_refreshedRowsEqualRowsBuiltAfresh() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var mine = []
        var comments = ["Prüfung für Jürgen", "plain", "Größe ✓ 日本", "<b>bold</b> & more"]
        for (var day = 0; day < 12; ++day) {
            mine.push(fixture.addServerWorklog(day % 2 ? "10001" : "10002", 600 + 60 * day, day,
                                               comments[day % comments.length]))
            fixture.addServerWorklog("10001", 900, day, "Kollege " + day, "bob")
        }
        fixture.signInBasic(testCase)
        var before = settledRows()
        for (var round = 0; round < 3; ++round) {
            mine.push(fixture.addServerWorklog("10002", 1200 + round, round + 1,
                                               "Runde " + round + " – Überstunden"))
            fixture.addServerWorklog("10002", 300, round, "nicht meins", "bob")
            fixture.server.removeWorklog(mine[round])
            var edited = fixture.server.worklog(mine[5 + round])
            var updated = false
            var onUpdated = function () { updated = true }
            fixture.model.worklogUpdated.connect(onUpdated)
            fixture.logic.updateWorklog(edited.id, edited.issueId, edited.started, 4200,
                                        "Geändert ✓ " + round)
            tryVerify(function () { return updated }, 10000)
            fixture.model.worklogUpdated.disconnect(onUpdated)
            fixture.logic.reloadWorklogs()
            tryVerify(function () { return fixture.model.reloadingWorklogs }, 10000)
            var after = settledRows()
            verify(after !== before, "round " + round + " changed the rows")
            before = after
        }
        var shown = JSON.parse(before).rows
        compare(shown.length, 12)
        shown.forEach(function (row) {
            verify(mine.indexOf(row.id) >= 3, "one of alice's worklogs kept: " + row.id)
        })
        fixture.finish(testCase)
        fixture.createModel()
        compare(settledRows(), before)
    }

    // Clear Cache while a refresh's page is on its way: the page belongs to the sync point
    // cleared, so it moves the new one nowhere, and the next refresh brings back every worklog
    // of the last fourteen days.
    function test_clearCacheDuringARefreshKeepsTheOlderWorklogs() {
        var older = fixture.addServerWorklog("10001", 600, 3)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(older) }, 10000)
        var newer = fixture.addServerWorklog("10002", 300, 0)
        fixture.server.holdAnswers("/rest/api/2/worklog/updated")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.clearCache()
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        var saved = fixture.stored("savedWorklogs")
        verify(saved[older] !== undefined, "the older worklog is synchronised again")
        verify(saved[newer] !== undefined)
        tryVerify(function () { return hasRow(older) && hasRow(newer) }, 10000)
    }

    // New and removed worklogs reach the list as row insertions and removals, never as a reset.
    function test_listFollowsByKeyedDifferences() {
        var first = fixture.addServerWorklog("10001", 600, 0)
        var second = fixture.addServerWorklog("10001", 900, 1)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(first) && hasRow(second) }, 10000)
        var worklogs = fixture.model.worklogs
        var inserted = 0, removed = 0, reset = 0
        var onInserted = function () { ++inserted }
        var onRemoved = function () { ++removed }
        var onReset = function () { ++reset }
        worklogs.rowsInserted.connect(onInserted)
        worklogs.rowsRemoved.connect(onRemoved)
        worklogs.modelReset.connect(onReset)
        var third = fixture.addServerWorklog("10002", 300, 0)
        fixture.server.removeWorklog(second)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return hasRow(third) && !hasRow(second) }, 10000)
        worklogs.rowsInserted.disconnect(onInserted)
        worklogs.rowsRemoved.disconnect(onRemoved)
        worklogs.modelReset.disconnect(onReset)
        compare(inserted, 1)
        compare(removed, 1)
        compare(reset, 0)
        verify(hasRow(first))
    }

    function test_timerShowsAtOnceAndSurvivesARestart() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        var row = fixture.model.worklogs.get(0)
        compare(row.id, tempId, "at the top of the list at once")
        compare(row.tracking, true)
        compare(row.title, "Login page")
        compare(row.timeSpentSeconds, 0)
        verify(fixture.model.hasUnsavedWorklogs())
        verify(fixture.model.runningTimers[tempId] !== undefined)
        compare(fixture.store.getValue("unsavedWorklogs")[tempId].tracking, true)
        wait(50)
        compare(fixture.model.worklogs.get(0).id, tempId, "still first after the refresh")

        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.destroyModel()
        fixture.createModel()
        tryVerify(function () { return hasRow(tempId) }, 10000)
        compare(rowById(tempId).tracking, true)
        verify(fixture.model.hasUnsavedWorklogs())
    }

    function test_timerOnUncachedIssueStartsNothing() {
        fixture.signInBasic(testCase)
        fixture.logic.startWorklog(fixture.logic.createTempWorklogId(), "99999")
        verify(!fixture.model.hasUnsavedWorklogs())
        compare(fixture.store.getValue("unsavedWorklogs"), undefined)
    }

    function startTimer() {
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        return tempId
    }

    function test_stoppingATimerLogsItsTime() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        watch("worklogSaved")
        fixture.server.clearRequests()
        fixture.logic.saveWorklog(tempId, "10001", started, 90, "Done")
        spy.wait(10000)
        var posted = fixture.requests("POST", "/rest/api/2/issue/10001/worklog")
        compare(posted.length, 1)
        compare(posted[0].json.comment, "Done")
        compare(posted[0].json.started, started)
        compare(posted[0].json.timeSpentSeconds, 90)
        // The worklog carries a mark of its own, by which a lost answer is found out.
        compare(posted[0].json.properties.length, 1)
        compare(posted[0].json.properties[0].key, "zolu-attempt")
        verify(posted[0].json.properties[0].value.mark.length >= 16)
        compare(posted[0].query.expand, "properties")
        compare(spy.signalArguments[0][0], tempId)
        var worklog = spy.signalArguments[0][1]
        compare(worklog.tracking, false)
        verify(!fixture.model.hasUnsavedWorklogs())
        tryVerify(function () { return hasRow(worklog.id) && !hasRow(tempId) }, 10000)
        compare(fixture.stored("savedWorklogs")[worklog.id].timeSpentSeconds, 90)
        compare(fixture.store.getValue("unsavedWorklogs"), undefined)
        // The issue is loaded again for its new time spent.
        tryVerify(function () { return fixture.requests("POST", "/search").length === 1 }, 10000)
    }

    function test_failedStopKeepsTheTimerRunning() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.server.failNext("POST", "/worklog", 400,
                                { errorMessages: ["Worklog must not be empty"], errors: {} })
        watch("saveWorklogFailed")
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  60, "")
        spy.wait(10000)
        compare(spy.signalArguments[0][0].errorMessages, ["Worklog must not be empty"])
        verify(spy.signalArguments[0][1] !== undefined)
        verify(fixture.model.runningTimers[tempId] !== undefined)
        wait(50)
        verify(hasRow(tempId))
    }

    // An unreadable success says nothing about the worklog: it is looked for in Jira and,
    // not being there, sent again, so that it arrives once.
    function test_malformedAnswerIsNeitherSuccessNorFailure() {
        fixture.signInBasic(testCase)
        fixture.model.retryInterval = 100
        var tempId = startTimer()
        fixture.server.malformNext("POST", "/worklog", 201)
        secondSpy.clear()
        secondSpy.target = fixture.model
        secondSpy.signalName = "saveWorklogFailed"
        watch("worklogSaved")
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  60, "Unreadable")
        spy.wait(10000)
        compare(secondSpy.count, 0)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 2)
        // Looking again before the resend is harmless; sending twice is not.
        verify(fixture.requests("GET", "/issue/10001/worklog").length >= 1)
        compare(fixture.server.worklogCount(), 1)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    function test_discardingATimer() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.server.clearRequests()
        fixture.logic.removeRunningWorklog(tempId)
        verify(!fixture.model.hasUnsavedWorklogs())
        tryVerify(function () { return fixture.store.getValue("unsavedWorklogs") === undefined },
                  10000)
        tryVerify(function () { return !hasRow(tempId) }, 10000)
        compare(fixture.server.count(), 0, "nothing is sent")
    }

    function test_createWorklog_data() {
        return [
            { tag: "logged", status: 0, tempId: "UNSAVED_0123456789abcdef0123456789abcdef" },
            { tag: "copied, empty id", status: 0, tempId: "" },
            { tag: "refused", status: 400, tempId: "UNSAVED_fedcba9876543210fedcba9876543210" },
        ]
    }

    function test_createWorklog(row) {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        if (row.status)
            fixture.server.failNext("POST", "/worklog", row.status)
        fixture.server.holdRequests("/issue/10001/worklog")
        watch(row.status ? "createWorklogFailed" : "worklogCreated")
        var started = timeOf(0, 7, 15).toISOString().replace("Z", "+0000")
        fixture.logic.createWorklog(row.tempId, "10001", started, 1800, "Meeting")
        // A pending entry shows at once, without tracking.
        var pending = fixture.model.worklogs.get(0)
        compare(pending.id, row.tempId)
        compare(pending.tracking, false)
        verify(fixture.model.hasUnsavedWorklogs())
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        compare(spy.signalArguments[0][0], row.tempId)
        verify(!fixture.model.hasUnsavedWorklogs(), "the pending entry goes in every case")
        tryVerify(function () { return !hasRow(row.tempId) }, 10000)
        if (!row.status) {
            var created = spy.signalArguments[0][1]
            tryVerify(function () { return hasRow(created.id) }, 10000)
            compare(rowById(created.id).comment, "Meeting")
            compare(rowById(created.id).timeSpent, "30m")
        } else {
            verify(spy.signalArguments[0][1].errorMessages.length > 0)
        }
    }

    // An issue unknown to Jira gets no worklog, and the user hears of it.
    function test_createOnUnknownIssueSendsNoWorklog() {
        fixture.signInBasic(testCase)
        fixture.server.clearRequests()
        watch("createWorklogFailed")
        fixture.logic.createWorklog("x", "99999",
                                    timeOf(0, 7, 0).toISOString().replace("Z", "+0000"), 60, "")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], "x")
        compare(fixture.requests("POST", "/worklog").length, 0)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    function test_updateWorklogInPlace() {
        var id = fixture.addServerWorklog("10001", 600, 0, "First")
        var other = fixture.addServerWorklog("10002", 600, 0, "Other")
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(id) && hasRow(other) }, 10000)
        var worklogs = fixture.model.worklogs
        var index = -1
        for (var i = 0; i < worklogs.count; ++i) {
            if (worklogs.get(i).id === id)
                index = i
        }
        secondSpy.clear()
        secondSpy.target = worklogs
        secondSpy.signalName = "rowsRemoved"
        watch("worklogUpdated")
        var started = timeOf(0, 9, 30).toISOString().replace("Z", "+0000")
        fixture.logic.updateWorklog(id, "10001", started, 2700, "Changed")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], id)
        compare(fixture.requests("PUT", "/rest/api/2/issue/10001/worklog/" + id)[0].json,
                { comment: "Changed", started: started, timeSpentSeconds: 2700 })
        tryVerify(function () { return rowById(id).comment === "Changed" }, 10000)
        compare(worklogs.get(index).id, id, "the row stays where it was")
        compare(worklogs.get(index).timeSpentSeconds, 2700)
        compare(secondSpy.count, 0, "a keyed update, no row removed")
    }

    function test_updateRefused() {
        var id = fixture.addServerWorklog("10001", 600, 0)
        fixture.signInBasic(testCase)
        watch("updateWorklogFailed")
        fixture.logic.updateWorklog(id, "10001",
                                    timeOf(0, 9, 0).toISOString().replace("Z", "+0000"), 0, "")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], id)
        verify(spy.signalArguments[0][1].errors.timeLogged !== undefined)
        verify(String(spy.signalArguments[0][2]).indexOf("Error: ") === 0)
    }

    function test_deleteWorklog_data() {
        return [
            { tag: "deleted", fail: 0, removed: true, signalName: "worklogDeleted" },
            { tag: "already gone", fail: 404, removed: true, signalName: "worklogDeleted" },
            // A 403 refuses the sign-in, not the deletion (it is kept and sent after signing in
            // again); Jira refusing the request itself is another status.
            { tag: "refused", fail: 400, removed: false, signalName: "deleteWorklogFailed" },
        ]
    }

    function test_deleteWorklog(row) {
        var id = fixture.addServerWorklog("10001", 600, 0)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(id) }, 10000)
        if (row.fail)
            fixture.server.failNext("DELETE", "/worklog/" + id, row.fail)
        watch(row.signalName)
        fixture.logic.deleteWorklog("10001", id)
        spy.wait(10000)
        if (row.removed) {
            compare(spy.signalArguments[0][0], id)
            tryVerify(function () { return !hasRow(id) }, 10000)
            tryVerify(function () {
                return fixture.stored("savedWorklogs")[id] === undefined
            }, 10000)
        } else {
            compare(spy.signalArguments[0][0].errorMessages.length, 1)
            wait(50)
            verify(hasRow(id))
        }
    }

    // Any number of refresh requests within one turn of the event loop give one refresh.
    function test_oneRefreshPerTurn() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        wait(50)
        secondSpy.clear()
        secondSpy.target = fixture.model
        secondSpy.signalName = "issuesChanged"
        var a = "UNSAVED_" + Qt.md5("a")
        var b = "UNSAVED_" + Qt.md5("b")
        fixture.logic.startWorklog(a, "10001")
        fixture.logic.startWorklog(b, "10001")
        fixture.logic.removeRunningWorklog(a)
        fixture.logic.clearSearchResults()
        compare(secondSpy.count, 0, "nothing is refreshed within the turn")
        wait(50)
        compare(secondSpy.count, 1)
        tryVerify(function () { return hasRow(b) && !hasRow(a) }, 10000)
    }

    function test_clearCacheDiscardsTimersKeepsFavourites() {
        fixture.addServerWorklog("10001", 600, 0)
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.favorites.setFavorite("10002", true)
        fixture.logic.clearCache()
        compare(fixture.model.worklogs.count, 0)
        verify(!fixture.model.hasUnsavedWorklogs())
        compare(Object.keys(fixture.model.issues).length, 0)
        compare(fixture.store.getValue("savedWorklogs"), undefined)
        compare(fixture.store.getValue("lastWorklogUpdatedLoadDate"), undefined)
        verify(fixture.model.favorites.isFavorite("10002"))
        compare(fixture.store.getValue("favorites"), ["10002"])
        verify(fixture.model.loggedIn)
        wait(100)
        verify(!hasRow(tempId))
    }

    function test_totals() {
        var today = fixture.addServerWorklog("10001", 3600, 0)
        var second = fixture.addServerWorklog("10002", 1800, 0)
        fixture.addServerWorklog("10002", 900, 20)
        fixture.signInBasic(testCase)
        // The totals come with the rows they are summed from.
        tryVerify(function () { return hasRow(today) && hasRow(second) }, 10000)
        var model = fixture.model
        var key = Qt.formatDate(new Date(), model.workdayFormat)
        tryCompare(model, "currentDate", timeOf(0, 0, 0))
        // The totals come with the worker's reply, which may follow the first rows.
        tryVerify(function () { return model.getWorkdayTotal(key) === 5400 }, 10000)
        compare(model.getCurrentWorkdayTotal(), 5400)
        compare(model.getWorkdayTotal("Someday 01.01."), 0)
        verify(model.getCurrentWeekTotal() >= 5400)
        compare(model.getCurrentWeekNumber(), model.getWeekNumber(new Date()))
    }

    function test_weekNumbers_data() {
        return [
            { tag: "1 January 2021 (Friday)", date: new Date(2021, 0, 1), week: 53 },
            { tag: "4 January 2021", date: new Date(2021, 0, 4), week: 1 },
            { tag: "31 December 2024", date: new Date(2024, 11, 31), week: 1 },
            { tag: "28 December 2020", date: new Date(2020, 11, 28, 23, 59), week: 53 },
        ]
    }

    function test_weekNumbers(row) {
        compare(fixture.model.getWeekNumber(row.date), row.week)
    }

    function test_listShowsTheNewestHundred() {
        var newest
        for (var i = 0; i < 150; ++i) {
            var started = timeOf(0, 0, 0)
            started.setSeconds(i * 20)
            newest = fixture.server.addWorklog({ issueId: "10001", author: "alice",
                                                 started: started.toISOString()
                                                              .replace("Z", "+0000"),
                                                 timeSpentSeconds: 60 })
        }
        fixture.signInBasic(testCase)
        tryVerify(function () { return fixture.model.worklogs.count === 100 }, 10000)
        compare(fixture.model.worklogs.get(0).id, newest)
        compare(fixture.model.getCurrentWeekTotal(), 150 * 60)
        compare(fixture.model.getCurrentWorkdayTotal(), 150 * 60)
    }

    // The rows are rebuilt (counted by the refreshes the data model announces) after every
    // issue loaded, which fences what came before: how many rebuilds a synchronisation set off
    // is the count when the issue is reported loaded, before its own rebuild runs, less the
    // one announcement of the issues merged into the cache.
    function rebuildsBeforeIssueLoad(issueId) {
        var rebuildsAtLoad = -1
        var onLoaded = function () { rebuildsAtLoad = secondSpy.count }
        fixture.model.issueLoaded.connect(onLoaded)
        fixture.logic.loadIssue(issueId)
        tryVerify(function () { return rebuildsAtLoad >= 0 }, 10000)
        fixture.model.issueLoaded.disconnect(onLoaded)
        tryVerify(function () { return secondSpy.count > rebuildsAtLoad }, 10000)
        return rebuildsAtLoad - 1
    }

    function test_rowsRebuiltOnlyWhenTheSynchronisationBroughtSomething_data() {
        return [
            { tag: "nothing changed", change: "", rebuilds: 0 },
            { tag: "a worklog added", change: "add", rebuilds: 1 },
            { tag: "a worklog deleted", change: "delete", rebuilds: 1 },
            { tag: "another's worklog added", change: "other", rebuilds: 0 }
        ]
    }

    function test_rowsRebuiltOnlyWhenTheSynchronisationBroughtSomething(row) {
        var first = fixture.addServerWorklog("10001", 600, 1)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow(first) }, 10000)
        secondSpy.clear()
        secondSpy.target = fixture.model
        secondSpy.signalName = "issuesChanged"
        rebuildsBeforeIssueLoad("10002")
        secondSpy.clear()
        var added
        if (row.change === "add")
            added = fixture.addServerWorklog("10002", 300, 0)
        else if (row.change === "delete")
            fixture.server.removeWorklog(first)
        else if (row.change === "other")
            fixture.addServerWorklog("10002", 300, 0, "", "bob")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        compare(rebuildsBeforeIssueLoad("10002"), row.rebuilds)
        compare(hasRow(first), row.change !== "delete")
        if (added)
            verify(hasRow(added))
    }

    // Stored worklogs whose issues the cache lacks get them at the next synchronisation when
    // the first could not load them; once all are there, no synchronisation asks again.
    function test_missingIssuesOfStoredWorklogsAskedForUntilLoaded() {
        var started = timeOf(1, 9, 0).toISOString().replace("Z", "+0000")
        fixture.store.setValue("savedWorklogs", {
            "777": { id: "777", issueId: "10002", started: started, timeSpentSeconds: 600,
                     timeSpent: "10m", author: { accountId: "acc-alice" } } })
        fixture.store.setValue("lastWorklogUpdatedLoadDate", new Date())
        fixture.store.setValue("lastWorklogDeletedLoadDate", new Date())
        fixture.server.failNext("POST", "/rest/api/2/search", 500)
        fixture.signInBasic(testCase)
        tryVerify(function () { return hasRow("777") }, 10000)
        verify(!fixture.model.hasIssue("10002"))
        var searched = function () {
            return fixture.requests("POST", "/rest/api/2/search").filter(function (request) {
                return request.json.jql.indexOf("10002") >= 0
            }).length
        }
        compare(searched(), 1)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.model.hasIssue("10002") }, 10000)
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        compare(searched(), 2)
        tryVerify(function () { return rowById("777").title === "Worklog export" }, 10000)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        compare(searched(), 2)
    }

    // What the data model remembers of pending rows settled in a run stays bounded: the latest
    // still act on their worklogs, the oldest are forgotten.
    function test_settledPendingRowsAreBounded() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        watch("worklogCreated")
        var count = 130
        // Temporary ids as the data model makes them: only those settle to their worklog.
        function pendingId(i) {
            return "UNSAVED_" + ("0000000000000000000000000000000" + i.toString(16)).slice(-32)
        }
        var started = timeOf(0, 7, 15).toISOString().replace("Z", "+0000")
        for (var i = 0; i < count; ++i)
            fixture.logic.createWorklog(pendingId(i), "10001", started, 60, "Pending " + i)
        tryVerify(function () { return spy.count === count }, 60000)
        var unsaved = null
        var resources = fixture.model.resources
        for (var r = 0; r < resources.length; ++r) {
            if (resources[r].settledWorklog !== undefined)
                unsaved = resources[r]
        }
        verify(Object.keys(unsaved._settledRows).length <= 100)
        verify(unsaved.settledWorklog(pendingId(0)) === undefined, "the oldest is forgotten")
        var newest = unsaved.settledWorklog(pendingId(count - 1))
        var created = spy.signalArguments.filter(function (args) {
            return args[0] === pendingId(count - 1)
        })
        compare(newest.worklogId, String(created[0][1].id))
        // A page still showing the newest pending row deletes the worklog it became.
        watch("worklogDeleted")
        fixture.logic.deleteWorklog("10001", pendingId(count - 1))
        spy.wait(10000)
        compare(fixture.server.worklog(newest.worklogId).id, undefined)
    }
}
