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

    // Mail links keep their address and the fields a mail program shows before sending;
    // anything else (files to attach above all) is dropped, however it is written.
    function test_mailLinks_data() {
        var to = "mailto:a@example.org"
        return [
            { tag: "attach", link: to + "?subject=Hi&attach=/etc/passwd",
              safe: to + "?subject=Hi" },
            { tag: "attachment in capitals",
              link: to + "?ATTACHMENT=file:///home/u/.ssh/id_rsa&body=x", safe: to + "?body=x" },
            { tag: "escaped field name", link: to + "?att%61ch=/etc/passwd", safe: to },
            { tag: "field name with blanks", link: to + "?%20attach%20=/etc/passwd", safe: to },
            { tag: "field escaped inside a value",
              link: to + "?subject=x%26attach%3D/etc/passwd",
              safe: to + "?subject=x%26attach%3D%2Fetc%2Fpasswd" },
            { tag: "second question mark", link: to + "?subject=x?attach=/etc/passwd",
              safe: to + "?subject=x%3Fattach%3D%2Fetc%2Fpasswd" },
            { tag: "other headers", link: to + "?from=boss@example.org&X-Mailer=x&In-Reply-To=1",
              safe: to },
            { tag: "fragment", link: to + "?subject=Hi#attach=/etc/passwd", safe: to + "?subject=Hi" },
            { tag: "broken escape", link: to + "?subject=%E0%A4%A&body=x", safe: to + "?body=x" },
            { tag: "kept fields",
              link: to + "?cc=b@example.org&bcc=c@example.org&subject=Hi%20there&body=ok",
              safe: to + "?cc=b%40example.org&bcc=c%40example.org&subject=Hi%20there&body=ok" },
            { tag: "address only", link: to, safe: to },
            { tag: "scheme in capitals", link: "MAILTO:a@example.org?attach=x", safe: to }
        ]
    }

    function test_mailLinks(data) {
        compare(Links.safeMailLink(data.link), data.safe)
        // Clicked in an issue's text, only the safe link reaches the mail program.
        var remote = window.remote
        remote.text = "<a href=\"" + data.link.replace(/"/g, "&quot;") + "\">"
                + "a link that fills the line</a>"
        tryVerify(function () { return remote.contentWidth > 100 })
        mouseClick(remote, 20, remote.height / 2)
        compare(UrlRecorder.opened.length, 1)
        var opened = UrlRecorder.opened[0]
        verify(/^mailto:a@example\.org/i.test(opened), opened)
        var question = opened.indexOf("?")
        var fields = question < 0 ? [] : opened.substring(question + 1).split("&")
        for (var i = 0; i < fields.length; ++i) {
            var name = decodeURIComponent(fields[i].split("=")[0]).trim().toLowerCase()
            verify(Links.mailFields.indexOf(name) >= 0, opened)
        }
    }

    function test_dispatcherLinksPass() {
        window.logic.contactUs("Login Issue")
        compare(UrlRecorder.opened.length, 1)
        verify(UrlRecorder.opened[0].indexOf("mailto:") === 0, UrlRecorder.opened[0])
    }
}
