import QtQuick
import QtTest
import Sarvo 4.0

// Signing in to a Jira Server with basic authentication and to Jira Cloud through the OAuth
// code exchange, the token refresh, and the forced sign-outs of the cloud client.
TestCase {
    id: testCase
    name: "SignIn"

    JiraFixture { id: fixture }

    SignalSpy { id: loggedInSpy; signalName: "userLoggedIn" }
    SignalSpy { id: failedSpy; signalName: "loginFailed" }

    function init() {
        fixture.reset()
        fixture.createModel()
        loggedInSpy.target = fixture.model
        failedSpy.target = fixture.model
        loggedInSpy.clear()
        failedSpy.clear()
    }

    function cleanup() {
        fixture.finish(testCase)
    }

    function test_basicSignIn() {
        var model = fixture.model
        verify(model.initialized)
        verify(!model.loggedIn)
        fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        loggedInSpy.wait(10000)
        compare(loggedInSpy.signalArguments[0][0], false)
        compare(loggedInSpy.signalArguments[0][1], fixture.server.baseUrl)
        compare(loggedInSpy.signalArguments[0][2], "alice")
        verify(model.loggedIn)
        compare(model.userProfile.accountId, "acc-alice")
        compare(model.jiraBaseUrl, fixture.server.baseUrl)
        compare(model.jiraSiteBaseUrl, fixture.server.baseUrl)
        compare(model.jiraSiteName, fixture.server.baseUrl.replace("http://", ""))

        var profile = fixture.requests("GET", "/rest/api/2/myself")[0]
        compare(profile.headers.authorization, "Basic " + Qt.btoa("alice:secret"))
        compare(profile.headers.accept, "application/json")
        compare(profile.headers["content-type"], "application/json")
        compare(profile.headers["accept-language"], "en-US")

        // The login is kept, the password only in the secure store.
        compare(fixture.store.getValue("jiraBaseUrl"), fixture.server.baseUrl)
        compare(fixture.store.getValue("jiraUser"), "alice")
        compare(fixture.store.getValue("jiraPassword"), undefined)
        if (fixture.keyringAvailable)
            compare(NativeUtils.getKeychainValue("jiraPassword"), "secret")
        tryVerify(function () { return model.initialDataLoaded }, 10000)
    }

    function test_basicSignInRefused() {
        fixture.logic.login(false, fixture.server.baseUrl, "alice", "wrong")
        failedSpy.wait(10000)
        compare(failedSpy.signalArguments[0][0], "Error: Host requires authentication")
        compare(failedSpy.signalArguments[0][1], false)
        compare(failedSpy.signalArguments[0][2], fixture.server.baseUrl)
        compare(failedSpy.signalArguments[0][3], "alice")
        verify(!fixture.model.loggedIn)
        compare(loggedInSpy.count, 0)
        compare(fixture.store.getValue("jiraUser"), undefined, "nothing stored before success")
    }

    function test_cloudTemplateForBasicSignIn() {
        // A cloud site signed in with an API token: the site name becomes a cloud address.
        fixture.logic.login(true, "acme", "alice", "token")
        failedSpy.wait(10000)
        compare(failedSpy.signalArguments[0][1], true)
        compare(fixture.model.jiraBaseUrl, "https://acme.example.net")
    }

    function test_authorizationUrl() {
        var model = fixture.model
        var url = String(model.authorizationUrl)
        var state = fixture.logic.getUrlParameter(url, "state")
        verify(/^[0-9a-f]{32,}$/.test(state), state)
        compare(url, fixture.server.baseUrl + "/authorize?audience=127.0.0.1"
                + "&client_id=test-client"
                + "&scope=offline_access%20read%3Ajira-user%20read%3Ajira-work"
                + "%20write%3Ajira-work"
                + "&redirect_uri=https%3A%2F%2Flocalhost%3A51337%2F"
                + "&state=" + state + "&response_type=code&prompt=consent")
        compare(model.redirectUri, "https://localhost:51337")
        model.renewAuthorizationState()
        verify(fixture.logic.getUrlParameter(String(model.authorizationUrl), "state") !== state)
    }

    function test_authorizeEndpointRedirectsWithCodeAndState() {
        var model = fixture.model
        var done = false
        var answer
        HttpRequest.get(String(model.authorizationUrl)).redirects(0).end(function (err, res) {
            answer = res
            done = true
        })
        tryVerify(function () { return done }, 10000)
        compare(answer.status, 302)
        var location = answer.header["location"]
        verify(location.indexOf("https://localhost:51337/?code=") === 0, location)
        compare(fixture.logic.getUrlParameter(location, "state"),
                fixture.logic.getUrlParameter(String(model.authorizationUrl), "state"))
    }

    function test_cloudSignIn() {
        var model = fixture.model
        var code = fixture.server.issueAuthorizationCode("alice")
        fixture.logic.oAuthLogin(code)
        loggedInSpy.wait(10000)
        compare(loggedInSpy.signalArguments[0][0], true)
        verify(model.loggedIn)
        compare(model.jiraCloudId, fixture.siteId)
        compare(model.jiraSiteName, "acme")
        compare(model.jiraSiteBaseUrl, "https://acme.example.net")
        compare(model.jiraBaseUrl, fixture.server.baseUrl + "/ex/jira/" + fixture.siteId)
        compare(model.jiraCloudSites.length, 1)
        compare(model.userProfile.accountId, "acc-alice")

        var token = fixture.requests("POST", "/oauth/token")[0]
        compare(token.headers["content-type"], "application/json")
        compare(token.json, { grant_type: "authorization_code", client_id: "test-client",
                              client_secret: "test-secret", code: code,
                              redirect_uri: "https://localhost:51337" })
        var sites = fixture.requests("GET", "/oauth/token/accessible-resources")[0]
        compare(sites.headers.authorization, "Bearer " + fixture.server.lastAccessToken())
        var profile = fixture.requests("GET", "/ex/jira/" + fixture.siteId
                                       + "/rest/api/2/myself")
        compare(profile.length, 1)
        compare(profile[0].headers.authorization, "Bearer " + fixture.server.lastAccessToken())

        compare(fixture.store.getValue("currentCloudId"), fixture.siteId)
        compare(fixture.store.getValue("accessToken"), undefined)
        compare(fixture.store.getValue("refreshToken"), undefined)
        verify(fixture.store.getValue("expiresAt") !== undefined)
        if (fixture.keyringAvailable) {
            compare(NativeUtils.getKeychainValue("accessToken"),
                    fixture.server.lastAccessToken())
            compare(NativeUtils.getKeychainValue("refreshToken"),
                    fixture.server.lastRefreshToken())
        }
    }

    function test_refusedCodeChangesNothing() {
        fixture.logic.oAuthLogin("not-a-code")
        tryVerify(function () {
            return fixture.requests("POST", "/oauth/token").length === 1
        }, 10000)
        wait(200)
        compare(loggedInSpy.count, 0)
        compare(failedSpy.count, 0)
        verify(!fixture.model.loggedIn)
        compare(fixture.requests("GET", "accessible-resources").length, 0)
    }

    function test_storedSiteIdNoLongerListed() {
        fixture.store.setValue("currentCloudId", "gone")
        fixture.destroyModel()
        fixture.createModel()
        loggedInSpy.target = fixture.model
        fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode("alice"))
        loggedInSpy.wait(10000)
        compare(fixture.model.jiraCloudId, fixture.siteId)
    }

    function test_noAccessibleSiteFailsTheSignIn() {
        fixture.server.failNext("GET", "accessible-resources", 200, [])
        fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode("alice"))
        failedSpy.wait(10000)
        compare(failedSpy.signalArguments[0][1], true)
        verify(!fixture.model.loggedIn)
    }

    function test_expiredTokenIsRefreshedAndTheRequestRepeated() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        var oldRefresh = fixture.server.lastRefreshToken()
        fixture.server.expireAccessTokens()
        fixture.server.clearRequests()
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !model.reloadingWorklogs }, 10000)
        verify(model.loggedIn)

        var refresh = fixture.requests("POST", "/oauth/token")
        compare(refresh.length, 1)
        compare(refresh[0].json, { grant_type: "refresh_token", client_id: "test-client",
                                   client_secret: "test-secret", refresh_token: oldRefresh,
                                   redirect_uri: "https://localhost:51337" })
        var updated = fixture.requests("GET", "/rest/api/2/worklog/updated")
        compare(updated.length, 2, "the refused request is sent again")
        compare(updated[1].headers.authorization, "Bearer " + fixture.server.lastAccessToken())
        compare(updated[1].rawQuery, updated[0].rawQuery)
        if (fixture.keyringAvailable)
            compare(NativeUtils.getKeychainValue("refreshToken"),
                    fixture.server.lastRefreshToken())
    }

    function test_failedRefreshSignsOut() {
        fixture.signInCloud(testCase)
        fixture.server.expireAccessTokens()
        fixture.server.revokeRefreshTokens()
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.loggedIn }, 10000)
        compare(fixture.model.userProfile, undefined)
        compare(fixture.store.getValue("currentCloudId"), undefined)
        verify(!fixture.model.initialDataLoaded)
    }

    function test_forbiddenSignsOut() {
        fixture.signInCloud(testCase)
        fixture.server.failNext("GET", "/worklog/updated", 403)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return !fixture.model.loggedIn }, 10000)
        compare(fixture.requests("POST", "/oauth/token").length, 1, "no refresh on 403")
    }

    function test_failureCounting_data() {
        return [
            { tag: "500", status: 500, counts: true },
            { tag: "502", status: 502, counts: true },
            { tag: "429", status: 429, counts: true },
            { tag: "405", status: 405, counts: true },
            { tag: "409", status: 409, counts: true },
            { tag: "400", status: 400, counts: false },
            { tag: "404", status: 404, counts: false },
        ]
    }

    // Four counted failures in a row sign the user out at the next request.
    function test_failureCounting(row) {
        fixture.signInCloud(testCase)
        var model = fixture.model
        fixture.server.failNext("GET", "/worklog/updated", row.status, undefined, 4)
        for (var i = 0; i < 4; ++i) {
            fixture.logic.reloadWorklogs()
            tryVerify(function () { return !model.reloadingWorklogs }, 10000)
        }
        verify(model.loggedIn)
        fixture.server.clearRequests()
        fixture.logic.reloadWorklogs()
        if (row.counts) {
            tryVerify(function () { return !model.loggedIn }, 10000)
            compare(fixture.requests("", "/rest/").length, 0, "nothing is sent")
        } else {
            tryVerify(function () { return !model.reloadingWorklogs }, 10000)
            verify(model.loggedIn)
        }
    }

    function test_successResetsTheFailureCount() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        for (var round = 0; round < 2; ++round) {
            fixture.server.failNext("GET", "/worklog/updated", 500, undefined, 3)
            for (var i = 0; i < 3; ++i) {
                fixture.logic.reloadWorklogs()
                tryVerify(function () { return !model.reloadingWorklogs }, 10000)
            }
            // A success (here a 204 of a deletion) sets the count back.
            fixture.logic.reloadWorklogs()
            tryVerify(function () { return !model.reloadingWorklogs }, 10000)
        }
        verify(model.loggedIn)
    }

    function test_basicClientPreferredOverStoredToken() {
        fixture.signInCloud(testCase)
        fixture.destroyModel()
        fixture.store.setValue("jiraBaseUrl", fixture.server.baseUrl)
        fixture.store.setValue("jiraUser", "alice")
        // A password that an earlier version kept in the storage moves to the secure store.
        fixture.store.setValue("jiraPassword", "secret")
        fixture.server.clearRequests()
        fixture.createModel()
        compare(fixture.store.getValue("jiraPassword"), undefined)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        var sent = fixture.requests("", "/rest/api/2/")
        verify(sent.length > 0)
        for (var i = 0; i < sent.length; ++i) {
            verify(sent[i].path.indexOf("/ex/jira/") < 0, sent[i].path)
            compare(sent[i].headers.authorization, "Basic " + Qt.btoa("alice:secret"))
        }
    }

    function test_logoutForgetsTheSignIn() {
        fixture.signInBasic(testCase)
        fixture.logic.logout()
        verify(!fixture.model.loggedIn)
        compare(fixture.model.userProfile, undefined)
        compare(fixture.store.getValue("jiraBaseUrl"), undefined)
        compare(fixture.store.getValue("jiraUser"), undefined)
        compare(fixture.model.jiraSiteBaseUrl, "")
        if (fixture.keyringAvailable)
            compare(NativeUtils.getKeychainValue("jiraPassword"), "")
        fixture.server.clearRequests()
        fixture.logic.reloadWorklogs()
        wait(100)
        compare(fixture.server.count(), 0, "signed out: nothing is sent")
    }
}
