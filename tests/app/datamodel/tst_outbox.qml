import QtQuick
import QtQuick.LocalStorage
import QtTest
import Sarvo 4.0
import "qrc:/qml/logic"

// The worklogs on their way to Jira are the user's work: what the user made is never deleted,
// sent to another site or account, or dropped, whatever happens meanwhile (lost answers,
// sign-outs, site switches, Clear Cache, a profile that does not load).
TestCase {
    id: testCase
    name: "WorklogOutbox"

    JiraFixture { id: fixture }

    SignalSpy { id: spy }
    SignalSpy { id: failedSpy }
    SignalSpy { id: pendingSpy }
    SignalSpy { id: noticeSpy }

    readonly property string otherSite: "5a1b2c3d-0000-4000-8000-00000000beta"

    function init() {
        fixture.reset()
        fixture.createModel()
        shortenWaits()
    }

    function cleanup() {
        fixture.server.releaseHeldRequests()
        fixture.finish(testCase)
    }

    function shortenWaits() {
        fixture.model.requestTimeout = 1000
        fixture.model.retryInterval = 100
    }

    function watch(signalName, failedSignal) {
        spy.clear()
        spy.target = fixture.model
        spy.signalName = signalName
        failedSpy.clear()
        failedSpy.target = fixture.model
        failedSpy.signalName = failedSignal ? failedSignal : "reloadWorkLogsFailed"
        pendingSpy.clear()
        pendingSpy.target = fixture.model
        pendingSpy.signalName = "worklogPending"
        noticeSpy.clear()
        noticeSpy.target = fixture.model
        noticeSpy.signalName = "worklogNotice"
    }

    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function serverWorklogs(comment) {
        return fixture.server.worklogs().filter(function (worklog) {
            return comment === undefined || worklog.comment === comment
        })
    }

    function rowById(id) {
        var model = fixture.model.worklogs
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).id === id)
                return model.get(i)
        }
        return null
    }

    // The stopped or entered worklogs of the account signed in that Jira does not have yet.
    function unsent() {
        var entries = fixture.model.runningTimers
        return Object.keys(entries).filter(function (id) {
            return !!entries[id].outbox
        }).length
    }

    function cacheIssue(issueId) {
        fixture.logic.loadIssue(issueId)
        tryVerify(function () { return fixture.model.hasIssue(issueId) }, 10000)
    }

    function startTimer() {
        cacheIssue("10001")
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        return tempId
    }

    function stop(tempId, seconds, comment) {
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  seconds, comment)
    }

    function settled() {
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 20000)
    }

    function requestsToSite(method, site) {
        return fixture.server.requests().filter(function (request) {
            return request.method === method && request.path.indexOf("/ex/jira/" + site) === 0
                    && request.path.indexOf("/worklog") > 0
        })
    }

    // Two worklogs the user enters with equal values are two worklogs, also when the second is
    // saved before the first one's answers are all in.
    function test_alikeWorklogsAreBothKept_data() {
        return [
            { tag: "empty comment", comment: "" },
            { tag: "same comment", comment: "Standup" },
        ]
    }

    function test_alikeWorklogsAreBothKept(data) {
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        watch("worklogCreated", "createWorklogFailed")
        fixture.server.setDelay("/issue/10001/worklog", 300)
        var started = jiraTime(new Date())
        fixture.logic.createWorklog(fixture.logic.createTempWorklogId(), "10001", started, 900,
                                    data.comment)
        fixture.logic.createWorklog(fixture.logic.createTempWorklogId(), "10001", started, 900,
                                    data.comment)
        tryVerify(function () { return spy.count === 2 }, 10000)
        settled()
        fixture.server.setDelay("/issue/10001/worklog", 0)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        settled()
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(serverWorklogs().length, 2)
        compare(failedSpy.count, 0)
        // The rows come from the worker a moment after the refresh.
        tryVerify(function () {
            return rowById(spy.signalArguments[0][1].id) !== null
                    && rowById(spy.signalArguments[1][1].id) !== null
        }, 10000)
    }

    // The profile tells the user's worklogs apart: until it is known nothing is synchronised,
    // the user reads why, and it is asked for again.
    function test_failedProfileAtStart_data() {
        return [
            { tag: "503", status: 503 },
            { tag: "answer after the time-out", delay: 1500 },
        ]
    }

    function test_failedProfileAtStart(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        fixture.finish(testCase)
        var web = fixture.addServerWorklog("10001", 1800, 0, "Made on the web")
        if (data.status)
            fixture.server.failNext("GET", "/myself", data.status)
        else
            fixture.server.setDelay("/myself", data.delay)
        fixture.server.clearRequests()
        fixture.createModel(null, { requestTimeout: 300, retryInterval: 3600000 })
        tryVerify(function () { return fixture.model.profileProblem !== "" }, 10000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("GET", "/worklog/updated").length, 0, "no sync without profile")
        verify(!fixture.model.initialDataLoaded)
        // A refresh asks for the profile at once; a failing one says why.
        watch("worklogSaved")
        if (data.status)
            fixture.server.failNext("GET", "/myself", data.status)
        fixture.logic.reloadWorklogs()
        failedSpy.wait(10000)
        compare(fixture.requests("GET", "/worklog/updated").length, 0)
        fixture.server.setDelay("/myself", 0)
        fixture.model.retryInterval = 100
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return rowById(web) !== null }, 10000)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        compare(fixture.model.profileProblem, "")
    }

    // A change whose answer did not come goes to the site it was made on, never with that
    // site's worklog id to the site the user switched to.
    function test_writeWaitsForItsSite() {
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        var id = fixture.addServerWorklog("10001", 600, 0, "On site A")
        fixture.signInCloud(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        fixture.model.requestTimeout = 300
        fixture.server.setDelay("/worklog/" + id, 1500)
        fixture.server.failNext("DELETE", "/worklog/" + id, 503, undefined, 1, 1)
        fixture.logic.deleteWorklog("10001", id)
        tryVerify(function () { return fixture.requests("DELETE", "/worklog/" + id).length === 1 },
                  10000)
        fixture.logic.changeJiraSite(otherSite)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        // The DELETE timed out, and ends; later tries wait for site A.
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.server.setDelay("/worklog/" + id, 0)
        for (var i = 0; i < 3; ++i) {
            fixture.model._retryPendingWrites()
            fixture.logic.reloadWorklogs()
            tryVerify(function () {
                return !fixture.model.reloadingWorklogs && !fixture.model.loading
            }, 10000)
        }
        compare(requestsToSite("DELETE", otherSite).length, 0, "nothing sent to site B")
        compare(requestsToSite("PUT", otherSite).length, 0)
        fixture.logic.changeJiraSite(fixture.siteId)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        settled()
        verify(requestsToSite("DELETE", fixture.siteId).length >= 2, "sent again on site A")
        compare(fixture.server.worklog(id).id, undefined)
    }

    // A change refused for a spent token is sent again, after the refresh, to the site it was
    // made on, also when the user switched sites meanwhile.
    function test_writeAfterATokenRefreshStaysOnItsSite() {
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInCloud(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var started = fixture.server.worklog(id).started
        fixture.server.expireAccessTokens()
        fixture.server.holdRequests("/oauth/token")
        fixture.logic.updateWorklog(id, "10001", started, 1200, "Changed on site A")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.changeJiraSite(otherSite)
        fixture.server.releaseHeldRequests()
        tryVerify(function () {
            return fixture.server.worklog(id).comment === "Changed on site A"
        }, 10000)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        settled()
        compare(requestsToSite("PUT", otherSite).length, 0, "nothing sent to site B")
        verify(requestsToSite("PUT", fixture.siteId).length >= 2)
    }

    // A stop whose POST is still under way at a sign-out is not sent again beside it after
    // the next sign-in: the resend waits until that request has ended, and then finds the
    // worklog it made.
    function test_postUnderWayAtSignOut() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.requestTimeout = 20000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.holdRequests("/issue/10001/worklog")
        stop(tempId, 300, "Under way")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.logout()
        fixture.signInBasic(testCase)
        for (var i = 0; i < 2; ++i) {
            fixture.model._retryPendingWrites()
            fixture.logic.reloadWorklogs()
            tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        }
        // Neither a look nor a second POST went out beside the first one.
        compare(fixture.server.heldCount(), 1)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        fixture.server.releaseHeldRequests()
        spy.wait(20000)
        settled()
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        compare(serverWorklogs("Under way").length, 1)
        compare(fixture.server.createdWorklogs().length, 1)
    }

    // A stop Jira did not confirm stays through a sign-out of any kind and through Clear
    // Cache, and goes to Jira once its account is signed in again.
    function test_unsentStopSurvives_data() {
        return [
            { tag: "manual sign-out", action: "logout" },
            { tag: "forced sign-out", action: "forced", cloud: true },
            { tag: "Clear Cache", action: "clearCache" },
        ]
    }

    function test_unsentStopSurvives(data) {
        if (data.cloud)
            fixture.signInCloud(testCase)
        else
            fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        stop(tempId, 420, "Kept for later")
        pendingSpy.wait(10000)
        compare(unsent(), 1)
        if (data.action === "logout") {
            fixture.logic.logout()
            verify(!fixture.model.loggedIn)
            compare(fixture.model.signOutMessage, "")
        } else if (data.action === "forced") {
            // Each failed request counts; past the bound the next request signs the user out.
            fixture.server.failNext("GET", "/worklog/updated", 503, undefined, 3)
            for (var i = 0; i < 6 && fixture.model.loggedIn; ++i) {
                fixture.logic.reloadWorklogs()
                tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
            }
            verify(!fixture.model.loggedIn)
            verify(fixture.model.signOutMessage.indexOf("signed out") >= 0,
                   fixture.model.signOutMessage)
        } else {
            fixture.logic.clearCache()
            compare(unsent(), 1)
        }
        compare(serverWorklogs("Kept for later").length, 0)
        fixture.model.retryInterval = 100
        if (!fixture.model.loggedIn) {
            compare(unsent(), 0, "kept aside for the account")
            if (data.cloud)
                fixture.signInCloud(testCase)
            else
                fixture.signInBasic(testCase)
        } else {
            fixture.logic.reloadWorklogs()
        }
        spy.wait(20000)
        compare(spy.signalArguments[0][0], tempId)
        settled()
        var made = serverWorklogs("Kept for later")
        compare(made.length, 1)
        compare(made[0].timeSpentSeconds, 420)
        compare(unsent(), 0)
    }

    // Another account signing in does not get, nor send, the first one's kept worklogs.
    function test_keptStopWaitsForItsAccount() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        stop(tempId, 300, "Alice's work")
        pendingSpy.wait(10000)
        fixture.logic.logout()
        fixture.model.retryInterval = 100
        fixture.logic.login(false, fixture.server.baseUrl, "bob", "pw-bob")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        settled()
        compare(serverWorklogs("Alice's work").length, 0)
        compare(unsent(), 0)
        fixture.logic.logout()
        fixture.signInBasic(testCase)
        spy.wait(20000)
        var made = serverWorklogs("Alice's work")
        compare(made.length, 1)
        compare(made[0].author.name, "alice")
    }

    // Signing out ends the bookkeeping of the writes under way: a later change is sent.
    function test_changeAfterSignOutAndIn() {
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var started = fixture.server.worklog(id).started
        fixture.server.holdRequests("/worklog/" + id)
        fixture.logic.updateWorklog(id, "10001", started, 1200, "Under way at sign-out")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.logout()
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.signInBasic(testCase)
        watch("worklogUpdated", "updateWorklogFailed")
        fixture.logic.updateWorklog(id, "10001", started, 1800, "After signing in again")
        tryVerify(function () {
            return fixture.server.worklog(id).comment === "After signing in again"
        }, 10000)
        settled()
        compare(fixture.server.worklog(id).timeSpentSeconds, 1800)
        compare(failedSpy.count, 0)
    }

    // A change and a deletion Jira did not confirm outlive the application: after a restart
    // they reach Jira once each, with the values the user gave, also after a Clear Cache.
    function test_unconfirmedWritesSurviveARestart_data() {
        return [
            { tag: "restart" },
            { tag: "Clear Cache, then restart", clearCache: true },
        ]
    }

    function test_unconfirmedWritesSurviveARestart(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var changed = fixture.addServerWorklog("10001", 600, 0, "Before the change")
        var deleted = fixture.addServerWorklog("10001", 900, 0, "To be deleted")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(changed) !== null && rowById(deleted) !== null },
                  10000)
        fixture.model.retryInterval = 3600000
        var started = fixture.server.worklog(changed).started
        fixture.server.failNext("PUT", "/worklog/" + changed, 503)
        fixture.server.failNext("DELETE", "/worklog/" + deleted, 503)
        fixture.logic.updateWorklog(changed, "10001", started, 1500, "Changed while Jira failed")
        fixture.logic.deleteWorklog("10001", deleted)
        tryVerify(function () {
            return fixture.requests("PUT", "/worklog/" + changed).length === 1
                    && fixture.requests("DELETE", "/worklog/" + deleted).length === 1
                    && !fixture.model.loading
        }, 10000)
        if (data.clearCache)
            fixture.logic.clearCache()
        fixture.finish(testCase)
        compare(fixture.server.worklog(changed).comment, "Before the change")
        compare(fixture.server.worklog(deleted).id, deleted)
        fixture.server.clearRequests()

        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
        tryVerify(function () {
            return fixture.server.worklog(changed).comment === "Changed while Jira failed"
                    && fixture.server.worklog(deleted).id === undefined
        }, 10000)
        settled()
        fixture.model._retryPendingWrites()
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        settled()
        compare(fixture.requests("PUT", "/worklog/" + changed).length, 1)
        compare(fixture.requests("DELETE", "/worklog/" + deleted).length, 1)
        compare(fixture.server.worklog(changed).timeSpentSeconds, 1500)
        compare(fixture.server.worklog(changed).started, started)
        tryVerify(function () { return rowById(deleted) === null }, 10000)

        // Settled writes are not sent again at the next start.
        fixture.finish(testCase)
        fixture.server.clearRequests()
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        settled()
        compare(fixture.requests("PUT", "/worklog/").length, 0)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
    }

    // A change of another account's worklog, kept through a restart, is not sent while this
    // account is signed in, and goes to Jira once its own account is back.
    function test_unconfirmedWriteWaitsForItsAccountAfterARestart() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var id = fixture.addServerWorklog("10001", 600, 0, "Alice's before")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        fixture.model.retryInterval = 3600000
        var started = fixture.server.worklog(id).started
        fixture.server.failNext("PUT", "/worklog/" + id, 503)
        fixture.logic.updateWorklog(id, "10001", started, 1200, "Alice's change")
        tryVerify(function () {
            return fixture.requests("PUT", "/worklog/" + id).length === 1
                    && !fixture.model.loading
        }, 10000)
        fixture.logic.logout()
        fixture.logic.login(false, fixture.server.baseUrl, "bob", "pw-bob")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        fixture.finish(testCase)
        fixture.server.clearRequests()

        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        for (var i = 0; i < 2; ++i) {
            fixture.model._retryPendingWrites()
            fixture.logic.reloadWorklogs()
            tryVerify(function () {
                return !fixture.model.reloadingWorklogs && !fixture.model.loading
            }, 10000)
        }
        compare(fixture.requests("PUT", "/worklog/").length, 0, "nothing sent as bob")
        compare(fixture.server.worklog(id).comment, "Alice's before")
        fixture.logic.logout()
        fixture.signInBasic(testCase)
        tryVerify(function () {
            return fixture.server.worklog(id).comment === "Alice's change"
        }, 10000)
        settled()
        compare(fixture.requests("PUT", "/worklog/" + id).length, 1)
        compare(fixture.server.worklog(id).timeSpentSeconds, 1200)
    }

    // A pending stop edited before Jira confirmed it ends as one worklog with the values given
    // last, whether or not its first attempt arrived.
    function test_editPendingStop_data() {
        return [
            { tag: "first attempt arrived", afterWork: true },
            { tag: "first attempt lost", afterWork: false },
        ]
    }

    function test_editPendingStop(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", data.afterWork)
        stop(tempId, 600, "first text")
        pendingSpy.wait(10000)
        compare(serverWorklogs().length, data.afterWork ? 1 : 0)
        fixture.model.retryInterval = 100
        fixture.logic.createWorklog(tempId, "10001", started, 900, "corrected text")
        spy.wait(20000)
        compare(spy.signalArguments[0][0], tempId)
        settled()
        var all = serverWorklogs()
        compare(all.length, 1, JSON.stringify(all))
        compare(all[0].timeSpentSeconds, 900)
        compare(all[0].comment, "corrected text")
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(failedSpy.count, 0)
    }

    // A stop that the dialog answers twice is logged with its first answer once.
    function test_secondAnswerOfAStopIsIgnored() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.holdRequests("/issue/10001/worklog")
        stop(tempId, 120, "First answer")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.saveWorklog(tempId, "10001", started, 240, "Second answer")
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        settled()
        compare(serverWorklogs().length, 1)
        compare(serverWorklogs()[0].comment, "First answer")
        compare(fixture.requests("PUT", "/worklog/").length, 0)
    }

    // An empty last page of changes never fails a refresh, whatever its `until`; the sync
    // point stays.
    function test_emptyLastPage_data() {
        var cases = []
        var paths = ["/worklog/updated", "/worklog/deleted"]
        for (var p = 0; p < paths.length; ++p) {
            cases.push({ tag: paths[p] + " until 0", path: paths[p], until: 0 })
            cases.push({ tag: paths[p] + " no until", path: paths[p], noUntil: true })
            cases.push({ tag: paths[p] + " until since", path: paths[p], untilSince: true })
            cases.push({ tag: paths[p] + " until null", path: paths[p], until: null })
        }
        return cases
    }

    function test_emptyLastPage(data) {
        fixture.addServerWorklog("10001", 600, 0)
        fixture.signInBasic(testCase)
        var key = data.path === "/worklog/updated" ? "lastWorklogUpdatedLoadDate"
                                                    : "lastWorklogDeletedLoadDate"
        var stored = fixture.store.getValue(key)
        var since = new Date(stored).getTime()
        var page = { values: [], since: since, lastPage: true }
        if (data.untilSince)
            page.until = since
        else if (!data.noUntil)
            page.until = data.until
        fixture.server.failNext("GET", data.path, 200, page)
        watch("worklogSaved")
        fixture.logic.reloadWorklogs()
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs
                    && fixture.requests("GET", "/worklog/deleted").length >= 2
        }, 10000)
        compare(failedSpy.count, 0)
        compare(fixture.store.getValue(key), stored)
    }

    // A look that cannot succeed (the issue is gone) ends with a message, not a try every
    // while for the rest of the run.
    function test_lookThatCannotSucceed() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", false)
        fixture.server.failNext("GET", "/issue/10001/worklog", 404, undefined, 100)
        stop(tempId, 300, "Gone issue")
        failedSpy.wait(20000)
        var looks = fixture.requests("GET", "/issue/10001/worklog").length
        compare(looks, 1)
        fixture.model._retryPendingWrites()
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("GET", "/issue/10001/worklog").length, looks)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        compare(spy.count, 0)
    }

    // Discarding a pending row while its look runs is done once the look ends.
    function test_discardDuringALook_data() {
        return [
            { tag: "not arrived", afterWork: false, remaining: 0 },
            { tag: "arrived", afterWork: true, remaining: 0 },
        ]
    }

    function test_discardDuringALook(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogDeleted", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", data.afterWork)
        stop(tempId, 300, "Discarded")
        pendingSpy.wait(10000)
        fixture.server.holdRequests("/issue/10001/worklog")
        fixture.model._retryPendingWrites()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.deleteWorklog("10001", tempId)
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        compare(spy.signalArguments[0][0], tempId)
        settled()
        verify(!fixture.model.hasUnsavedWorklogs())
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        compare(serverWorklogs().length, data.remaining)
    }

    // On a Jira that keeps no worklog properties, a creation whose answer was lost cannot be
    // told from a worklog the user made alike: it is sent again, nothing is deleted, and the
    // user is told to check.
    function test_jiraWithoutProperties() {
        fixture.server.keepsWorklogProperties = false
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        stop(tempId, 300, "No properties")
        pendingSpy.wait(10000)
        fixture.model.retryInterval = 100
        fixture.model._retryPendingWrites()
        spy.wait(20000)
        settled()
        noticeSpy.wait(10000)
        compare(noticeSpy.signalArguments[0][0], tempId)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(serverWorklogs("No properties").length, 2)
    }

    // Entries stored by earlier versions (no owner, no mark) are still sent.
    function test_storedEntryOfAnEarlierVersion() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        fixture.finish(testCase)
        var started = jiraTime(new Date())
        fixture.store.setValue("unsavedWorklogs", { "UNSAVED_old": {
            id: "UNSAVED_old", title: "Login page", description: "", imageSrc: "",
            started: started, worktime: "09:00", timeSpent: "", timeSpentSeconds: 0,
            tracking: false, issueId: "10001", comment: "From before",
            outbox: { kind: "save", issueId: "10001", started: started,
                      timeSpentSeconds: 360, comment: "From before", attempts: 0, known: [] }
        } })
        fixture.createModel()
        shortenWaits()
        watch("worklogSaved", "saveWorklogFailed")
        spy.wait(20000)
        compare(spy.signalArguments[0][0], "UNSAVED_old")
        compare(serverWorklogs("From before").length, 1)
        // Its POST carries a mark of its own, as every creation's does.
        var posts = fixture.requests("POST", "/issue/10001/worklog")
        compare(posts.length, 1)
        var properties = posts[0].json.properties
        verify(Array.isArray(properties) && properties.length === 1, JSON.stringify(posts[0].json))
        compare(properties[0].key, "zolu-attempt")
        verify(typeof properties[0].value.mark === "string" && properties[0].value.mark !== "")
    }

    function signInAs(user) {
        if (user === "alice") {
            fixture.signInBasic(testCase)
            return
        }
        fixture.logic.login(false, fixture.server.baseUrl, "bob", "pw-bob")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
    }

    // Sends what waits and refreshes, as the retry timer and the user would.
    function retryAndRefresh() {
        fixture.model._retryPendingWrites()
        fixture.logic.reloadWorklogs()
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs && !fixture.model.loading
        }, 20000)
    }

    function worklogsBy(comment, author) {
        return serverWorklogs(comment).filter(function (worklog) {
            return worklog.author.name === author
        })
    }

    function createdWith(comment) {
        return fixture.server.createdWorklogs().filter(function (worklog) {
            return worklog.comment === comment
        })
    }

    // A stop whose POST is under way when the user signs out reaches Jira once, as the account
    // that stopped it, whenever its answer comes and whoever signed in meanwhile.
    function test_stopUnderWayAtSignOutThenAnotherAccount_data() {
        return [
            { tag: "answer while signed out", release: "signedOut" },
            { tag: "answer while the other account is signed in", release: "bob" },
            { tag: "answer after the account is back", release: "alice" },
        ]
    }

    function test_stopUnderWayAtSignOutThenAnotherAccount(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.requestTimeout = 20000
        fixture.server.holdRequests("/issue/10001/worklog")
        stop(tempId, 300, "Alice's stop")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.logout()
        if (data.release === "signedOut")
            fixture.server.releaseHeldRequests()
        signInAs("bob")
        cacheIssue("10002")
        var bobsTimer = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(bobsTimer, "10002")
        fixture.logic.saveWorklog(bobsTimer, "10002",
                                  fixture.model.runningTimers[bobsTimer].started, 600,
                                  "Bob's stop")
        tryVerify(function () { return worklogsBy("Bob's stop", "bob").length === 1 }, 10000)
        if (data.release === "bob")
            fixture.server.releaseHeldRequests()
        for (var i = 0; i < 2; ++i)
            retryAndRefresh()
        compare(worklogsBy("Alice's stop", "bob").length, 0, "never sent as bob")
        fixture.logic.logout()
        signInAs("alice")
        if (data.release === "alice")
            fixture.server.releaseHeldRequests()
        tryVerify(function () { return unsent() === 0 }, 20000)
        settled()
        retryAndRefresh()
        settled()
        compare(createdWith("Alice's stop").length, 1)
        compare(worklogsBy("Alice's stop", "alice").length, 1)
        compare(serverWorklogs("Alice's stop").length, 1)
        compare(createdWith("Bob's stop").length, 1)
        compare(worklogsBy("Bob's stop", "bob").length, 1)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
    }

    // Clear Cache, and a restart after it, lose no write under way or waiting to be sent
    // again: each reaches Jira once.
    function test_clearCacheWithAWriteUnderWay_data() {
        var cases = []
        var kinds = ["stop", "change", "deletion"]
        var states = ["under way", "waiting"]
        for (var k = 0; k < kinds.length; ++k) {
            for (var s = 0; s < states.length; ++s) {
                for (var restart = 0; restart < 2; ++restart) {
                    // A waiting change or deletion through both, and a waiting stop through
                    // Clear Cache alone, have their own tests.
                    if (s === 1 && (restart === 1) === (kinds[k] !== "stop"))
                        continue
                    cases.push({ tag: kinds[k] + " " + states[s] + (restart ? ", restart" : ""),
                                 kind: kinds[k], held: s === 0, restart: restart === 1 })
                }
            }
        }
        return cases
    }

    function test_clearCacheWithAWriteUnderWay(data) {
        if (data.restart && !fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var started = fixture.server.worklog(id).started
        var tempId = data.kind === "stop" ? startTimer() : ""
        fixture.model.retryInterval = 3600000
        fixture.model.requestTimeout = data.held ? 20000 : 1000
        var method = data.kind === "stop" ? "POST" : data.kind === "change" ? "PUT" : "DELETE"
        var path = data.kind === "stop" ? "/issue/10001/worklog" : "/worklog/" + id
        if (data.held)
            fixture.server.holdRequests(path)
        else
            fixture.server.failNext(method, path, 503)
        if (data.kind === "stop")
            stop(tempId, 420, "Cleared stop")
        else if (data.kind === "change")
            fixture.logic.updateWorklog(id, "10001", started, 1500, "Changed")
        else
            fixture.logic.deleteWorklog("10001", id)
        if (data.held) {
            tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        } else {
            tryVerify(function () {
                return fixture.requests(method, path).length === 1 && !fixture.model.loading
            }, 10000)
        }
        fixture.logic.clearCache()
        if (data.restart) {
            fixture.destroyModel()
            fixture.server.releaseHeldRequests()
            fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
            tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        } else {
            fixture.server.releaseHeldRequests()
            fixture.model.requestTimeout = 1000
            fixture.model.retryInterval = 100
        }
        tryVerify(function () {
            if (data.kind === "stop")
                return serverWorklogs("Cleared stop").length === 1 && unsent() === 0
            if (data.kind === "change")
                return fixture.server.worklog(id).comment === "Changed"
            return fixture.server.worklog(id).id === undefined
        }, 20000)
        settled()
        retryAndRefresh()
        settled()
        if (data.kind === "stop") {
            compare(createdWith("Cleared stop").length, 1)
            compare(serverWorklogs("Cleared stop")[0].timeSpentSeconds, 420)
            compare(fixture.server.worklog(id).comment, "Before")
        } else if (data.kind === "change") {
            compare(fixture.server.worklog(id).timeSpentSeconds, 1500)
        } else {
            tryVerify(function () { return rowById(id) === null }, 10000)
        }
        var remaining = { stop: 2, change: 1, deletion: 0 }
        compare(fixture.server.worklogs().length, remaining[data.kind])
    }

    // A pending stop edited twice while the first edit is still on its way ends in Jira as one
    // worklog with the values given last.
    function test_editPendingStopTwice_data() {
        return [
            { tag: "while the look runs", hold: "look" },
            { tag: "while the correction runs", hold: "correction" },
        ]
    }

    function test_editPendingStopTwice(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        fixture.model.retryInterval = 3600000
        fixture.model.requestTimeout = 20000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        stop(tempId, 600, "first text")
        pendingSpy.wait(10000)
        var id = serverWorklogs()[0].id
        fixture.server.holdRequests(data.hold === "look" ? "/issue/10001/worklog"
                                                         : "/worklog/" + id)
        fixture.logic.createWorklog(tempId, "10001", started, 900, "second text")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.createWorklog(tempId, "10001", started, 1200, "third text")
        fixture.server.releaseHeldRequests()
        fixture.model.retryInterval = 100
        tryVerify(function () {
            var all = serverWorklogs()
            return all.length === 1 && all[0].comment === "third text"
        }, 20000)
        settled()
        retryAndRefresh()
        settled()
        var all = serverWorklogs()
        compare(all.length, 1, JSON.stringify(all))
        compare(all[0].timeSpentSeconds, 1200)
        compare(fixture.server.createdWorklogs().length, 1)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(failedSpy.count, 0)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // A page still showing a pending row after Jira confirmed it acts on the worklog the row
    // became: a save changes it, a deletion deletes it; no second worklog is made.
    function test_pageOfASettledPendingRow_data() {
        return [
            { tag: "save", action: "save" },
            { tag: "delete", action: "delete" },
        ]
    }

    function test_pageOfASettledPendingRow(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        var started = fixture.model.runningTimers[tempId].started
        watch("worklogSaved", "saveWorklogFailed")
        stop(tempId, 600, "Stopped")
        spy.wait(10000)
        var id = String(spy.signalArguments[0][1].id)
        if (data.action === "save")
            fixture.logic.createWorklog(tempId, "10001", started, 900, "Edited on the page")
        else
            fixture.logic.deleteWorklog("10001", tempId)
        tryVerify(function () {
            return data.action === "save"
                    ? fixture.server.worklog(id).comment === "Edited on the page"
                    : fixture.server.worklog(id).id === undefined
        }, 10000)
        settled()
        compare(fixture.server.createdWorklogs().length, 1)
        compare(fixture.server.worklogs().length, data.action === "save" ? 1 : 0)
        if (data.action === "save")
            compare(fixture.server.worklog(id).timeSpentSeconds, 900)
        verify(!fixture.model.hasUnsavedWorklogs())
    }

    // Deleting a pending row whose creation's answer was lost, after a restart and before the
    // restarted application's first synchronisation, leaves nothing of it in Jira.
    function test_deletePendingRowAfterARestart_data() {
        return [
            { tag: "arrived", afterWork: true },
            { tag: "not arrived", afterWork: false },
        ]
    }

    function test_deletePendingRowAfterARestart(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", data.afterWork)
        stop(tempId, 300, "Deleted pending")
        pendingSpy.wait(10000)
        fixture.finish(testCase)
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
        fixture.logic.deleteWorklog("10001", tempId)
        fixture.model.retryInterval = 100
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        fixture.model._retryPendingWrites()
        tryVerify(function () { return !fixture.model.hasUnsavedWorklogs() }, 20000)
        settled()
        retryAndRefresh()
        settled()
        compare(serverWorklogs().length, 0)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        verify(rowById(tempId) === null)
        compare(spy.count, 0)
    }

    // A change and a deletion of one worklog whose first request's outcome is unknown: the
    // deletion stands, whichever came first, and no change reaches Jira after it.
    function test_changeAndDeletionOfUnknownOutcome_data() {
        return [
            { tag: "change times out, then deletion", first: "change", fault: "slow" },
            { tag: "deletion times out, then change", first: "deletion", fault: "slow" },
            { tag: "change refused by a 503, then deletion", first: "change", fault: "503" },
            { tag: "deletion refused by a 503, then change", first: "deletion",
              fault: "503" },
        ]
    }

    function test_changeAndDeletionOfUnknownOutcome(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var started = fixture.server.worklog(id).started
        fixture.model.retryInterval = 3600000
        fixture.model.requestTimeout = 300
        var method = data.first === "change" ? "PUT" : "DELETE"
        if (data.fault === "slow")
            fixture.server.setDelay("/worklog/" + id, 1500)
        else
            fixture.server.failNext(method, "/worklog/" + id, 503)
        var change = function () {
            fixture.logic.updateWorklog(id, "10001", started, 1200, "Changed")
        }
        if (data.first === "change")
            change()
        else
            fixture.logic.deleteWorklog("10001", id)
        tryVerify(function () {
            return fixture.requests(method, "/worklog/" + id).length >= 1
                    && !fixture.model.loading
        }, 10000)
        fixture.server.setDelay("/worklog/" + id, 0)
        fixture.model.requestTimeout = 1000
        if (data.first === "change")
            fixture.logic.deleteWorklog("10001", id)
        else
            change()
        fixture.model.retryInterval = 100
        tryVerify(function () { return fixture.server.worklog(id).id === undefined }, 20000)
        settled()
        retryAndRefresh()
        settled()
        compare(fixture.server.worklog(id).id, undefined)
        compare(fixture.server.worklogs().length, 0)
        var requests = fixture.server.requests()
        var lastDelete = -1
        for (var i = 0; i < requests.length; ++i) {
            if (requests[i].method === "DELETE" && requests[i].path.indexOf("/worklog/") > 0)
                lastDelete = i
        }
        for (var j = lastDelete + 1; j < requests.length; ++j)
            verify(requests[j].method !== "PUT", "a change after the deletion")
        tryVerify(function () { return rowById(id) === null }, 10000)
    }

    // Two accounts, each with stops Jira did not confirm, switched back and forth while Jira
    // fails now and then: each worklog lands once, as its own account.
    function test_twoAccountsSwitchingWhileJiraFails() {
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        cacheIssue("10002")
        var users = ["alice", "bob", "alice", "bob", "alice", "bob"]
        fixture.server.startChaos(4711, 40, 1500, 2)
        for (var round = 0; round < users.length; ++round) {
            if (round > 0) {
                fixture.logic.logout()
                fixture.server.stopChaos()
                signInAs(users[round])
                fixture.server.startChaos(4711 + round, 40, 1500, 2)
            }
            fixture.model.requestTimeout = 1000
            fixture.model.retryInterval = 100
            var issueId = round % 3 === 0 ? "10001" : "10002"
            var tempId = fixture.logic.createTempWorklogId()
            fixture.logic.createWorklog(tempId, issueId, jiraTime(new Date()), 60 * (round + 1),
                                        "Round " + round + " by " + users[round])
            retryAndRefresh()
        }
        fixture.server.stopChaos()
        for (var last = 0; last < 2; ++last) {
            fixture.logic.logout()
            signInAs(last === 0 ? "alice" : "bob")
            tryVerify(function () { return unsent() === 0 }, 30000)
            settled()
        }
        for (var r = 0; r < users.length; ++r) {
            var comment = "Round " + r + " by " + users[r]
            compare(serverWorklogs(comment).length, 1, comment)
            compare(worklogsBy(comment, users[r]).length, 1, comment)
        }
    }

    // A stop whose POST is under way when the user switches sites reaches the site it was made
    // on once, whenever its answer comes; nothing of it goes to the other site.
    function test_siteSwitchWhileAStopIsUnderWay_data() {
        return [
            { tag: "answer on the other site", release: "other" },
            { tag: "answer after coming back", release: "back" },
        ]
    }

    function test_siteSwitchWhileAStopIsUnderWay(data) {
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        fixture.signInCloud(testCase)
        var tempId = startTimer()
        fixture.model.requestTimeout = 20000
        fixture.server.holdRequests("/issue/10001/worklog")
        stop(tempId, 300, "Site A stop")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.changeJiraSite(otherSite)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        if (data.release === "other")
            fixture.server.releaseHeldRequests()
        retryAndRefresh()
        retryAndRefresh()
        var sentThere = fixture.server.requests().filter(function (request) {
            return request.path.indexOf("/ex/jira/" + otherSite) === 0
                    && request.path.indexOf("/issue/10001/worklog") > 0
        })
        compare(sentThere.length, 0, "nothing of site A's stop on site B")
        fixture.logic.changeJiraSite(fixture.siteId)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        if (data.release === "back")
            fixture.server.releaseHeldRequests()
        tryVerify(function () { return unsent() === 0 }, 20000)
        settled()
        retryAndRefresh()
        settled()
        compare(createdWith("Site A stop").length, 1)
        compare(serverWorklogs("Site A stop").length, 1)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
    }

    // A stop discarded while its POST is under way, just before a sign-out, leaves nothing in
    // Jira once the account is back, whether the answer came meanwhile, later or never.
    function test_discardedStopUnderWayAtSignOut_data() {
        return [
            { tag: "answer while signed out", release: "out" },
            { tag: "answer after signing in", release: "in" },
            { tag: "answer lost", release: "lost" },
        ]
    }

    function test_discardedStopUnderWayAtSignOut(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.requestTimeout = data.release === "lost" ? 1000 : 20000
        if (data.release === "lost")
            fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        else
            fixture.server.holdRequests("/issue/10001/worklog")
        stop(tempId, 300, "Discarded stop")
        if (data.release !== "lost")
            tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.deleteWorklog("10001", tempId)
        fixture.logic.logout()
        if (data.release === "out")
            fixture.server.releaseHeldRequests()
        fixture.signInBasic(testCase)
        if (data.release === "in")
            fixture.server.releaseHeldRequests()
        fixture.model.retryInterval = 100
        tryVerify(function () { return !fixture.model.hasUnsavedWorklogs() }, 20000)
        settled()
        retryAndRefresh()
        settled()
        compare(serverWorklogs("Discarded stop").length, 0)
    }

    // A creation Jira saved after the application gave up on it (a late save) leaves one
    // worklog, wherever its copy is first seen: the look after the resend, or a later
    // synchronisation, also after a restart in between.
    function test_lateSaveLeavesOneWorklog_data() {
        return [
            { tag: "late save seen by a synchronisation", when: "afterSettling" },
            { tag: "late save after a restart", when: "afterSettling", restart: true },
            { tag: "late save after the worklog was changed", when: "afterSettling",
              edit: true },
            { tag: "settled, a restart, then the late save", when: "afterSettling",
              restartAfter: true },
            { tag: "the user deletes the worklog, then the late save", when: "afterSettling",
              deleteFirst: true },
            { tag: "the user changes, then deletes the worklog, then the late save",
              when: "afterSettling", edit: true, deleteFirst: true },
            { tag: "late save before the resend", when: "beforeResend" },
        ]
    }

    function test_lateSaveLeavesOneWorklog(data) {
        if ((data.restart || data.restartAfter) && !fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 480, "Saved late")
        pendingSpy.wait(10000)
        compare(fixture.server.lateSavesWaiting(), 1)
        if (data.restart) {
            fixture.finish(testCase)
            fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
            watch("worklogSaved", "saveWorklogFailed")
            tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        }
        var carryOut = function (request) {
            if (request.method === "POST" && request.path.indexOf("/issue/10001/worklog") > 0)
                fixture.server.carryOutLateSaves()
        }
        if (data.when === "beforeResend")
            fixture.server.requestReceived.connect(carryOut)
        fixture.model.retryInterval = 100
        fixture.model._retryPendingWrites()
        spy.wait(20000)
        if (data.when === "beforeResend")
            fixture.server.requestReceived.disconnect(carryOut)
        settled()
        if (data.restartAfter) {
            fixture.finish(testCase)
            fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
            tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
            settled()
        }
        if (data.edit) {
            var confirmed = String(spy.signalArguments[0][1].id)
            fixture.logic.updateWorklog(confirmed, "10001", fixture.server.worklog(confirmed).started,
                                        600, "Saved late")
            tryVerify(function () {
                return fixture.server.worklog(confirmed).timeSpentSeconds === 600
                        && !fixture.model.loading
            }, 10000)
        }
        if (data.deleteFirst) {
            fixture.logic.deleteWorklog("10001", String(spy.signalArguments[0][1].id))
            tryVerify(function () { return serverWorklogs("Saved late").length === 0 }, 10000)
            settled()
        }
        fixture.server.carryOutLateSaves()
        compare(createdWith("Saved late").length, 2, "the late save was made")
        retryAndRefresh()
        if (data.deleteFirst) {
            tryVerify(function () { return serverWorklogs("Saved late").length === 0 }, 20000)
            settled()
            compare(unsent(), 0)
            return
        }
        tryVerify(function () { return serverWorklogs("Saved late").length === 1 }, 20000)
        settled()
        retryAndRefresh()
        settled()
        var left = serverWorklogs("Saved late")
        compare(left.length, 1)
        compare(left[0].timeSpentSeconds, data.edit ? 600 : 480)
        var rows = 0
        for (var i = 0; i < fixture.model.worklogs.count; ++i) {
            if (fixture.model.worklogs.get(i).comment === "Saved late")
                rows += 1
        }
        compare(rows, 1, "one row")
        tryVerify(function () { return rowById(left[0].id) !== null }, 10000)
        compare(unsent(), 0)
    }

    // A synchronisation asks for the worklogs' properties: a stop whose answer was lost is
    // settled by the worklog holding its mark, without a row beside it, before any look.
    function test_synchronisationSettlesByMark() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        stop(tempId, 300, "Answer lost")
        pendingSpy.wait(10000)
        fixture.server.holdRequests("/issue/10001/worklog")
        fixture.logic.reloadWorklogs()
        spy.wait(10000)
        compare(spy.signalArguments[0][0], tempId)
        var lists = fixture.requests("POST", "/worklog/list")
        verify(lists.length > 0)
        compare(lists[lists.length - 1].query.expand, "properties")
        compare(unsent(), 0)
        var id = serverWorklogs("Answer lost")[0].id
        tryVerify(function () { return rowById(id) !== null && rowById(tempId) === null },
                  10000)
        fixture.server.releaseHeldRequests()
        settled()
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
    }

    // A worklog holding a stop's mark is that stop's whatever the profile says: while the
    // profile cannot be loaded the look still finds it, and nothing is sent again.
    function test_lookWhileTheProfileFails_data() {
        return [
            { tag: "resend", action: "resend" },
            { tag: "discard", action: "discard" },
        ]
    }

    function test_lookWhileTheProfileFails(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        stop(tempId, 300, "Profile unknown")
        pendingSpy.wait(10000)
        fixture.finish(testCase)
        fixture.server.profileFailure = 503
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
        tryVerify(function () { return fixture.model.profileProblem !== "" }, 10000)
        verify(!fixture.model.userProfile)
        if (data.action === "discard")
            fixture.logic.deleteWorklog("10001", tempId)
        else
            fixture.model._retryPendingWrites()
        tryVerify(function () { return !fixture.model.hasUnsavedWorklogs() }, 20000)
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 20000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        compare(serverWorklogs("Profile unknown").length, data.action === "discard" ? 0 : 1)
        fixture.server.profileFailure = 0
    }

    // A stored outbox record damaged inside is set aside where the entries are read; the
    // sound stop stored beside it is sent.
    function test_damagedOutboxRecordIsSetAside_data() {
        return [
            { tag: "sent null", sent: null },
            { tag: "sent [null]", sent: [null] },
            { tag: "sent a text", sent: "damaged" },
            { tag: "attempts a text", attempts: "one" },
            { tag: "no kind", kind: null },
            { tag: "outbox a number", outbox: 7 },
        ]
    }

    function test_damagedOutboxRecordIsSetAside(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        fixture.finish(testCase)
        var started = jiraTime(new Date())
        var entry = function (id, comment) {
            return { id: id, title: "Login page", description: "", imageSrc: "",
                     started: started, worktime: "09:00", timeSpent: "", timeSpentSeconds: 0,
                     tracking: false, issueId: "10001", comment: comment,
                     outbox: { kind: "save", issueId: "10001", started: started,
                               timeSpentSeconds: 360, comment: comment, attempts: 1,
                               mark: Qt.md5(comment), sent: [] } }
        }
        var damaged = entry("UNSAVED_damaged", "Damaged")
        if (data.outbox !== undefined)
            damaged.outbox = data.outbox
        if (data.hasOwnProperty("sent"))
            damaged.outbox.sent = data.sent
        if (data.attempts !== undefined)
            damaged.outbox.attempts = data.attempts
        if (data.hasOwnProperty("kind"))
            damaged.outbox.kind = data.kind
        fixture.store.setValue("unsavedWorklogs", { "UNSAVED_damaged": damaged,
                                                    "UNSAVED_sound": entry("UNSAVED_sound",
                                                                           "Sound") })
        fixture.createModel()
        shortenWaits()
        watch("worklogSaved", "saveWorklogFailed")
        spy.wait(20000)
        compare(spy.signalArguments[0][0], "UNSAVED_sound")
        settled()
        compare(serverWorklogs("Sound").length, 1)
        compare(serverWorklogs("Damaged").length, 0)
        verify(fixture.model.runningTimers["UNSAVED_damaged"] === undefined)
    }

    // A stored change or deletion that is not sound (ids that are not Jira's, an owner that is
    // not a text) is set aside with a warning and never sent; the sound one beside it is.
    function test_damagedStoredWriteIsSetAside_data() {
        return [
            { tag: "a path as worklog id", worklogId: "../../../../rest/api/2/issue/20001" },
            { tag: "a path as issue id", issueId: "10001/worklog/1/../../../../10002" },
            { tag: "an object as worklog id", worklogId: { id: "1" } },
            { tag: "a number as worklog id", worklogId: 7 },
            { tag: "a number as owner", owner: 7 },
            { tag: "filed under another worklog", key: "1" },
            { tag: "a change without values", kind: "update" },
        ]
    }

    function test_damagedStoredWriteIsSetAside(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var sound = fixture.addServerWorklog("10001", 600, 0, "Deleted soundly")
        var kept = fixture.addServerWorklog("10001", 900, 0, "Not a target")
        fixture.signInBasic(testCase)
        fixture.finish(testCase)
        var owner = "server " + fixture.server.baseUrl.toLowerCase() + "\nalice"
        var damaged = { kind: data.kind ? data.kind : "delete",
                        worklogId: data.worklogId !== undefined ? data.worklogId : kept,
                        issueId: data.issueId !== undefined ? data.issueId : "10001",
                        owner: data.owner !== undefined ? data.owner : owner }
        var writes = {}
        writes[owner + "\n" + sound] = { kind: "delete", worklogId: sound, issueId: "10001",
                                          owner: owner }
        var damagedKey = String(damaged.owner) + "\n"
                + (data.key !== undefined ? data.key : String(damaged.worklogId))
        writes[damagedKey] = damaged
        fixture.store.setValue("pendingWorklogWrites", writes)
        fixture.server.clearRequests()
        ignoreWarning("Left aside 1 entries of pendingWorklogWrites that are not worklogs")
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
        tryVerify(function () { return fixture.server.worklog(sound).id === undefined }, 10000)
        retryAndRefresh()
        settled()
        fixture.flushModelStore()
        var requests = fixture.server.requests().filter(function (request) {
            return request.method !== "GET" && request.path.indexOf("/worklog/list") < 0
        })
        compare(requests.length, 1, JSON.stringify(requests.map(function (request) {
            return request.method + " " + request.path
        })))
        compare(requests[0].path, "/rest/api/2/issue/10001/worklog/" + sound)
        compare(fixture.server.worklog(kept).id, kept)
        var stored = fixture.store.getValue("pendingWorklogWrites")
        verify(!stored || !stored.hasOwnProperty(damagedKey), "set aside")
    }

    // Thousands of changes kept for another account cost the start and each retry one pass:
    // the user's own stop goes out at once.
    function test_manyWritesOfAnotherAccount() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        fixture.finish(testCase)
        var owner = "server " + fixture.server.baseUrl.toLowerCase() + "\nbob"
        var writes = {}
        for (var i = 0; i < 20000; ++i) {
            var id = String(900000 + i)
            writes[owner + "\n" + id] = { kind: "delete", worklogId: id, issueId: "10001",
                                          owner: owner }
        }
        fixture.store.setValue("pendingWorklogWrites", writes)
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
        tryVerify(function () { return fixture.model.initialDataLoaded }, 20000)
        var tempId = startTimer()
        watch("worklogSaved", "saveWorklogFailed")
        stop(tempId, 300, "Not kept waiting")
        spy.wait(20000)
        retryAndRefresh()
        compare(fixture.requests("DELETE", "/worklog/").length, 0, "nothing sent as alice")
        fixture.flushModelStore()
        compare(Object.keys(fixture.store.getValue("pendingWorklogWrites")).length, 20000)
    }

    // A temporary id given again for a new worklog makes a new worklog, never a change of the
    // one an earlier creation under that id became.
    function test_reusedIdMakesANewWorklog_data() {
        return [
            { tag: "empty id", id: "" },
            { tag: "any text", id: "copy" },
            // Only "UNSAVED_" with 32 hexadecimal digits is one creation's own.
            { tag: "a temporary id of another form", id: "UNSAVED_1" },
        ]
    }

    function test_reusedIdMakesANewWorklog(data) {
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        watch("worklogCreated", "createWorklogFailed")
        fixture.logic.createWorklog(data.id, "10001", jiraTime(new Date()), 600, "First copy")
        spy.wait(10000)
        fixture.logic.createWorklog(data.id, "10001", jiraTime(new Date()), 900, "Second copy")
        tryVerify(function () { return spy.count === 2 }, 10000)
        settled()
        compare(spy.signalArguments[1][0], data.id)
        compare(fixture.requests("PUT", "/worklog/").length, 0)
        compare(serverWorklogs("First copy").length, 1)
        compare(serverWorklogs("First copy")[0].timeSpentSeconds, 600)
        compare(serverWorklogs("Second copy").length, 1)
        compare(failedSpy.count, 0)
    }

    // A stop sent again and again while Jira fails keeps what it sent once per value.
    function test_sentValuesAreKeptOnce() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.failNext("POST", "/issue/10001/worklog", 503, undefined, 6)
        stop(tempId, 300, "Sent often")
        tryVerify(function () {
            return fixture.requests("POST", "/issue/10001/worklog").length >= 5
        }, 20000)
        // Six failures: after five attempts the stop still waits.
        var stored = fixture.store.getValue("unsavedWorklogs")
        verify(stored && stored[tempId], "still waiting")
        compare(stored[tempId].outbox.sent.length, 1)
        spy.wait(20000)
        settled()
        compare(serverWorklogs("Sent often").length, 1)
    }

    // A look for copies Jira could not answer waits for its owner through Clear Cache, a
    // sign-out and a site switch, and removes the copy a late save made once it can look.
    function test_copyCheckIsKeptForItsOwner_data() {
        return [
            { tag: "Clear Cache", action: "clearCache" },
            { tag: "sign-out and in", action: "signOut" },
            { tag: "site switch and back", action: "switchSite", cloud: true },
        ]
    }

    function test_copyCheckIsKeptForItsOwner(data) {
        if (data.cloud) {
            fixture.server.addSite({ id: otherSite, name: "beta",
                                     url: "https://beta.example.net", avatarUrl: "" })
            fixture.signInCloud(testCase)
        } else {
            fixture.signInBasic(testCase)
        }
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 540, "Checked later")
        pendingSpy.wait(10000)
        // The look before the resend finds nothing; the look for copies after it fails.
        fixture.server.failNext("GET", "/issue/10001/worklog", 503, undefined, 1, 1)
        fixture.model._retryPendingWrites()
        spy.wait(10000)
        tryVerify(function () {
            return fixture.requests("GET", "/issue/10001/worklog").length === 2
                    && !fixture.model.loading
        }, 10000)
        fixture.server.carryOutLateSaves()
        compare(serverWorklogs("Checked later").length, 2)
        // No synchronisation ends meanwhile: the copy check alone finds the copy.
        fixture.server.holdRequests("/worklog/updated")
        if (data.action === "clearCache") {
            fixture.logic.clearCache()
        } else if (data.action === "signOut") {
            fixture.logic.logout()
            fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        } else {
            fixture.logic.changeJiraSite(otherSite)
            tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
            // A retry on the other site leaves the check for its own.
            fixture.model._retryPendingWrites()
            fixture.logic.changeJiraSite(fixture.siteId)
        }
        tryVerify(function () {
            return fixture.model.userProfile !== undefined && fixture.model.loggedIn
        }, 10000)
        fixture.model._retryPendingWrites()
        tryVerify(function () { return serverWorklogs("Checked later").length === 1 }, 20000)
        fixture.server.releaseHeldRequests()
        settled()
        compare(serverWorklogs("Checked later")[0].id, String(spy.signalArguments[0][1].id))
    }

    // An entry made while the account of a cloud sign-in is not known (a sign-in restored
    // from a store of an earlier version, the profile failing) goes to the account of that
    // sign-in once it is known: when the profile loads, also after a sign-out (which asks for
    // the profile first) and a later sign-in of that account, never as another account. When
    // the account can never be known (the profile fails at the sign-out too), the entry is
    // shown as waiting to the next sign-in of the site, never sent, and can be deleted.
    function test_entryOfAnUnknownAccount_data() {
        return [
            { tag: "profile loads later", next: ["reload"], alice: 1 },
            { tag: "sign-out, then the same account", next: ["signOut", "alice"], alice: 1 },
            { tag: "sign-out, another account, then the same", next: ["signOut", "bob",
                                                                      "signOut", "alice"],
              alice: 1 },
            { tag: "sign-out while the account cannot be known", profileFailsAtSignOut: true,
              next: ["signOut", "bob", "discard"], alice: 0 },
        ]
    }

    function test_entryOfAnUnknownAccount(data) {
        if (!fixture.keyringAvailable)
            skip("the tokens of a stored sign-in lie in the secure store")
        fixture.signInCloud(testCase)
        cacheIssue("10001")
        fixture.finish(testCase)
        fixture.store.clearValue("signedInAccount")
        fixture.store.clearValue("signInMark")
        fixture.server.profileFailure = 503
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
        tryVerify(function () { return fixture.model.profileProblem !== "" }, 10000)
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.createWorklog(tempId, "10001", jiraTime(new Date()), 600,
                                    "Unknown account")
        tryVerify(function () { return unsent() === 1 && !fixture.model.loading }, 10000)
        compare(fixture.model.unsentWorklogsOfUnknownAccount(), 1)
        if (!data.profileFailsAtSignOut)
            fixture.server.profileFailure = 0
        for (var i = 0; i < data.next.length; ++i) {
            var step = data.next[i]
            if (step === "reload") {
                fixture.logic.reloadWorklogs()
            } else if (step === "signOut") {
                fixture.logic.logout()
                tryVerify(function () { return !fixture.model.loggedIn }, 10000)
                // The profile asked for on the way out has its answer.
                tryVerify(function () { return !fixture.model.loading }, 10000)
                fixture.server.profileFailure = 0
                continue
            } else if (step === "discard") {
                tryVerify(function () { return rowById(tempId) !== null }, 10000)
                compare(fixture.model.unsentWorklogCount(), 0, "can go to no account")
                fixture.logic.deleteWorklog("10001", tempId)
                tryVerify(function () { return rowById(tempId) === null }, 10000)
                verify(fixture.model.runningTimers[tempId] === undefined)
                continue
            } else {
                fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode(step))
            }
            tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
            fixture.model.retryInterval = 100
            retryAndRefresh()
            retryAndRefresh()
            settled()
            fixture.model.retryInterval = 3600000
            compare(worklogsBy("Unknown account", "bob").length, 0, "never sent as another")
        }
        compare(worklogsBy("Unknown account", "alice").length, data.alice)
        if (data.alice === 1) {
            tryVerify(function () {
                return rowById(worklogsBy("Unknown account", "alice")[0].id) !== null
            }, 10000)
        }
        fixture.logic.logout()
        tryVerify(function () { return !fixture.model.loggedIn }, 10000)
        fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode("alice"))
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        retryAndRefresh()
        settled()
        compare(worklogsBy("Unknown account", "alice").length, data.alice, "sent once")
        compare(worklogsBy("Unknown account", "bob").length, 0)
        compare(unsent(), 0)
    }

    // A Jira Server that refuses the password (changed in Jira; a CAPTCHA after failed
    // sign-ins) refuses the sign-in, not the stop: the stop stays kept, the password is not
    // sent again, the user stays signed in and is told how to sign in again, and after signing
    // in with the new password the stop reaches Jira once.
    function test_refusedSignInKeepsTheStop_data() {
        return [
            { tag: "401", captchaAfter: 0 },
            { tag: "401, then a CAPTCHA's 403", captchaAfter: 1 },
            { tag: "401 to the profile after a restart", captchaAfter: 0, restart: true },
            { tag: "401 to the stop's first POST", captchaAfter: 0, firstPost: true },
        ]
    }

    function test_refusedSignInKeepsTheStop(data) {
        fixture.server.captchaAfter = data.captchaAfter
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        var refusals = function () {
            return fixture.server.answersWithStatus(401) + fixture.server.answersWithStatus(403)
        }
        if (data.firstPost) {
            fixture.server.setPassword("alice", "changed")
            var beforeStop = refusals()
            stop(tempId, 420, "Kept through a refusal")
            pendingSpy.wait(10000)
            compare(refusals() - beforeStop, 1)
            compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
        } else {
            fixture.server.failNext("POST", "/issue/10001/worklog", 503)
            stop(tempId, 420, "Kept through a refusal")
            pendingSpy.wait(10000)
            fixture.server.setPassword("alice", "changed")
        }
        var before = refusals()
        if (data.firstPost) {
            // Already refused: nothing more is sent with the password.
            before -= 1
        } else if (data.restart) {
            if (!fixture.keyringAvailable)
                skip("the password of a stored sign-in lies in the secure store")
            fixture.finish(testCase)
            fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
            watch("worklogSaved", "saveWorklogFailed")
            tryVerify(function () { return fixture.model.profileProblem !== "" }, 10000)
            compare(fixture.model.profileProblem, fixture.model.signInRefused)
            // The profile is asked for again every while; the refused password is not sent.
            fixture.model.retryInterval = 100
        } else {
            fixture.model._retryPendingWrites()
        }
        tryVerify(function () { return refusals() > before && !fixture.model.loading }, 10000)
        for (var i = 0; i < 4; ++i)
            retryAndRefresh()
        compare(refusals() - before, 1, "the refused password is not sent again")
        verify(fixture.model.loggedIn)
        compare(failedSpy.count, 0)
        compare(spy.count, 0)
        compare(unsent(), 1)
        verify(!fixture.model.runningTimers[tempId].tracking)
        verify(fixture.model.signInRefused.indexOf("sign in again") >= 0,
               fixture.model.signInRefused)
        if (!data.restart) {
            tryVerify(function () { return noticeSpy.count > 0 }, 10000)
            compare(noticeSpy.signalArguments[0][1], fixture.model.signInRefused)
        }
        fixture.logic.logout()
        fixture.server.clearCaptcha("alice")
        fixture.model.retryInterval = 100
        fixture.logic.login(false, fixture.server.baseUrl, "alice", "changed")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        spy.wait(20000)
        compare(spy.signalArguments[0][0], tempId)
        settled()
        compare(fixture.model.signInRefused, "")
        compare(serverWorklogs("Kept through a refusal").length, 1)
        compare(createdWith("Kept through a refusal").length, 1)
    }

    // A change queued behind a running change of the same worklog waits for its site: after
    // a switch to another cloud site none of it goes there, and it reaches its own site once
    // the user is back.
    function test_queuedChangeWaitsForItsSite() {
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        var id = fixture.addServerWorklog("10001", 600, 0, "On site A")
        fixture.signInCloud(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var started = fixture.server.worklog(id).started
        fixture.model.requestTimeout = 20000
        fixture.server.holdRequests("/worklog/" + id)
        fixture.logic.updateWorklog(id, "10001", started, 900, "First change")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.updateWorklog(id, "10001", started, 1200, "Queued change")
        fixture.logic.changeJiraSite(otherSite)
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        retryAndRefresh()
        retryAndRefresh()
        compare(requestsToSite("PUT", otherSite).length, 0, "nothing sent to site B")
        fixture.logic.changeJiraSite(fixture.siteId)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () {
            return fixture.server.worklog(id).comment === "Queued change"
        }, 20000)
        settled()
        compare(requestsToSite("PUT", otherSite).length, 0)
        compare(fixture.server.worklog(id).timeSpentSeconds, 1200)
    }

    // A change under way at a sign-out that Jira never carried out (its held request is
    // answered 503 after the sign-out) is kept and sent after signing in again.
    function test_changeUnderWayAtSignOutNotCarriedOut() {
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInBasic(testCase)
        tryVerify(function () { return rowById(id) !== null }, 10000)
        var started = fixture.server.worklog(id).started
        fixture.model.requestTimeout = 20000
        fixture.server.holdRequests("/worklog/" + id)
        fixture.logic.updateWorklog(id, "10001", started, 1500, "Not carried out")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.logout()
        fixture.server.failNext("PUT", "/worklog/" + id, 503)
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.server.worklog(id).comment, "Before")
        fixture.signInBasic(testCase)
        fixture.model.requestTimeout = 1000
        tryVerify(function () {
            return fixture.server.worklog(id).comment === "Not carried out"
        }, 20000)
        settled()
        compare(fixture.server.worklog(id).timeSpentSeconds, 1500)
    }

    // A copy a late save made that a synchronisation brings while its creation is still
    // being looked for (and that no later synchronisation lists again) goes once the look
    // settles the creation.
    function test_lateCopySynchronisedWhileTheLookRuns() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 660, "Copied while looking")
        pendingSpy.wait(10000)
        fixture.server.dropNext("POST", "/issue/10001/worklog", true)
        fixture.model._retryPendingWrites()
        tryVerify(function () {
            return fixture.requests("POST", "/issue/10001/worklog").length === 2
                    && !fixture.model.loading
        }, 10000)
        compare(unsent(), 1)
        fixture.server.holdAnswers("/issue/10001/worklog")
        fixture.model._retryPendingWrites()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.server.carryOutLateSaves()
        compare(serverWorklogs("Copied while looking").length, 2)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.reloadingWorklogs }, 10000)
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        tryVerify(function () { return serverWorklogs("Copied while looking").length === 1 },
                  10000)
        settled()
        retryAndRefresh()
        settled()
        compare(serverWorklogs("Copied while looking").length, 1)
        compare(serverWorklogs("Copied while looking")[0].id,
                String(spy.signalArguments[0][1].id))
    }

    // A late copy of a creation made on one cloud site is removed only on that site: a
    // synchronisation of another site writes nothing of it.
    function test_lateCopyIsRemovedOnItsOwnSite() {
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        fixture.signInCloud(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 720, "Site A late")
        pendingSpy.wait(10000)
        fixture.model._retryPendingWrites()
        spy.wait(10000)
        settled()
        fixture.logic.changeJiraSite(otherSite)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        fixture.server.carryOutLateSaves()
        retryAndRefresh()
        settled()
        compare(requestsToSite("DELETE", otherSite).length, 0, "nothing written on site B")
        fixture.logic.changeJiraSite(fixture.siteId)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () { return serverWorklogs("Site A late").length === 1 }, 20000)
        settled()
        compare(serverWorklogs("Site A late")[0].id, String(spy.signalArguments[0][1].id))
        compare(requestsToSite("DELETE", otherSite).length, 0)
    }

    // A change the user makes of a late copy while it is being removed (a page still shows
    // it) goes to the worklog of its creation that stays.
    function test_changeOfARemovedCopy() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 480, "Copy changed")
        pendingSpy.wait(10000)
        fixture.model._retryPendingWrites()
        spy.wait(10000)
        settled()
        var stays = String(spy.signalArguments[0][1].id)
        fixture.server.carryOutLateSaves()
        var copy = serverWorklogs("Copy changed").filter(function (worklog) {
            return worklog.id !== stays
        })[0].id
        fixture.server.holdRequests("/worklog/" + copy)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        watch("worklogUpdated", "updateWorklogFailed")
        fixture.logic.updateWorklog(copy, "10001", fixture.server.worklog(copy).started, 900,
                                    "Copy changed")
        fixture.server.releaseHeldRequests()
        spy.wait(10000)
        settled()
        compare(failedSpy.count, 0)
        var left = serverWorklogs("Copy changed")
        compare(left.length, 1)
        compare(left[0].id, stays)
        compare(left[0].timeSpentSeconds, 900)
    }

    // Jira refusing the deletion of a late copy (a permission of the issue's project) leaves
    // the worklog twice, in Jira and in the rows: the user is told so, once, with both ids,
    // and a change of the copy then stays with it.
    function test_refusedCopyRemovalIsTold() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 480, "Copy refused")
        pendingSpy.wait(10000)
        fixture.model._retryPendingWrites()
        spy.wait(10000)
        settled()
        var stays = String(spy.signalArguments[0][1].id)
        fixture.server.carryOutLateSaves()
        var copy = serverWorklogs("Copy refused").filter(function (worklog) {
            return worklog.id !== stays
        })[0].id
        fixture.server.forbidWorklogs("10001")
        noticeSpy.clear()
        retryAndRefresh()
        settled()
        tryVerify(function () { return noticeSpy.count === 1 }, 10000)
        compare(fixture.requests("DELETE", "/worklog/" + copy).length, 1)
        var message = noticeSpy.signalArguments[0][1]
        verify(message.indexOf(copy) >= 0 && message.indexOf(stays) >= 0, message)
        compare(serverWorklogs("Copy refused").length, 2)
        tryVerify(function () { return rowById(copy) !== null }, 10000)
        verify(rowById(stays) !== null)
        retryAndRefresh()
        settled()
        compare(noticeSpy.count, 1, "told once")

        fixture.server.forbidWorklogs("10001", false)
        watch("worklogUpdated", "updateWorklogFailed")
        fixture.logic.updateWorklog(copy, "10001", fixture.server.worklog(copy).started, 900,
                                    "Copy refused")
        spy.wait(10000)
        compare(fixture.server.worklog(copy).timeSpentSeconds, 900)
        compare(fixture.server.worklog(stays).timeSpentSeconds, 480)
    }

    // The mark of a stopped timer on its way to Jira.
    function markOf(tempId) {
        return fixture.model.runningTimers[tempId].outbox.mark
    }

    // The properties by which a worklog holds a creation's mark.
    function marked(mark) {
        return [{ key: "zolu-attempt", value: { mark: mark } }]
    }

    // A worklog holding a creation's mark on another issue (moved or copied there by a tool
    // that keeps its properties) is no copy of it: a synchronisation leaves it, in Jira and in
    // the rows, as a look at the creation's issue would never see it.
    function test_markedWorklogOnAnotherIssueStays() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch("worklogSaved", "saveWorklogFailed")
        stop(tempId, 300, "Marked")
        var mark = markOf(tempId)
        spy.wait(10000)
        settled()
        var created = String(spy.signalArguments[0][1].id)
        var elsewhere = fixture.server.addWorklog({
            issueId: "10002", author: "alice", timeSpentSeconds: 300, comment: "Marked",
            started: fixture.server.worklog(created).started, properties: marked(mark) })
        retryAndRefresh()
        settled()
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(fixture.server.worklog(elsewhere).id, elsewhere)
        compare(fixture.server.worklog(created).id, created)
        tryVerify(function () { return rowById(elsewhere) !== null }, 10000)
        verify(rowById(created) !== null)
    }

    // When a look finds an older worklog of a stop than the one its answer named (the first
    // attempt saved late, just before the resend), the older one stays, and the stored mark
    // names it: deleting it after Clear Cache, before the synchronisation brought it back,
    // deletes a later copy too.
    function test_olderCopyStaysAndTheMarkNamesIt() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 480, "Older stays")
        var mark = markOf(tempId)
        pendingSpy.wait(10000)
        var carryOut = function (request) {
            if (request.method === "POST" && request.path.indexOf("/issue/10001/worklog") > 0)
                fixture.server.carryOutLateSaves()
        }
        fixture.server.requestReceived.connect(carryOut)
        fixture.model._retryPendingWrites()
        spy.wait(20000)
        fixture.server.requestReceived.disconnect(carryOut)
        settled()
        tryVerify(function () { return serverWorklogs("Older stays").length === 1 }, 20000)
        settled()
        var stays = serverWorklogs("Older stays")[0]
        verify(stays.id !== String(spy.signalArguments[0][1].id), "the older one stays")
        fixture.flushModelStore()
        compare(fixture.store.getValue("settledMarks")[mark].worklogId, stays.id)

        fixture.server.holdRequests("/worklog/updated")
        fixture.logic.clearCache()
        fixture.logic.deleteWorklog("10001", stays.id)
        tryVerify(function () { return fixture.server.worklog(stays.id).id === undefined },
                  10000)
        fixture.server.releaseHeldRequests()
        settled()
        fixture.server.addWorklog({ issueId: "10001", author: "alice", timeSpentSeconds: 480,
                                    comment: "Older stays", started: stays.started,
                                    properties: marked(mark) })
        retryAndRefresh()
        tryVerify(function () { return serverWorklogs("Older stays").length === 0 }, 20000)
        settled()
    }

    // Settled marks live fourteen days: one older is dropped with the next settle, a younger
    // one and a recent one stay with it.
    function test_settledMarksLiveFourteenDays() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        cacheIssue("10001")
        fixture.finish(testCase)
        var owner = "server " + fixture.server.baseUrl.toLowerCase() + "\nalice"
        var day = 24 * 3600 * 1000
        fixture.store.setValue("settledMarks", {
            "fifteen": { owner: owner, at: Date.now() - 15 * day, issueId: "10001",
                         worklogId: "1" },
            "thirteen": { owner: owner, at: Date.now() - 13 * day, issueId: "10001",
                          worklogId: "2" },
            "recent": { owner: owner, at: Date.now() - 60000, issueId: "10001",
                        worklogId: "3" } })
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        var tempId = startTimer()
        watch("worklogSaved", "saveWorklogFailed")
        stop(tempId, 300, "Prunes")
        var mark = markOf(tempId)
        spy.wait(10000)
        settled()
        fixture.flushModelStore()
        var marks = fixture.store.getValue("settledMarks")
        var created = String(spy.signalArguments[0][1].id)
        compare(Object.keys(marks).sort(), ["recent", "thirteen", mark].sort())
        compare(marks[mark].worklogId, created)
        compare(marks[mark].issueId, "10001")
    }

    // Whether a request of the data model timed out but may still run.
    function lingering() {
        var parts = fixture.model.data
        for (var i = 0; i < parts.length; ++i) {
            if (typeof parts[i].hasLingeringRequests === "function")
                return parts[i].hasLingeringRequests()
        }
        return false
    }

    // A stop that waits behind an earlier request to its issue reaches Jira once when the
    // application ends just as that request ends: nothing of the ended run goes out after the
    // next run read what had gone out.
    function test_stopWaitingAtARestartIsSentOnce() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        fixture.model.requestTimeout = 500
        fixture.model.retryInterval = 50
        var first = startTimer()
        var second = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(second, "10001")
        fixture.server.holdRequests("/issue/10001/worklog")
        stop(first, 300, "Held first")
        tryVerify(function () {
            return fixture.server.heldCount() === 1 && !fixture.model.loading
        }, 10000)
        // The second stop is tried again and again while the first request may still run.
        stop(second, 420, "Waiting behind")
        compare(fixture.server.heldCount(), 1, "the second stop waits")
        verify(lingering())
        // The first request ends as the application ends.
        fixture.server.releaseHeldRequests()
        fixture.endModel(testCase)
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 100 })
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        retryAndRefresh()
        settled()
        retryAndRefresh()
        settled()
        compare(createdWith("Waiting behind").length, 1, "created once")
        compare(serverWorklogs("Waiting behind").length, 1)
        compare(serverWorklogs("Held first").length, 1)
        compare(unsent(), 0)
    }

    // The user deletes a stop's worklog after Clear Cache while the rows still show it and
    // before the synchronisation brought it again: a copy Jira saves late afterwards goes too,
    // also when the stop was confirmed before a restart.
    function test_deleteAfterClearCacheThenLateSave_data() {
        return [ { tag: "in the same run", restart: false },
                 { tag: "after a restart", restart: true } ]
    }

    function test_deleteAfterClearCacheThenLateSave(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        fixture.model.retryInterval = 3600000
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 480, "Deleted after Clear Cache")
        pendingSpy.wait(10000)
        fixture.model._retryPendingWrites()
        spy.wait(10000)
        settled()
        var confirmed = String(spy.signalArguments[0][1].id)
        if (data.restart) {
            fixture.finish(testCase)
            fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
            tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        }
        fixture.server.holdRequests("/worklog/updated")
        fixture.logic.clearCache()
        fixture.logic.deleteWorklog("10001", confirmed)
        tryVerify(function () { return fixture.server.worklog(confirmed).id === undefined },
                  10000)
        fixture.server.releaseHeldRequests()
        fixture.server.carryOutLateSaves()
        compare(createdWith("Deleted after Clear Cache").length, 2, "the late save was made")
        retryAndRefresh()
        tryVerify(function () {
            return serverWorklogs("Deleted after Clear Cache").length === 0
        }, 20000)
        settled()
        compare(unsent(), 0)
    }

    // The write a test has Jira refuse, and how many of its requests Jira received.
    function watchWrite(kind) {
        if (kind === "stop")
            watch("worklogSaved", "saveWorklogFailed")
        else if (kind === "update")
            watch("worklogUpdated", "updateWorklogFailed")
        else
            watch("worklogDeleted", "deleteWorklogFailed")
    }

    function makeWrite(kind, worklogId, tempId) {
        if (kind === "stop")
            stop(tempId, 600, "Against a permission")
        else if (kind === "update")
            fixture.logic.updateWorklog(worklogId, "10001",
                                        fixture.server.worklog(worklogId).started, 1200,
                                        "Changed against a permission")
        else
            fixture.logic.deleteWorklog("10001", worklogId)
    }

    function requestsOfWrite(kind, worklogId) {
        if (kind === "stop")
            return fixture.requests("POST", "/issue/10001/worklog").length
        return fixture.requests(kind === "update" ? "PUT" : "DELETE",
                                "/worklog/" + worklogId).length
    }

    function writeKinds() {
        return [
            { tag: "stop", kind: "stop" },
            { tag: "change", kind: "update" },
            { tag: "deletion", kind: "delete" },
        ]
    }

    // A change or deletion made just after Jira ended the sign-in (a page still showed the
    // worklog) has no account to wait for: it is refused and told at once, nothing of it is
    // stored, and the next sign-in sends nothing.
    function test_writeWhileSignedOutIsRefused_data() {
        return writeKinds().filter(function (row) { return row.kind !== "stop" })
    }

    function test_writeWhileSignedOutIsRefused(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Signed out")
        fixture.signInBasic(testCase)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        var started = fixture.server.worklog(id).started
        fixture.logic.logout()
        verify(!fixture.model.loggedIn)
        watchWrite(data.kind)
        if (data.kind === "update")
            fixture.logic.updateWorklog(id, "10001", started, 1200, "Changed signed out")
        else
            fixture.logic.deleteWorklog("10001", id)
        compare(failedSpy.count, 1, "told at once")
        var err = failedSpy.signalArguments[0][data.kind === "update" ? 2 : 1]
        verify(String(err.message).indexOf("not signed in") >= 0, String(err))
        fixture.flushModelStore()
        var stored = fixture.store.getValue("pendingWorklogWrites")
        compare(stored ? Object.keys(stored).length : 0, 0, "nothing kept")
        fixture.signInBasic(testCase)
        retryAndRefresh()
        settled()
        compare(requestsOfWrite(data.kind, id), 0)
        compare(fixture.server.worklog(id).comment, "Signed out")
        compare(failedSpy.count, 1, "told once")
    }

    // On a Jira Server a 403 that its authentication does not mark as its own (a permission
    // of the issue's project, with Jira's error body) refuses that write alone: it is told
    // once, a stop runs on as a timer, the session goes on (pulls, issue loads), and the write
    // is not sent again, also not after signing in again. (A CAPTCHA's 403, marked by its
    // header, refuses the sign-in: test_refusedSignInKeepsTheStop.)
    function test_permissionRefusesTheWriteAlone_data() {
        return writeKinds()
    }

    function test_permissionRefusesTheWriteAlone(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Under a permission")
        fixture.signInBasic(testCase)
        var tempId = data.kind === "stop" ? startTimer() : ""
        tryVerify(function () { return !fixture.model.loading }, 10000)
        watchWrite(data.kind)
        fixture.server.forbidWorklogs("10001")
        makeWrite(data.kind, id, tempId)
        failedSpy.wait(10000)
        var response = failedSpy.signalArguments[0][data.kind === "update" ? 1 : 0]
        verify(response.errorMessages[0].indexOf("permission") >= 0,
               JSON.stringify(response))
        compare(fixture.model.signInRefused, "")
        verify(fixture.model.loggedIn)
        var pulls = fixture.requests("GET", "/worklog/updated").length
        retryAndRefresh()
        verify(fixture.requests("GET", "/worklog/updated").length > pulls, "pulls go on")
        verify(!fixture.model.hasIssue("10002"))
        cacheIssue("10002")
        retryAndRefresh()
        settled()
        compare(requestsOfWrite(data.kind, id), 1, "sent once")
        compare(pendingSpy.count, 0)
        if (data.kind === "stop") {
            verify(fixture.model.runningTimers[tempId].tracking, "the timer runs on")
            compare(fixture.model.runningTimers[tempId].comment, "Against a permission")
            compare(unsent(), 0)
        } else {
            compare(fixture.server.worklog(id).comment, "Under a permission")
        }
        fixture.logic.logout()
        fixture.signInBasic(testCase)
        retryAndRefresh()
        settled()
        compare(requestsOfWrite(data.kind, id), 1, "not sent again at the next sign-in")
        compare(failedSpy.count, 1, "told once")
        compare(spy.count, 0)
        compare(fixture.model.signInRefused, "")
    }

    // On Jira Cloud a write answered 403 signs the user out and is sent again at the next
    // sign-in; a second 403 is that write's refusal, told once, and signs out no more.
    function test_cloudWriteSignsOutOnce_data() {
        return writeKinds()
    }

    function test_cloudWriteSignsOutOnce(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Under a permission")
        fixture.signInCloud(testCase)
        var tempId = data.kind === "stop" ? startTimer() : ""
        tryVerify(function () { return !fixture.model.loading }, 10000)
        watchWrite(data.kind)
        fixture.server.forbidWorklogs("10001")
        makeWrite(data.kind, id, tempId)
        tryVerify(function () { return !fixture.model.loggedIn }, 10000,
                  "the first 403 signs out")
        verify(fixture.model.signOutMessage !== "")
        compare(failedSpy.count, 0)
        fixture.signInCloud(testCase)
        failedSpy.wait(20000)
        settled()
        verify(fixture.model.loggedIn, "no second sign-out")
        compare(requestsOfWrite(data.kind, id), 2)
        retryAndRefresh()
        settled()
        verify(fixture.model.loggedIn)
        compare(requestsOfWrite(data.kind, id), 2, "not sent again")
        compare(failedSpy.count, 1, "told once")
        compare(spy.count, 0)
        if (data.kind === "stop") {
            verify(fixture.model.runningTimers[tempId].tracking, "the timer runs on")
            compare(unsent(), 0)
        } else {
            compare(fixture.server.worklog(id).comment, "Under a permission")
        }
    }

    // A deletion of a stop's worklog Jira refused leaves the worklog where it is: the user
    // was told, and no later synchronisation deletes it, also after the user changed it to
    // keep it.
    function test_refusedDeletionIsNotCarriedOutLater_data() {
        return [
            { tag: "refused (400)", status: 400 },
            { tag: "refused by a permission", permission: true },
            { tag: "refused, then changed", status: 400, edit: true },
        ]
    }

    function test_refusedDeletionIsNotCarriedOutLater(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch("worklogSaved", "deleteWorklogFailed")
        stop(tempId, 480, "Deletion refused")
        spy.wait(10000)
        settled()
        var id = String(spy.signalArguments[0][1].id)
        if (data.permission)
            fixture.server.forbidWorklogs("10001")
        else
            fixture.server.failNext("DELETE", "/worklog/" + id, data.status)
        fixture.logic.deleteWorklog("10001", id)
        failedSpy.wait(10000)
        fixture.server.forbidWorklogs("10001", false)
        settled()
        if (data.edit) {
            fixture.logic.updateWorklog(id, "10001", fixture.server.worklog(id).started, 540,
                                        "Deletion refused, kept")
            tryVerify(function () {
                return fixture.server.worklog(id).timeSpentSeconds === 540
            }, 10000)
        }
        retryAndRefresh()
        settled()
        retryAndRefresh()
        settled()
        compare(fixture.server.worklog(id).id, id, "still in Jira")
        compare(fixture.requests("DELETE", "/worklog/" + id).length, 1)
        compare(failedSpy.count, 1)
        tryVerify(function () { return rowById(id) !== null }, 10000)
    }

    // A sign-out Jira forced (a write Jira Cloud answered 403, a refresh token it no longer
    // takes) takes none of the user's timers along: one running on another issue, and a stop
    // Jira refused that runs on as a timer, run on from their start when the account signs in
    // again.
    function test_timerOutlivesAForcedSignOut_data() {
        return [
            { tag: "a change answered 403", cause: "update" },
            { tag: "a deletion answered 403", cause: "delete" },
            { tag: "a refresh token Jira no longer takes", cause: "token" },
            { tag: "a refused stop running on as a timer", cause: "update", refusedStop: true },
        ]
    }

    function test_timerOutlivesAForcedSignOut(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Under a permission")
        fixture.signInCloud(testCase)
        cacheIssue("10002")
        var timer = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(timer, "10002")
        var started = fixture.model.runningTimers[timer].started
        watch("worklogSaved", "saveWorklogFailed")
        var refused = ""
        if (data.refusedStop) {
            refused = startTimer()
            fixture.server.forbidWorklogs("10001")
            stop(refused, 600, "Refused stop")
            tryVerify(function () { return !fixture.model.loggedIn }, 10000)
            fixture.signInCloud(testCase)
            failedSpy.wait(20000)
            settled()
            verify(fixture.model.runningTimers[refused].tracking, "the refused stop runs on")
        }
        tryVerify(function () { return !fixture.model.loading }, 10000)
        if (data.cause === "token") {
            fixture.server.expireAccessTokens()
            fixture.server.revokeRefreshTokens()
            fixture.logic.reloadWorklogs()
        } else {
            fixture.server.forbidWorklogs("10001")
            makeWrite(data.cause, id, "")
        }
        tryVerify(function () { return !fixture.model.loggedIn }, 10000, "Jira ended the sign-in")
        verify(fixture.model.signOutMessage !== "")
        fixture.signInCloud(testCase)
        tryVerify(function () { return rowById(timer) !== null }, 10000, "the timer is shown")
        var kept = fixture.model.runningTimers[timer]
        verify(kept.tracking, "the timer runs on")
        compare(kept.started, started, "from its start")
        compare(kept.issueId, "10002")
        if (data.refusedStop) {
            tryVerify(function () { return rowById(refused) !== null }, 10000)
            verify(fixture.model.runningTimers[refused].tracking)
            compare(fixture.model.runningTimers[refused].comment, "Refused stop")
        }
        compare(noticeSpy.count, 0)
        settled()
        compare(fixture.requests("POST", "/issue/10002/worklog").length, 0)
    }

    // The store refuses to put the timers aside at a sign-out Jira forced (a full disk, say):
    // the user is told which timers go, before the sign-in page shows.
    function test_timerThatCannotBeKeptIsTold() {
        fixture.signInCloud(testCase)
        cacheIssue("10002")
        var timer = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(timer, "10002")
        var id = fixture.addServerWorklog("10001", 600, 0, "Under a permission")
        fixture.logic.reloadWorklogs()
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs && !fixture.model.loading
        }, 10000)
        watch("worklogUpdated", "updateWorklogFailed")
        var toldWhileSignedIn = false
        var noteTold = function () { toldWhileSignedIn = fixture.model.loggedIn }
        fixture.model.worklogNotice.connect(noteTold)
        var database = LocalStorage.openDatabaseSync(system.getConfigValue("identifier") + "-",
                                                     "1.0", "StorageDatabase", 100000)
        database.transaction(function (tx) {
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_kept BEFORE INSERT ON settings "
                          + "WHEN NEW.setting = 'keptWorklogs' BEGIN "
                          + "SELECT RAISE(ABORT, 'refused by the test'); END")
        })
        fixture.server.forbidWorklogs("10001")
        makeWrite("update", id, "")
        tryVerify(function () { return !fixture.model.loggedIn }, 10000, "Jira ended the sign-in")
        database.transaction(function (tx) { tx.executeSql("DROP TRIGGER refuse_kept") })
        fixture.model.worklogNotice.disconnect(noteTold)
        compare(noticeSpy.count, 1)
        verify(toldWhileSignedIn, "told before it goes")
        var message = noticeSpy.signalArguments[0][1]
        verify(message.indexOf("PRJ-2") >= 0, message)
        verify(message.indexOf("not logged") >= 0, message)
    }

    // The 403 that signed the user out is stored with the write: after a restart, the write
    // sent again at the next sign-in and answered 403 again is that write's refusal, told
    // once, and signs out no more. A stop is not told as unconfirmed meanwhile: Jira answered.
    function test_cloudRefusalIsCountedAcrossARestart_data() {
        return writeKinds()
    }

    function test_cloudRefusalIsCountedAcrossARestart(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Under a permission")
        fixture.signInCloud(testCase)
        var tempId = data.kind === "stop" ? startTimer() : ""
        tryVerify(function () { return !fixture.model.loading }, 10000)
        watchWrite(data.kind)
        fixture.server.forbidWorklogs("10001")
        makeWrite(data.kind, id, tempId)
        tryVerify(function () { return !fixture.model.loggedIn }, 10000,
                  "the first 403 signs out")
        compare(pendingSpy.count, 0, "not told as unconfirmed")
        compare(failedSpy.count, 0)
        fixture.finish(testCase)
        fixture.createModel()
        shortenWaits()
        watchWrite(data.kind)
        fixture.signInCloud(testCase)
        failedSpy.wait(20000)
        settled()
        verify(fixture.model.loggedIn, "no second sign-out")
        compare(requestsOfWrite(data.kind, id), 2)
        retryAndRefresh()
        settled()
        verify(fixture.model.loggedIn)
        compare(requestsOfWrite(data.kind, id), 2, "not sent again")
        compare(failedSpy.count, 1, "told once")
        compare(pendingSpy.count, 0)
        compare(spy.count, 0)
        if (data.kind === "stop")
            verify(fixture.model.runningTimers[tempId].tracking, "the timer runs on")
        else
            compare(fixture.server.worklog(id).comment, "Under a permission")
    }

    // The user's sign-out happens at once, also while the cloud account is not known and Jira
    // does not answer: what was made before the account was known goes to that account once
    // Jira names it (an answer that comes after the sign-out), and is never sent otherwise.
    function test_signOutWhileTheAccountIsUnknown_data() {
        return [
            { tag: "an entered worklog; Jira answers after the sign-out", kind: "create",
              answers: true },
            { tag: "a change; Jira answers after the sign-out", kind: "update", answers: true },
            { tag: "a change; Jira never answers", kind: "update", answers: false },
        ]
    }

    function test_signOutWhileTheAccountIsUnknown(data) {
        if (!fixture.keyringAvailable)
            skip("the tokens of a stored sign-in lie in the secure store")
        var id = fixture.addServerWorklog("10001", 600, 0, "Before")
        fixture.signInCloud(testCase)
        cacheIssue("10001")
        fixture.finish(testCase)
        fixture.store.clearValue("signedInAccount")
        fixture.store.clearValue("signInMark")
        fixture.server.profileFailure = 503
        fixture.createModel(null, { requestTimeout: 1000, retryInterval: 3600000 })
        tryVerify(function () { return fixture.model.profileProblem !== "" }, 10000)
        var comment = "Made before the account was known"
        if (data.kind === "create") {
            fixture.server.failNext("POST", "/issue/10001/worklog", 503)
            fixture.logic.createWorklog(fixture.logic.createTempWorklogId(), "10001",
                                        jiraTime(new Date()), 600, comment)
        } else {
            fixture.server.failNext("PUT", "/worklog/" + id, 503)
            fixture.logic.updateWorklog(id, "10001", fixture.server.worklog(id).started, 1200,
                                        comment)
        }
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.server.profileFailure = 0
        fixture.server.holdRequests("/myself")
        fixture.logic.logout()
        verify(!fixture.model.loggedIn, "signed out at once")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000,
                  "the profile is asked for on the way out")
        if (data.answers) {
            fixture.server.releaseHeldRequests()
            tryVerify(function () { return !fixture.model.loading }, 10000)
        } else {
            tryVerify(function () { return !fixture.model.loading }, 10000, "it times out")
            fixture.server.releaseHeldRequests()
        }
        watch("worklogUpdated", "updateWorklogFailed")
        fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode("alice"))
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        fixture.model.retryInterval = 100
        retryAndRefresh()
        retryAndRefresh()
        settled()
        var sent = data.kind === "create" ? worklogsBy(comment, "alice").length
                                          : fixture.requests("PUT", "/worklog/" + id).length - 1
        compare(sent, data.answers ? 1 : 0)
        if (data.kind === "update") {
            compare(fixture.server.worklog(id).comment, data.answers ? comment : "Before")
            compare(failedSpy.count, data.answers ? 0 : 1, "what can go nowhere is told")
        }
    }

    // A change or deletion whose ids are not Jira's (a damaged page or record: a path in
    // place of an id) is not sent anywhere, and is told as not made.
    function test_writeWithoutJiraIdsIsNotSent_data() {
        return [
            { tag: "a change, a path as the worklog id", kind: "update",
              worklogId: "10100/../../../../myself", issueId: "10001" },
            { tag: "a change, a path as the issue id", kind: "update",
              issueId: "10001/worklog/10100?x=" },
            { tag: "a deletion, a path as the worklog id", kind: "delete",
              worklogId: "10100/../../../../myself", issueId: "10001" },
        ]
    }

    function test_writeWithoutJiraIdsIsNotSent(data) {
        var id = fixture.addServerWorklog("10001", 600, 0, "Addressed by a path")
        fixture.signInBasic(testCase)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        var worklogId = data.worklogId !== undefined ? data.worklogId : id
        watchWrite(data.kind)
        var writesBefore = fixture.requests("PUT", "").length
                + fixture.requests("DELETE", "").length
        if (data.kind === "update")
            fixture.logic.updateWorklog(worklogId, data.issueId,
                                        fixture.server.worklog(id).started, 60, "Path")
        else
            fixture.logic.deleteWorklog(data.issueId, worklogId)
        failedSpy.wait(10000)
        settled()
        compare(fixture.requests("PUT", "").length + fixture.requests("DELETE", "").length,
                writesBefore, "nothing sent")
        compare(failedSpy.count, 1)
        compare(spy.count, 0)
        compare(fixture.server.worklog(id).comment, "Addressed by a path")
    }

    // A deletion Jira refused leaves the worklog the user kept, and the creation's copies are
    // removed again as before: a copy Jira saves late afterwards goes, one worklog stays.
    function test_lateCopyAfterARefusedDeletionGoes() {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch("worklogSaved", "deleteWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 480, "Copy after a refusal")
        spy.wait(10000)
        settled()
        var id = String(spy.signalArguments[0][1].id)
        compare(serverWorklogs("Copy after a refusal").length, 1)
        fixture.server.failNext("DELETE", "/worklog/" + id, 400)
        fixture.logic.deleteWorklog("10001", id)
        failedSpy.wait(10000)
        settled()
        compare(fixture.server.carryOutLateSaves(), 1)
        compare(serverWorklogs("Copy after a refusal").length, 2)
        retryAndRefresh()
        settled()
        retryAndRefresh()
        settled()
        compare(serverWorklogs("Copy after a refusal").length, 1, "the late copy goes")
        compare(fixture.server.worklog(id).id, id, "the worklog the user kept stays")
        compare(failedSpy.count, 1)
    }

    // A look after a stop settled finds an older worklog of it (an earlier attempt Jira saved
    // late), which stays instead of the one the stop settled with. The user changed or deleted
    // that one meanwhile: the worklog that stays holds the user's change, not the stop's
    // values; after a deletion none stays.
    function test_changeOfTheSettledWorklogGoesToTheOneThatStays_data() {
        return [
            { tag: "a change", deletion: false },
            { tag: "a deletion", deletion: true },
        ]
    }

    function test_changeOfTheSettledWorklogGoesToTheOneThatStays(data) {
        fixture.signInBasic(testCase)
        var tempId = startTimer()
        watch("worklogSaved", "saveWorklogFailed")
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        stop(tempId, 600, "Stopped")
        pendingSpy.wait(10000)
        // The look before the second attempt, the second attempt, the look for copies after it
        // and the user's change: each waits until it is let through.
        fixture.server.holdRequests("/issue/10001/worklog")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000, "the look")
        fixture.server.releaseNewestHeldRequest()
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000, "the resend")
        compare(fixture.server.carryOutLateSaves(), 1)
        fixture.server.releaseNewestHeldRequest()
        spy.wait(10000)
        var settledId = String(spy.signalArguments[0][1].id)
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000,
                  "the look for copies")
        if (data.deletion) {
            fixture.logic.deleteWorklog("10001", settledId)
        } else {
            fixture.logic.updateWorklog(settledId, "10001",
                                        fixture.server.worklog(settledId).started, 1500,
                                        "Changed by the user")
        }
        tryVerify(function () { return fixture.server.heldCount() === 2 }, 10000, "the write")
        fixture.server.releaseNewestHeldRequest()
        tryVerify(function () {
            var worklog = fixture.server.worklog(settledId)
            return data.deletion ? worklog.id === undefined
                                 : worklog.comment === "Changed by the user"
        }, 10000)
        fixture.server.releaseHeldRequests()
        settled()
        retryAndRefresh()
        settled()
        var left = serverWorklogs().filter(function (worklog) {
            return worklog.comment !== undefined && worklog.issueId === "10001"
        })
        if (data.deletion) {
            compare(left.length, 0, "every worklog of the stop is gone: " + JSON.stringify(left))
            return
        }
        compare(left.length, 1, JSON.stringify(left))
        verify(left[0].id !== settledId, "the older worklog stays")
        compare(left[0].comment, "Changed by the user")
        compare(left[0].timeSpentSeconds, 1500)
    }

    // A refresh asked for just after a sign-out Jira Cloud forced (a write's 403) does not
    // stay under way: after the next sign-in refreshes reach Jira again.
    function test_refreshWhileSignedOutDoesNotHang() {
        fixture.signInCloud(testCase)
        fixture.logic.logout()
        verify(!fixture.model.loggedIn)
        fixture.logic.reloadWorklogs()
        verify(!fixture.model.reloadingWorklogs)
        fixture.signInCloud(testCase)
        var pulls = fixture.requests("GET", "/worklog/updated").length
        fixture.logic.reloadWorklogs()
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs
                    && fixture.requests("GET", "/worklog/updated").length > pulls
        }, 10000)
    }
}
