import QtQuick
import QtTest
import Sarvo 4.0

// Jira Cloud's access token expiring under requests that are already under way: one refresh
// for all of them, every refused request sent again with the new token, and a bounded number
// of refreshes when even a fresh token is refused.
TestCase {
    id: testCase
    name: "TokenRefresh"

    JiraFixture { id: fixture }

    SignalSpy { id: loadedSpy; signalName: "issueLoaded" }

    // The refresh token in the secure store each time a request reaches the fake.
    property var storedRefreshTokens: []

    Connections {
        target: fixture.server
        enabled: false
        id: storeWatch
        function onRequestReceived(request) {
            if (request.path.indexOf("/rest/api/2/search") >= 0)
                testCase.storedRefreshTokens.push(NativeUtils.getKeychainValue("refreshToken"))
        }
    }

    function init() {
        fixture.reset()
        fixture.createModel()
        loadedSpy.target = fixture.model
        loadedSpy.clear()
        storedRefreshTokens = []
        storeWatch.enabled = false
    }

    function cleanup() {
        storeWatch.enabled = false
        fixture.finish(testCase)
    }

    function test_tenRefusedRequestsShareOneRefresh() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        fixture.logic.loadIssue("10001")
        loadedSpy.wait(10000)
        loadedSpy.clear()
        var timer = "UNSAVED_" + Qt.md5("refresh")
        fixture.logic.startWorklog(timer, "10001")
        verify(model.runningTimers[timer] !== undefined)

        // Ten requests under way with the token that the server stops accepting; the one
        // refresh they start is held until every refusal has been sent.
        fixture.server.expireAccessTokens()
        fixture.server.holdRequests("/oauth/token")
        fixture.server.clearRequests()
        var refusedBefore = fixture.server.answersWithStatus(401)
        storeWatch.enabled = fixture.keyringAvailable
        for (var i = 0; i < 10; ++i)
            fixture.logic.loadIssue(i % 2 === 0 ? "10001" : "10002")
        tryVerify(function () {
            return fixture.server.answersWithStatus(401) - refusedBefore === 10
                    && fixture.server.heldCount() === 1
        }, 10000)
        compare(fixture.requests("POST", "/rest/api/2/search").length, 10)
        storedRefreshTokens = []
        fixture.server.releaseHeldRequests()

        tryCompare(loadedSpy, "count", 10, 10000)
        compare(fixture.server.answersWithStatus(401) - refusedBefore, 10)
        compare(fixture.requests("POST", "/oauth/token").length, 1, "one refresh")
        var retries = fixture.requests("POST", "/rest/api/2/search").slice(10)
        compare(retries.length, 10)
        for (var j = 0; j < retries.length; ++j) {
            compare(retries[j].headers.authorization,
                    "Bearer " + fixture.server.lastAccessToken())
        }
        // The new tokens were in the secure store before any request used them.
        for (var k = 0; k < storedRefreshTokens.length; ++k)
            compare(storedRefreshTokens[k], fixture.server.lastRefreshToken())
        if (fixture.keyringAvailable)
            compare(storedRefreshTokens.length, 10)

        verify(model.loggedIn)
        verify(model.runningTimers[timer] !== undefined, "the running timer survives")
        verify(fixture.store.getValue("unsavedWorklogs")[timer] !== undefined)
    }

    // A worklog sent with a token that has just expired is sent again, not lost.
    function test_worklogSentDuringARefreshIsKept() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        fixture.logic.loadIssue("10001")
        loadedSpy.wait(10000)
        var timer = "UNSAVED_" + Qt.md5("save")
        fixture.logic.startWorklog(timer, "10001")
        fixture.server.expireAccessTokens()
        var count = fixture.server.worklogCount()
        var saved = 0
        model.worklogSaved.connect(function (tempId) {
            if (tempId === timer)
                saved += 1
        })
        fixture.logic.saveWorklog(timer, "10001", model.runningTimers[timer].started, 120,
                                  "after a refresh")
        tryVerify(function () { return saved === 1 }, 10000)
        compare(fixture.server.worklogCount(), count + 1)
        compare(fixture.requests("POST", "/rest/api/2/issue/10001/worklog").length, 2)
        verify(model.loggedIn)
    }

    // A request refused while a refresh is under way waits for it instead of starting one.
    function test_refusalDuringARefreshWaitsForIt() {
        fixture.signInCloud(testCase)
        fixture.server.expireAccessTokens()
        fixture.server.holdRequests("/oauth/token")
        fixture.server.clearRequests()
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.loadIssue("10002")
        tryVerify(function () {
            return fixture.server.answersWithStatus(401) >= 2
                    && fixture.requests("POST", "/rest/api/2/search").length === 2
        }, 10000)
        fixture.server.releaseHeldRequests()
        tryCompare(loadedSpy, "count", 2, 10000)
        compare(fixture.requests("POST", "/oauth/token").length, 1)
        verify(fixture.model.loggedIn)
    }

    // Even a fresh token refused: a few refreshes, then a sign-out that says why.
    function test_refusedFreshTokenEndsInSignOut() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        fixture.server.clearRequests()
        fixture.server.failNext("", "/rest/api/2/", 401, undefined, 1000)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !model.loggedIn }, 10000)
        compare(fixture.requests("POST", "/oauth/token").length, 4)
        compare(model.signOutMessage,
                "Your Jira Cloud sign-in has expired and could not be renewed. "
                + "Please sign in again.")
        verify(!model.reloadingWorklogs)
        compare(loadedSpy.count, 0)
    }

    // A success between refreshes starts the count again.
    function test_successBetweenRefreshesResetsTheBound() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        for (var round = 0; round < 6; ++round) {
            fixture.server.expireAccessTokens()
            fixture.logic.loadIssue("10001")
            loadedSpy.wait(10000)
        }
        verify(model.loggedIn)
        compare(fixture.requests("POST", "/oauth/token").length, 7, "code and six refreshes")
    }

    // Any answer to the fresh token other than a refusal shows it taken: Jira failing for a
    // while (500) between spent tokens is no reason to sign out.
    function test_failureBetweenRefreshesResetsTheBound() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        for (var round = 0; round < 6; ++round) {
            fixture.server.expireAccessTokens()
            // The spent token is refused first; the fresh one meets a failing Jira.
            fixture.server.failNext("POST", "/rest/api/2/search", 500, undefined, 1, 1)
            var before = fixture.requests("POST", "/rest/api/2/search").length
            fixture.logic.loadIssue("10001")
            tryVerify(function () {
                return fixture.requests("POST", "/rest/api/2/search").length === before + 2
                        && !model.loading
            }, 10000)
        }
        verify(model.loggedIn)
        compare(fixture.requests("POST", "/oauth/token").length, 7, "code and six refreshes")
    }
}
