import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluTest 1.0

// The Jira Cloud sign-in page in a real window with its browser engine, the real dispatcher
// and data model, against the fake Jira as authorisation server: the authorisation page
// redirects with a code and the state, the page hands the code over, and what it must refuse
// or show. Screenshots are kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "OAuthLogin"
    when: windowShown

    property var server: null
    property var window: null
    // An address nothing listens on: the redirect's load fails there, as with the real one.
    property string redirectUri: ""
    // The data model's build settings for the current server.
    property var modelSettings: ({})

    Component { id: serverComponent; FakeJira { } }

    Component {
        id: windowComponent

        App {
            id: app

            readonly property var page: loginLoader.item
            property alias dataModel: dataModel
            property alias logic: logic

            width: 600
            height: 800

            Logic { id: logic }
            ViewHelper { id: viewHelper }
            DataModel {
                id: dataModel
                dispatcher: logic
                buildSettings: testCase.modelSettings
            }

            // As in the window: the sign-in page exists while the data model is initialised
            // and nobody is signed in.
            Loader {
                id: loginLoader
                anchors.fill: parent
                active: dataModel.initialized && !dataModel.loggedIn
                sourceComponent: LoginPage { }
            }
        }
    }

    SignalSpy { id: codeSpy; signalName: "oAuthLogin" }

    function settings() {
        return { oauthClientId: "test-client", oauthClientSecret: "test-secret",
                 authServerUrl: server.baseUrl, apiGatewayUrl: server.baseUrl,
                 cloudBaseUrl: ".example.net", redirectUri: redirectUri }
    }

    function initTestCase() {
        var closed = serverComponent.createObject(testCase)
        verify(closed.start())
        redirectUri = "http://127.0.0.1:" + closed.baseUrl.split(":")[2] + "/callback"
        closed.destroy()
    }

    // `holdAuthorization`: the authorisation page does not answer, so that the test hands
    // the page redirects of its own.
    function open(holdAuthorization) {
        var store = Qt.createQmlObject("import Sarvo 4.0; Storage {}", testCase)
        store.clearAll()
        store.destroy()
        NativeUtils.clearKeychainValue("accessToken")
        NativeUtils.clearKeychainValue("refreshToken")
        server = createTemporaryObject(serverComponent, testCase)
        verify(server.start())
        server.redirectUri = redirectUri
        server.addUser({ name: "alice", password: "secret", accountId: "acc-alice",
                         displayName: "Alice Example" })
        server.addSite({ id: "site-1", name: "acme", url: "https://acme.example.net" })
        if (holdAuthorization)
            server.holdRequests("/authorize")
        modelSettings = settings()
        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        codeSpy.target = window.logic
        codeSpy.clear()
        tryVerify(function () { return Theme.isInitialized })
        tryVerify(function () { return window.page && oauthPage() }, 10000)
        if (holdAuthorization)
            tryVerify(function () { return server.heldCount() === 1 }, 20000)
    }

    function cleanup() {
        if (window) {
            var model = window.dataModel
            tryVerify(function () { return !model.loading }, 10000)
            model.dispatcher = null
        }
        window = null
    }

    function oauthPage() {
        return window.page.oauthLoginLoader.item
    }

    function stateOf(url) {
        return window.logic.getUrlParameter(String(url), "state")
    }

    function openedState() {
        return stateOf(oauthPage()._openedAuthorizationUrl)
    }

    function saveScreenshot(name) {
        var image = grabImage(window.contentItem)
        var dir = system.env.SARVO_TEST_ARTEFACTS
        if (dir)
            image.save(dir + "/" + name + ".png")
    }

    // The whole way: the web view opens the authorisation page, which redirects with a code.
    function test_redirectWithCodeSignsIn() {
        open(false)
        tryVerify(function () { return window.dataModel.loggedIn }, 30000)
        compare(codeSpy.count, 1)
        var authorize = server.requestsTo("GET", "/authorize")
        compare(authorize.length, 1)
        compare(authorize[0].query.state, stateOf(window.dataModel.authorizationUrl))
        var token = server.requestsTo("POST", "/oauth/token")
        compare(token.length, 1)
        compare(token[0].json.redirect_uri, authorize[0].query.redirect_uri,
                "the redirect address byte for byte")
        compare(window.dataModel.userProfile.accountId, "acc-alice")
    }

    function test_refusedRedirects_data() {
        return [
            { tag: "wrong state", query: function (state) { return "?code=abc&state=x" + state } },
            { tag: "missing state", query: function (state) { return "?code=abc" } },
            { tag: "empty state", query: function (state) { return "?code=abc&state=" } },
            { tag: "empty code", query: function (state) { return "?code=&state=" + state } },
            { tag: "no code", query: function (state) { return "?state=" + state } },
        ]
    }

    // Refused: nothing goes to the token endpoint, and the authorisation starts again with a
    // new state.
    function test_refusedRedirects(data) {
        open(true)
        var page = oauthPage()
        var state = openedState()
        verify(state.length >= 32, state)
        verify(page.handleFailedLoad(redirectUri + data.query(state)))
        compare(codeSpy.count, 0)
        compare(server.requestsTo("POST", "/oauth/token").length, 0)
        verify(openedState() !== state, "a new state")
        compare(stateOf(page.webView.url), openedState(), "the new request is loaded")
        compare(page.problem, "")
    }

    function test_otherAddressesAreNotTheRedirect() {
        open(true)
        verify(!oauthPage().handleFailedLoad("http://127.0.0.1:9/callback?code=abc&state="
                                             + openedState()))
        compare(codeSpy.count, 0)
    }

    // The redirect is its address exactly (scheme, host, port and path), not whatever begins
    // with the same text. `redirect` replaces the test's own redirect address ("" keeps it).
    function test_redirectAddressMatchesExactly_data() {
        return [
            { tag: "host continues", redirect: "https://localhost:51337",
              loaded: "https://localhost:51337.evil.example/", isRedirect: false },
            { tag: "port continues", redirect: "https://localhost:51337",
              loaded: "https://localhost:513370/", isRedirect: false },
            { tag: "user before another host", redirect: "https://localhost:51337",
              loaded: "https://localhost:51337@evil.example/", isRedirect: false },
            { tag: "longer path", redirect: "", loaded: "REDIRECT-evil", isRedirect: false },
            { tag: "path below", redirect: "", loaded: "REDIRECT/deeper", isRedirect: false },
            { tag: "other scheme", redirect: "https://localhost:51337/",
              loaded: "http://localhost:51337/", isRedirect: false },
            { tag: "same address", redirect: "", loaded: "REDIRECT", isRedirect: true },
            { tag: "empty path read as /", redirect: "https://localhost:51337",
              loaded: "https://localhost:51337/", isRedirect: true },
            { tag: "scheme and host in capitals", redirect: "https://localhost:51337/",
              loaded: "HTTPS://LocalHost:51337/", isRedirect: true },
            { tag: "default port written out", redirect: "https://localhost/cb",
              loaded: "https://localhost:443/cb", isRedirect: true }
        ]
    }

    function test_redirectAddressMatchesExactly(data) {
        var ownRedirect = redirectUri
        if (data.redirect !== "")
            redirectUri = data.redirect
        open(true)
        redirectUri = ownRedirect
        var page = oauthPage()
        var state = openedState()
        var loaded = data.loaded.replace("REDIRECT", window.dataModel.redirectUri)
                + "?code=abc&state=" + state
        compare(page.isRedirect(loaded), data.isRedirect, loaded)
        if (!data.isRedirect) {
            verify(!page.handleFailedLoad(loaded))
            compare(codeSpy.count, 0)
            compare(openedState(), state, "no new authorisation either")
        }
    }

    // A declined authorisation is said so, with a way to start again.
    function test_accessDeniedIsShown() {
        open(true)
        var page = oauthPage()
        var state = openedState()
        verify(page.handleFailedLoad(redirectUri + "?error=access_denied&state=" + state))
        compare(codeSpy.count, 0)
        compare(page.problem, "Access to your Jira account was not granted.")
        tryVerify(function () { return page.retryPanel.visible })
        saveScreenshot("oauth-access-denied")
        mouseClick(page.retryButton)
        compare(page.problem, "")
        verify(!page.retryPanel.visible)
        verify(openedState() !== state)
        tryVerify(function () { return server.heldCount() === 2 }, 20000)
    }

    function test_reloadMakesANewState() {
        open(true)
        var page = oauthPage()
        var first = openedState()
        page.reset()
        var second = openedState()
        verify(second !== first)
        compare(stateOf(window.dataModel.authorizationUrl), second)
        // A redirect carrying the first state no longer signs in.
        page.handleFailedLoad(redirectUri + "?code=abc&state=" + first)
        compare(codeSpy.count, 0)
    }

    // The token endpoint refuses: the sign-in page says so and offers to try again, which
    // then signs in.
    function test_failedExchangeIsShownWithATryAgain() {
        open(true)
        server.failNext("POST", "/oauth/token", 500)
        server.releaseHeldRequests()
        var page = oauthPage()
        tryVerify(function () { return page.problem !== "" }, 30000)
        tryVerify(function () { return page.retryPanel.visible })
        var banner = window.page.inputIncorrectDisplay
        tryCompare(banner, "opacity", 1)
        verify(banner.children[0].text.indexOf("HTTP status 500") >= 0, banner.children[0].text)
        saveScreenshot("oauth-exchange-failed")
        verify(!window.dataModel.loggedIn)

        mouseClick(page.retryButton)
        tryVerify(function () { return window.dataModel.loggedIn }, 30000)
        compare(server.requestsTo("POST", "/oauth/token").length, 2)
    }
}
