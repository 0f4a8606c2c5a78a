import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0

// The issue page's presentation of a cached issue: time tracking as bar and texts, the
// description and the fallbacks of missing parts. The issue cache is a stand-in holding the
// issue objects each case needs, in the shape Jira's search returns them.
TestCase {
    id: testCase
    name: "IssueDetail"
    when: windowShown

    property var window: null

    Component {
        id: windowComponent

        App {
            id: app

            property alias dataModel: dataModel
            property alias stack: stack
            property alias viewHelper: viewHelper
            property alias logic: logic
            property alias navigation: navigation

            width: 600
            height: 800

            Logic { id: logic }
            ViewHelper { id: viewHelper }
            QtObject {
                id: navigation
                property int currentIndex: 1
            }

            // What the page reads of the data model.
            QtObject {
                id: dataModel

                property var issues: ({})
                property string jiraSiteBaseUrl: "http://127.0.0.1:9"
                property string jiraBaseUrl: "http://127.0.0.1:9"
                property bool loading: false
                property QtObject favorites: QtObject {
                    signal favoriteUpdated(string issueId, bool favorite)
                    function isFavorite(issueId) { return false }
                    function setFavorite(issueId, favorite) { favoriteUpdated(issueId, favorite) }
                }
            }

            NavigationStack {
                id: stack
                AppPage { title: "Search" }
            }
        }
    }

    function issue(fields, rendered) {
        var base = { "summary": "Plan the sprint",
                     "issuetype": { "iconUrl": "/icons/task.svg" },
                     "status": { "name": "In Progress",
                                 "statusCategory": { "colorName": "yellow" } } }
        for (var key in fields)
            base[key] = fields[key]
        return { "id": "10001", "key": "ZL-1", "fields": base,
                 "renderedFields": rendered || {} }
    }

    function open(cached) {
        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        if (cached)
            window.dataModel.issues = { "10001": cached }
        window.stack.push(Qt.resolvedUrl("qrc:/qml/pages/IssueDetailPage.qml"),
                          { "issueId": "10001" })
        tryCompare(window.stack, "depth", 2)
        return window.stack.currentPage
    }

    function test_timeTracking_data() {
        return [
            { tag: "nothing", spent: 0, estimate: 0, original: 0, green: 0, yellow: 0,
              logged: "No time logged", right: "" },
            { tag: "logged without estimate", spent: 3600, estimate: 0, original: 0, green: 1,
              yellow: 1, logged: "1h logged", right: "" },
            { tag: "under estimate", spent: 1800, estimate: 5400, original: 7200, green: 0.25,
              yellow: 0, logged: "30m logged", right: "1h 30m" },
            { tag: "on estimate", spent: 3600, estimate: 0, original: 3600, green: 1, yellow: 0,
              logged: "1h logged", right: "" },
            { tag: "over estimate", spent: 7200, estimate: 0, original: 3600, green: 1,
              yellow: 0.5, logged: "2h logged", right: "1h over original estimate" }
        ]
    }

    function test_timeTracking(data) {
        var page = open(issue({ "timespent": data.spent, "timeestimate": data.estimate,
                                "timeoriginalestimate": data.original }))
        compare(page.greenShare, data.green)
        compare(page.yellowShare, data.yellow)
        compare(page.loggedText, data.logged)
        compare(page.remainingText, data.right)
    }

    function test_descriptionAndFallbacks() {
        var page = open(issue({ "description": "Plain text", "components": [] },
                              { "description": "" }))
        compare(page.descriptionContent, "Plain text", "the plain form when none is rendered")
        compare(page.componentsText, "-")
        compare(page.assigneeText, "Unassigned")
        compare(page.reporterText, "-")

        var rendered = open(issue({ "description": "Plain",
                                    "components": [{ "name": "A" }, { "name": "B" }],
                                    "assignee": { "displayName": "Anna",
                                                  "avatarUrls": { "16x16": "http://127.0.0.1:9/a/16",
                                                                  "48x48": "http://127.0.0.1:9/a/48" } } },
                                  { "description": "<p>Rendered</p>" }))
        compare(rendered.descriptionContent, "<p>Rendered</p>")
        compare(rendered.componentsText, "A, B")
        compare(rendered.assigneeText, "Anna")
        compare(rendered.lastAvatar(rendered._fields.assignee), "http://127.0.0.1:9/a/48")
    }

    function test_notCached() {
        var page = open(null)
        compare(page.key, "")
        compare(page.loggedText, "No time logged")
        compare(page.componentsText, "-")
        compare(page.assigneeText, "Unassigned")
        compare(page.title, "Issue")
        // Once the issue arrives in the cache, everything fills in.
        window.dataModel.issues = { "10001": issue({ "timespent": 60 }) }
        compare(page.key, "ZL-1")
        compare(page.loggedText, "1m logged")
    }

    function test_startTimerGoesToTheWorklogs() {
        var page = open(issue({}))
        var started = []
        window.logic.startWorklog.connect(function (tempId, issueId) { started.push(issueId) })
        page.startTimer()
        compare(started, ["10001"])
        tryCompare(window.stack, "depth", 1)
        compare(window.navigation.currentIndex, 0)
    }
}
