import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluUiTest 1.0
import "qrc:/qml/logic/Links.js" as Links

// Links the application hands to the desktop: from issue texts and the about document
// (RemoteText), the sign-in page's dialog and the dispatcher's own addresses. Only http, https
// and mailto leave the application; the desktop's handlers are the test's recorder.
TestCase {
    id: testCase
    name: "Links"
    when: windowShown

    property var window: null

    Component {
        id: windowComponent

        App {
            id: app

            property alias remote: remote
            property alias logic: logic

            width: 480
            height: 640

            Logic { id: logic }
            ViewHelper { id: viewHelper }

            RemoteText {
                id: remote
                width: parent.width
                font.pixelSize: 24
            }
        }
    }

    function init() {
        UrlRecorder.clear()
        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        tryVerify(function () { return Theme.isInitialized })
    }

    function cases() {
        return [
            { tag: "https", link: "https://jira.example.com/browse/PRJ-1", opens: true },
            { tag: "http", link: "http://wiki.example.com/page", opens: true },
            { tag: "mailto", link: "mailto:team@example.com", opens: true },
            { tag: "upper-case scheme", link: "HTTPS://jira.example.com/", opens: true },
            { tag: "file", link: "file:///etc/passwd", opens: false },
            { tag: "file, upper case", link: "FILE:///home/user/.bashrc", opens: false },
            { tag: "local path", link: "/etc/passwd", opens: false },
            { tag: "relative", link: "browse/PRJ-2", opens: false },
            { tag: "javascript", link: "javascript:alert(1)", opens: false },
            { tag: "ftp", link: "ftp://files.example.com/x", opens: false },
            { tag: "smb", link: "smb://server/share", opens: false },
            { tag: "leading blank", link: " file:///etc/passwd", opens: false },
        ]
    }

    function test_rule_data() {
        return cases()
    }

    function test_rule(data) {
        compare(Links.isOpenable(data.link), data.opens)
    }

    // A click on a link in a remote text, as a person does.
    function test_remoteTextLink_data() {
        return cases()
    }

    function test_remoteTextLink(data) {
        var remote = window.remote
        remote.text = "<a href=\"" + data.link.replace(/"/g, "&quot;") + "\">"
                + "a link that fills the line</a>"
        tryVerify(function () { return remote.contentWidth > 100 })
        if (!data.opens)
            ignoreWarning(/Not opening a link/)
        mouseClick(remote, 20, remote.height / 2)
        compare(UrlRecorder.opened.length, data.opens ? 1 : 0, UrlRecorder.opened.join(" "))
    }

    function test_dispatcherLinksPass() {
        window.logic.contactUs("Login Issue")
        compare(UrlRecorder.opened.length, 1)
        verify(UrlRecorder.opened[0].indexOf("mailto:") === 0, UrlRecorder.opened[0])
    }
}
