import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluTest 1.0

// Summaries, comments, keys and names come from Jira and are shown as the text they are:
// tags in them are neither drawn as markup nor followed to the images they name.
TestCase {
    id: testCase
    name: "JiraText"
    when: windowShown

    property var window: null
    readonly property string summary: "<b>Bold</b> & <i>slanted</i> summary"
    readonly property string comment: "Before <img src=\"PIXEL\"> after\nsecond line"

    FakeJira { id: jira }

    Component {
        id: windowComponent
        ZoluTestWindow {}
    }

    Text { id: plain; textFormat: Text.PlainText }

    function findItem(root, predicate) {
        if (!root)
            return null
        if (predicate(root))
            return root
        var children = root.children || []
        for (var i = 0; i < children.length; ++i) {
            var found = findItem(children[i], predicate)
            if (found)
                return found
        }
        return null
    }

    function pixelUrl() {
        return jira.baseUrl + "/pixel.png"
    }

    function initTestCase() {
        verify(jira.start())
        jira.addUser({ "name": "anna", "password": "secret", "accountId": "acc-anna",
                       "displayName": "Anna <u>Admin</u>" })
        jira.addIssue({ "id": "10001", "key": "ZL-1", "summary": summary,
                        "status": "In <b>Progress</b>", "statusColor": "yellow" })
        var now = new Date()
        now.setHours(9, 0, 0, 0)
        jira.addWorklog({ "issueId": "10001", "author": "anna",
                          "started": now.toISOString().replace("Z", "+0000"),
                          "timeSpentSeconds": 3600,
                          "comment": comment.replace("PIXEL", pixelUrl()) })
        window = windowComponent.createObject(null)
        verify(window)
        window.visible = true
        tryVerify(function () { return window.dataModel.initialized })
        window.logic.login(false, jira.baseUrl, "anna", "secret")
        tryVerify(function () { return window.dataModel.initialDataLoaded }, 10000)
        tryVerify(function () { return window.dataModel.worklogs.count === 1 }, 10000)
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    // Drawn as plain text: as wide as the same text set as plain text in the same font.
    function drawnAsText(item, text) {
        plain.font = item.font
        plain.text = text
        return Math.abs(item.implicitWidth - plain.implicitWidth) < 1
    }

    function test_summaryInTheWorklogRow() {
        var list = window.timingPage.listView
        var item
        tryVerify(function () {
            item = findItem(list.contentItem, function (candidate) {
                return candidate.text === summary && candidate.visible !== false
                        && candidate.implicitWidth !== undefined
            })
            return item !== null
        }, 10000)
        verify(drawnAsText(item, summary), "the summary's tags are drawn as text")
    }

    function test_commentAndKeyInTheDescription() {
        var row = window.dataModel.worklogs.get(0)
        verify(row.description.indexOf("<img") < 0, row.description)
        verify(row.description.indexOf("&lt;img src=&quot;" + pixelUrl() + "&quot;&gt;") >= 0,
               row.description)
        verify(row.description.indexOf("after<br>second line") >= 0, row.description)
        verify(row.description.indexOf("<b>ZL-1</b>") === 0)

        // Whatever the list drew has been drawn, and one more answer from the fake has come
        // back after it: no request for the picture ever reached it.
        waitForRendering(window.contentItem)
        window.logic.reloadWorklogs()
        tryVerify(function () { return !window.dataModel.loading }, 10000)
        compare(jira.requestsTo("GET", "/pixel.png").length, 0)
    }

    function test_issueHeaderAndStatus() {
        window.logic.loadIssue("10001")
        tryVerify(function () { return window.dataModel.hasIssue("10001") }, 10000)
        viewHelperOpen()
        var page
        tryVerify(function () {
            page = window.stackOf(0).currentPage
            return page && page.objectName !== "" || (page && page.issueId === "10001")
        }, 10000)
        var summaryItem, statusItem
        tryVerify(function () {
            summaryItem = findItem(page, function (c) {
                return c.text === summary && c.visible !== false && c.font !== undefined })
            statusItem = findItem(page, function (c) {
                return c.text === "In <b>Progress</b>" && c.font !== undefined })
            return summaryItem !== null && statusItem !== null
        }, 10000)
        verify(drawnAsText(summaryItem, summary))
        verify(drawnAsText(statusItem, "In <b>Progress</b>"))
    }

    function viewHelperOpen() {
        window.viewHelper.openIssue("10001", window.stackOf(0).currentPage)
    }

    function test_nameOnTheSettingsPage() {
        window.navigation.currentIndex = 4
        var page = window.stackOf(4).currentPage
        var item
        tryVerify(function () {
            item = findItem(page, function (c) {
                return c.text === "Anna <u>Admin</u>" && c.font !== undefined })
            return item !== null
        }, 10000)
        verify(drawnAsText(item, "Anna <u>Admin</u>"))
        window.navigation.currentIndex = 0
    }
}
