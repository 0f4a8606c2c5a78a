import QtQuick
import QtTest
import Sarvo 4.0
import "qrc:/qml/logic"

// Formats, colours, icon URLs, error texts and opening issues from lists.
TestCase {
    id: testCase
    name: "ViewHelper"

    // What the view helper reads of the window's objects.
    QtObject {
        id: dataModel
        property string jiraBaseUrl: "https://jira.example.org"
        property bool isTouchInput: false
        property var cached: ({})
        signal issueLoaded(string issueId)
        function hasIssue(issueId) { return cached.hasOwnProperty(issueId) }
    }
    QtObject {
        id: logic
        property var loaded: []
        function loadIssue(issueId) { loaded.push(issueId) }
    }

    // A navigation stack that records what is pushed.
    QtObject {
        id: stack
        property var pages: [rootPage]
        property var pushed: []
        readonly property var currentPage: pages[pages.length - 1]
        function pop() {
            if (pages.length === 1)
                return false
            pages = pages.slice(0, pages.length - 1)
            return true
        }
        function push(source, properties) {
            pushed.push({ source: String(source), issueId: properties.issueId })
            pages = pages.concat([{ issueId: properties.issueId }])
        }
    }
    QtObject {
        id: rootPage
        property var navigationStack: stack
    }

    ViewHelper { id: viewHelper }

    function test_formatTime_data() {
        return [
            { tag: "hours and minutes", seconds: 5400, text: "1h 30m" },
            { tag: "whole hour", seconds: 3600, text: "1h" },
            { tag: "seconds hidden above a minute", seconds: 3630, text: "1h" },
            { tag: "59 seconds", seconds: 59, text: "59s" },
            { tag: "one minute", seconds: 60, text: "1m" },
            { tag: "two hours one minute", seconds: 7260, text: "2h 1m" },
            { tag: "zero", seconds: 0, text: "0s" },
        ]
    }

    function test_formatTime(row) {
        compare(viewHelper.formatTime(row.seconds), row.text)
    }

    function test_formatLongTime_data() {
        return [
            { tag: "hour and minutes", seconds: 5400, text: "1 hour 30 minutes" },
            { tag: "two hours", seconds: 7200, text: "2 hours" },
            { tag: "one minute", seconds: 60, text: "1 minute" },
            { tag: "one second", seconds: 1, text: "1 second" },
            { tag: "seconds", seconds: 45, text: "45 seconds" },
            { tag: "zero is empty", seconds: 0, text: "" },
        ]
    }

    function test_formatLongTime(row) {
        compare(viewHelper.formatLongTime(row.seconds), row.text)
    }

    function test_formatTimeByDevice() {
        compare(viewHelper.formatTimeByDevice(5400), "1 hour 30 minutes")
        dataModel.isTouchInput = true
        compare(viewHelper.formatTimeByDevice(5400), "1h 30m")
        dataModel.isTouchInput = false
    }

    function test_toJiraColor_data() {
        return [
            { tag: "yellow", name: "yellow", color: "#ffab00" },
            { tag: "green", name: "green", color: "#36b37e" },
            { tag: "blue-gray", name: "blue-gray", color: "#172b4d" },
            { tag: "medium-gray", name: "medium-gray", color: "gray" },
            { tag: "plain name", name: "red", color: "red" },
        ]
    }

    function test_toJiraColor(row) {
        compare(String(viewHelper.toJiraColor(row.name)).toLowerCase(), row.color)
    }

    function test_getIssueIcon_data() {
        return [
            { tag: "undefined", url: undefined, icon: "" },
            { tag: "empty", url: "", icon: "" },
            { tag: "svg becomes png", url: "https://cdn.example.org/task.svg?size=medium",
              icon: "https://cdn.example.org/task.png?size=medium&format=png" },
            { tag: "svg at the end", url: "https://cdn.example.org/bug.svg",
              icon: "https://cdn.example.org/bug.png" },
            { tag: "relative avatar", url: "/secure/viewavatar?size=xsmall&avatarId=1",
              icon: "https://jira.example.org/secure/viewavatar?size=large&avatarId=1"
                    + "&format=png" },
            { tag: "other host stays", url: "http://other.example.org/a?size=xsmall",
              icon: "http://other.example.org/a?size=large&format=png" },
            { tag: "own host not doubled", url: "https://jira.example.org/i.png",
              icon: "https://jira.example.org/i.png" },
        ]
    }

    function test_getIssueIcon(row) {
        compare(viewHelper.getIssueIcon(row.url), row.icon)
    }

    function test_errorMessage_data() {
        var err = new Error("Host requires authentication")
        var httpErr = new Error("Error transferring http://127.0.0.1/rest/api/2/myself - "
                                + "server replied: Bad Gateway")
        httpErr.status = 502
        var bareErr = new Error("Unknown error")
        bareErr.status = 500
        return [
            { tag: "jira messages", response: { errorMessages: ["a", "b"] }, err: err,
              text: "a,b" },
            // Without Jira's messages the status and reason say what happened.
            { tag: "empty jira messages", response: { errorMessages: [] }, err: httpErr,
              text: "HTTP 502 Bad Gateway" },
            { tag: "html page", response: "<html>Bad gateway</html>", err: httpErr,
              text: "HTTP 502 Bad Gateway" },
            { tag: "status without reason", response: null, err: bareErr, text: "HTTP 500" },
            { tag: "field errors", response: { errorMessages: [],
                                               errors: { timeLogged: "Time must be set." } },
              err: httpErr, text: "Time must be set." },
            { tag: "error text", response: null, err: err,
              text: "Error: Host requires authentication" },
            { tag: "body without messages", response: { errors: {} }, err: err,
              text: "Error: Host requires authentication" },
            { tag: "nothing", response: undefined, err: undefined, text: "" },
        ]
    }

    function test_errorMessage(row) {
        compare(viewHelper.errorMessage(row.response, row.err), row.text)
    }

    function test_setAlpha() {
        var color = viewHelper.setAlpha("#0052CC", 0.5)
        compare(color.a, 0.5)
        compare(Qt.colorEqual(Qt.rgba(color.r, color.g, color.b, 1), "#0052CC"), true)
    }

    function test_paletteAndSizes() {
        compare(String(viewHelper.jiraNeutral20).toUpperCase(), "#F4F5F7")
        compare(String(viewHelper.jiraBlue).toUpperCase(), "#0052CC")
        verify(viewHelper.scrollBarWidth > 0)
    }

    function test_openCachedIssueShowsAtOnce() {
        stack.pages = [rootPage, { issueId: "old" }]
        stack.pushed = []
        logic.loaded = []
        dataModel.cached = { "10001": {} }
        viewHelper.openIssue("10001", rootPage)
        compare(logic.loaded, ["10001"], "the issue is refreshed")
        compare(stack.pushed.length, 1)
        compare(stack.pushed[0].issueId, "10001")
        verify(stack.pushed[0].source.endsWith("/qml/pages/IssueDetailPage.qml"),
               stack.pushed[0].source)
        compare(stack.pages.length, 2, "pages above the list were popped first")
    }

    function test_openUncachedIssueWaitsForTheLastRequest() {
        stack.pages = [rootPage]
        stack.pushed = []
        dataModel.cached = ({})
        viewHelper.openIssue("1", rootPage)
        viewHelper.openIssue("2", rootPage)
        compare(stack.pushed.length, 0)
        dataModel.issueLoaded("1")
        compare(stack.pushed.length, 0, "a replaced request is not shown")
        dataModel.issueLoaded("3")
        compare(stack.pushed.length, 0, "another issue's load leaves the request")
        dataModel.issueLoaded("2")
        compare(stack.pushed.length, 1)
        compare(stack.pushed[0].issueId, "2")
        dataModel.issueLoaded("2")
        compare(stack.pushed.length, 1, "the request is cleared once shown")
    }
}
