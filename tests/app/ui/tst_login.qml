import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0

// The sign-in form's rules: filled fields, the scheme added to a bare site, the masked
// password, the failure banner and when the API-token explanation opens. The dispatcher's
// sign-in action is recorded here instead of being performed, and the data model's answers
// are sent by the test.
TestCase {
    id: testCase
    name: "Login"
    when: windowShown

    property var window: null
    property var logins: []
    property var events: []

    Component {
        id: windowComponent

        App {
            id: app

            property alias page: page
            property alias dataModel: dataModel
            property alias laterPage: laterPage

            width: 480
            height: 800

            Logic {
                id: logic
                onLogin: function (isCloudLogin, site, email, password) {
                    testCase.logins.push({ cloud: isCloudLogin, site: site, user: email,
                                           password: password })
                }
            }
            ViewHelper { id: viewHelper }

            // What the sign-in page reads of the data model; its answers are the test's.
            QtObject {
                id: dataModel

                property url authorizationUrl: "http://127.0.0.1:9/authorize?state=abc"
                property string redirectUri: "https://localhost:51337"
                property string signOutMessage: ""
                signal userLoggedIn(bool isCloudLogin, string site, string email)
                signal loginFailed(string error, bool isCloudLogin, string site, string email)
            }

            LoginPage {
                id: page
                anchors.fill: parent
                isCloudLogin: false
            }

            // A sign-in page created after the data model signed the user out.
            Loader {
                id: laterPage
                anchors.fill: parent
                active: false
                sourceComponent: LoginPage { isCloudLogin: false }
            }
        }
    }

    function init() {
        logins = []
        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        window.requestActivate()
        tryVerify(function () { return Theme.isInitialized })
        tryVerify(function () { return window.active })
    }

    function fill(site, user, password) {
        var page = window.page
        page.siteInput.text = site
        page.usernameInput.text = user
        page.passwordInput.text = password
    }

    function test_formNeedsAllThreeFields_data() {
        return [
            { tag: "empty", site: "", user: "", password: "", valid: false },
            { tag: "no password", site: "jira.example.com", user: "anna", password: "",
              valid: false },
            { tag: "no user", site: "jira.example.com", user: "", password: "x", valid: false },
            { tag: "no site", site: "", user: "anna", password: "x", valid: false },
            { tag: "blanks count", site: " ", user: " ", password: " ", valid: true },
            { tag: "filled", site: "jira.example.com", user: "anna", password: "x", valid: true }
        ]
    }

    function test_formNeedsAllThreeFields(data) {
        fill(data.site, data.user, data.password)
        compare(window.page.loginButton.enabled, data.valid)
        window.page.passwordInput.forceActiveFocus()
        tryVerify(function () { return window.page.passwordInput.activeFocus })
        keyClick(Qt.Key_Return)
        compare(logins.length, data.valid ? 1 : 0)
    }

    function test_siteScheme_data() {
        return [
            { tag: "bare", typed: "jira.example.com", sent: "https://jira.example.com",
              insecure: false },
            { tag: "https", typed: "https://jira.example.com", sent: "https://jira.example.com",
              insecure: false },
            { tag: "http", typed: "http://127.0.0.1:8080", sent: "http://127.0.0.1:8080",
              insecure: true },
            { tag: "HTTP", typed: "HTTP://jira.example.com", sent: "HTTP://jira.example.com",
              insecure: true },
            { tag: "host beginning with http", typed: "httpd.example.com",
              sent: "https://httpd.example.com", insecure: false }
        ]
    }

    function test_siteScheme(data) {
        fill(data.typed, "anna", "secret")
        // Said before anything is sent: an http:// address carries the password readable.
        compare(window.page.insecureConnectionWarning.visible, data.insecure)
        if (data.insecure) {
            verify(window.page.insecureConnectionWarning.text.indexOf("not encrypted") >= 0)
            saveScreenshot("login-insecure-warning")
        }
        window.page.passwordVisibilityToggle.selected = true
        compare(window.page.passwordInput.echoMode, TextInput.Normal)
        mouseClick(window.page.loginButton)
        compare(logins.length, 1)
        compare(logins[0].cloud, false)
        compare(logins[0].site, data.sent)
        compare(logins[0].user, "anna")
        compare(logins[0].password, "secret")
        verify(!window.page.passwordVisibilityToggle.selected, "the password is masked again")
        compare(window.page.passwordInput.echoMode, TextInput.Password)
        verify(!window.page.loginButton.enabled, "disabled until the data model answers")
    }

    function test_failureBanner_data() {
        return [
            { tag: "without text", error: "",
              text: "There was an error signing in, please try again.", dialog: false },
            { tag: "with text", error: "Error: Connection refused",
              text: "There was an error signing in:\nError: Connection refused", dialog: false },
            { tag: "authentication", error: "Error: Host requires authentication",
              text: "There was an error signing in:\nError: Host requires authentication",
              dialog: true }
        ]
    }

    function test_failureBanner(data) {
        var page = window.page
        fill("jira.example.com", "anna", "secret")
        mouseClick(page.loginButton)
        window.dataModel.loginFailed(data.error, false, "https://jira.example.com", "anna")
        verify(page.loginButton.enabled, "enabled again while the fields are filled")
        tryCompare(page.inputIncorrectDisplay, "opacity", 1)
        tryCompare(page.inputIncorrectDisplay, "y", 0)
        var bannerText = page.inputIncorrectDisplay.children[0]
        compare(bannerText.text, data.text)
        compare(page.jiraApiTokenInfoDialog.visible || !!page.jiraApiTokenInfoDialog.isOpen,
                data.dialog)
        if (data.dialog)
            page.jiraApiTokenInfoDialog.close()
        // Typing hides the banner at once.
        page.usernameInput.text = "anna2"
        tryCompare(page.inputIncorrectDisplay, "opacity", 0)
    }

    // The banner does not fade by itself: it goes when the user acts.
    function test_bannerStaysUntilTheUserActs_data() {
        return [
            { tag: "edit", act: function (page) { page.passwordInput.text = "other" } },
            { tag: "cloud tab", act: function (page) { page.tabBar.itemAt(0).clicked() } },
            { tag: "server tab", act: function (page) { page.tabBar.itemAt(1).clicked() } },
            { tag: "sign in", act: function (page) { mouseClick(page.loginButton) } },
        ]
    }

    function test_bannerStaysUntilTheUserActs(data) {
        var page = window.page
        fill("jira.example.com", "anna", "secret")
        page.setLoginFailed(true, "first")
        page.setLoginFailed(true, "second")
        compare(page.inputIncorrectDisplay.customErrorMessage, "second")
        tryCompare(page.inputIncorrectDisplay, "opacity", 1)
        data.act(page)
        tryCompare(page.inputIncorrectDisplay, "opacity", 0)
    }

    // Why the last session ended is shown on the sign-in page that follows it.
    function test_signOutMessageShown() {
        window.dataModel.signOutMessage = "Your Jira Cloud sign-in has expired."
        window.laterPage.active = true
        var page = window.laterPage.item
        tryCompare(page.inputIncorrectDisplay, "opacity", 1)
        compare(page.inputIncorrectDisplay.customErrorMessage,
                "Your Jira Cloud sign-in has expired.")
    }

    function saveScreenshot(name) {
        var image = grabImage(window.contentItem)
        var dir = system.env.SARVO_TEST_ARTEFACTS
        if (dir)
            image.save(dir + "/" + name + ".png")
    }

    // The cloud tab's web page is not created here: the form must not create it either.
    function test_serverTabKeepsTheForm() {
        var page = window.page
        verify(page.flickable.visible)
        verify(!page.oauthLoginLoader.active)
        page.tabBar.itemAt(1).clicked()
        compare(page.isCloudLogin, false)
        verify(page.flickable.visible)
        verify(!page.oauthLoginLoader.active, "no web page on the server tab")
        compare(page.siteInput.placeholderText, "Jira Server URL")
        compare(page.passwordInput.placeholderText, "Password / Token")
    }
}
