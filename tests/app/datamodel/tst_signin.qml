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
                + "&redirect_uri=https%3A%2F%2Flocalhost%3A51337"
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
        verify(location.indexOf("https://localhost:51337?code=") === 0, location)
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

    // The redirect address of the authorisation request, byte for byte, is the one the code
    // is exchanged with: the fake refuses the exchange otherwise.
    function test_codeExchangedWithTheAuthorisedRedirect() {
        var model = fixture.model
        var done = false
        var answer
        HttpRequest.get(String(model.authorizationUrl)).redirects(0).end(function (err, res) {
            answer = res
            done = true
        })
        tryVerify(function () { return done }, 10000)
        var code = fixture.logic.getUrlParameter(answer.header["location"], "code")
        verify(code !== "")
        fixture.logic.oAuthLogin(code)
        loggedInSpy.wait(10000)
        var authorised = fixture.requests("GET", "/authorize")[0].query.redirect_uri
        compare(fixture.requests("POST", "/oauth/token")[0].json.redirect_uri, authorised)
        compare(failedSpy.count, 0)
    }

    // A refused code or an unreachable token endpoint fails the sign-in with a message for
    // the sign-in page, which never holds the code.
    function test_failedCodeExchange_data() {
        return [
            { tag: "refused code", code: "not-a-code", unreachable: false },
            { tag: "token endpoint error", code: "", status: 500, unreachable: false },
            { tag: "unreachable", code: "", unreachable: true },
        ]
    }

    function test_failedCodeExchange(data) {
        if (data.unreachable) {
            fixture.destroyModel()
            var settings = fixture.settings()
            settings.authServerUrl = "http://127.0.0.1:9"
            fixture.createModel()
            fixture.model.buildSettings = settings
            failedSpy.target = fixture.model
            loggedInSpy.target = fixture.model
        }
        if (data.status)
            fixture.server.failNext("POST", "/oauth/token", data.status)
        var code = data.code !== "" ? data.code : fixture.server.issueAuthorizationCode("alice")
        fixture.logic.oAuthLogin(code)
        failedSpy.wait(10000)
        var message = failedSpy.signalArguments[0][0]
        verify(message !== "")
        verify(message.indexOf(code) < 0, message)
        compare(failedSpy.signalArguments[0][1], true)
        compare(loggedInSpy.count, 0)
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

    // The sign-in client of the data model's session (an internal object of the model).
    function oauthClientOf(model) {
        for (var i = 0; i < model.resources.length; ++i) {
            var object = model.resources[i]
            if (object && object._oauthClient !== undefined)
                return object._oauthClient
        }
        return null
    }

    // A start reads the cloud tokens from the secure store only when a cloud site is stored:
    // each read is a round trip to the secret store before the first frame.
    function test_storedServerSignInLeavesCloudTokensUnread_data() {
        return [
            { tag: "server sign-in", cloudSite: false, read: false },
            { tag: "cloud site stored", cloudSite: true, read: true }
        ]
    }

    function test_storedServerSignInLeavesCloudTokensUnread(data) {
        if (!fixture.keyringAvailable)
            skip("needs the private keyring")
        fixture.signInBasic(testCase)
        fixture.destroyModel()
        NativeUtils.setKeychainValue("accessToken", "left-over-access")
        NativeUtils.setKeychainValue("refreshToken", "left-over-refresh")
        if (data.cloudSite)
            fixture.store.setValue("currentCloudId", fixture.siteId)
        fixture.createModel()
        var client = oauthClientOf(fixture.model)
        verify(client)
        compare(client.accessToken, data.read ? "left-over-access" : "")
        compare(client.refreshToken, data.read ? "left-over-refresh" : "")
        // Either way the stored server sign-in is the one in use.
        verify(fixture.model.loggedIn)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        var sent = fixture.requests("", "/rest/api/2/")
        verify(sent.length > 0)
        compare(sent[sent.length - 1].headers.authorization, "Basic " + Qt.btoa("alice:secret"))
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

    function signIn(cloud, user, password) {
        if (cloud)
            fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode(user))
        else
            fixture.logic.login(false, fixture.server.baseUrl, user, password)
    }

    // Only a Jira user object completes a sign-in: a web page or anything else that answers
    // with 200 is not a Jira server.
    function test_profileMustBeAUser_data() {
        var cases = [
            { tag: "web page", page: true },
            { tag: "malformed JSON", malformed: true },
            { tag: "array", body: [] },
            { tag: "object without identity", body: { "status": "ok" } },
            { tag: "text", body: "\"hello\"" },
        ]
        var rows = []
        for (var i = 0; i < cases.length; ++i) {
            for (var cloud = 0; cloud < 2; ++cloud) {
                var row = Object.assign({}, cases[i])
                row.cloud = cloud === 1
                row.tag = cases[i].tag + (row.cloud ? " (cloud)" : " (server)")
                rows.push(row)
            }
        }
        return rows
    }

    function test_profileMustBeAUser(data) {
        if (data.page)
            fixture.server.answerNextWithPage("GET", "/rest/api/2/myself")
        else if (data.malformed)
            fixture.server.malformNext("GET", "/rest/api/2/myself")
        else
            fixture.server.failNext("GET", "/rest/api/2/myself", 200, data.body)
        signIn(data.cloud, "alice", "secret")
        failedSpy.wait(10000)
        compare(failedSpy.signalArguments[0][0],
                "The address does not look like a Jira server: it did not answer with a Jira "
                + "user profile.")
        compare(failedSpy.signalArguments[0][1], data.cloud)
        verify(!fixture.model.loggedIn)
        compare(fixture.model.userProfile, undefined)
        compare(loggedInSpy.count, 0)
        compare(fixture.store.getValue("jiraUser"), undefined)
        compare(fixture.requests("GET", "/worklog/updated").length, 0, "no synchronisation")

        // The same address answering properly later signs in.
        signIn(data.cloud, "alice", "secret")
        loggedInSpy.wait(10000)
        compare(fixture.model.userProfile.accountId, "acc-alice")
    }

    // What one attempt leaves behind never steers the next one.
    function test_otherKindOfSignInAfterAFailure_data() {
        return [
            { tag: "server fails, cloud signs in", first: false },
            { tag: "cloud fails, server signs in", first: true },
        ]
    }

    function test_otherKindOfSignInAfterAFailure(data) {
        if (data.first)
            fixture.server.failNext("GET", "/rest/api/2/myself", 500)
        signIn(data.first, "alice", "wrong")
        failedSpy.wait(10000)
        verify(!fixture.model.loggedIn)
        fixture.server.clearRequests()

        signIn(!data.first, "alice", "secret")
        loggedInSpy.wait(10000)
        compare(loggedInSpy.signalArguments[0][0], !data.first)
        var profile = fixture.requests("GET", "/rest/api/2/myself")
        compare(profile.length, 1)
        if (data.first) {
            compare(profile[0].path, "/rest/api/2/myself")
            compare(profile[0].headers.authorization, "Basic " + Qt.btoa("alice:secret"))
            compare(fixture.model.jiraCloudSites.length, 0)
            if (fixture.keyringAvailable)
                compare(NativeUtils.getKeychainValue("accessToken"), "",
                        "the failed attempt's token is gone")
        } else {
            compare(profile[0].path, "/ex/jira/" + fixture.siteId + "/rest/api/2/myself")
            compare(profile[0].headers.authorization,
                    "Bearer " + fixture.server.lastAccessToken())
            compare(fixture.model.jiraBaseUrl,
                    fixture.server.baseUrl + "/ex/jira/" + fixture.siteId)
        }
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
    }

    function test_serverAddressPaths_data() {
        return [
            { tag: "trailing slash", context: "", typed: "/", path: "/rest/api/2/myself" },
            { tag: "context path", context: "/jira", typed: "/jira",
              path: "/jira/rest/api/2/myself" },
            { tag: "context path and slash", context: "/jira", typed: "/jira/",
              path: "/jira/rest/api/2/myself" },
            { tag: "slashes", context: "/jira", typed: "/jira//",
              path: "/jira/rest/api/2/myself" },
        ]
    }

    function test_serverAddressPaths(data) {
        fixture.server.contextPath = data.context
        fixture.logic.login(false, fixture.server.baseUrl + data.typed, "alice", "secret")
        loggedInSpy.wait(10000)
        compare(fixture.requests("GET", "/myself")[0].path, data.path)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        var sent = fixture.requests("", "/rest/")
        for (var i = 0; i < sent.length; ++i)
            compare(sent[i].path.indexOf("//"), -1, sent[i].path)
        compare(fixture.model.jiraSiteBaseUrl, fixture.server.baseUrl + data.context)
    }

    // An account locked behind a CAPTCHA answers 403: the user must be told what to do.
    function test_forbiddenSignInExplains_data() {
        return [ { tag: "server", cloud: false }, { tag: "cloud", cloud: true } ]
    }

    function test_forbiddenSignInExplains(data) {
        fixture.server.failNext("GET", "/rest/api/2/myself", 403)
        signIn(data.cloud, "alice", "secret")
        failedSpy.wait(10000)
        var message = failedSpy.signalArguments[0][0]
        verify(message.indexOf("403") >= 0, message)
        verify(message.indexOf("through the browser first") >= 0, message)
        verify(!fixture.model.loggedIn)
    }

    // A sign-out forced while the worklogs reload ends the reload; the next sign-in reloads
    // from the start to the end.
    function test_forcedSignOutEndsTheReload() {
        fixture.signInCloud(testCase)
        var model = fixture.model
        fixture.server.holdRequests("/worklog/updated")
        fixture.logic.reloadWorklogs()
        verify(model.reloadingWorklogs)
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.server.failNext("GET", "/worklog/updated", 403)
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return !model.loggedIn }, 10000)
        verify(!model.reloadingWorklogs)
        verify(model.signOutMessage !== "")

        fixture.signInCloud(testCase)
        compare(model.signOutMessage, "")
        fixture.logic.reloadWorklogs()
        verify(model.reloadingWorklogs)
        tryVerify(function () { return !model.reloadingWorklogs }, 10000)
        verify(model.loggedIn)
    }
}
