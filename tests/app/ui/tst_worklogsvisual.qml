import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluTest 1.0

// The worklogs page as it is drawn in a real window: the totals band in the tint colour with
// white figures, day sections and a running timer's mint badge. The screenshot is kept in
// $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "WorklogsVisual"
    when: windowShown

    property var window: null

    FakeJira { id: jira }

    Component {
        id: windowComponent
        ZoluTestWindow {
            width: 1000
            height: 720
        }
    }

    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function at(daysBack, hours, minutes) {
        var date = new Date()
        date.setDate(date.getDate() - daysBack)
        date.setHours(hours, minutes, 0, 0)
        return date
    }

    function colorAt(image, item, x, y) {
        var point = item.mapToItem(window.contentItem, x, y)
        return image.pixel(Math.round(point.x), Math.round(point.y))
    }

    function test_worklogsPage() {
        verify(jira.start())
        jira.addUser({ "name": "anna", "password": "secret", "accountId": "acc-anna",
                       "displayName": "Anna Example" })
        jira.addIssue({ "id": "10001", "key": "ZL-1", "summary": "Plan the sprint" })
        jira.addIssue({ "id": "10002", "key": "ZL-2", "summary": "Fix the login" })
        jira.addWorklog({ "issueId": "10001", "author": "anna", "started": jiraTime(at(0, 9, 0)),
                          "timeSpentSeconds": 5400, "comment": "Planning" })
        jira.addWorklog({ "issueId": "10002", "author": "anna",
                          "started": jiraTime(at(0, 11, 0)), "timeSpentSeconds": 1800,
                          "comment": "" })
        jira.addWorklog({ "issueId": "10002", "author": "anna",
                          "started": jiraTime(at(1, 10, 0)), "timeSpentSeconds": 7200,
                          "comment": "Debugging" })

        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        tryVerify(function () { return window.dataModel.initialized })
        window.logic.login(false, jira.baseUrl, "anna", "secret")
        tryVerify(function () { return window.dataModel.initialDataLoaded }, 15000)
        var page = window.stackOf(0).getPage(0)
        tryCompare(page.listView, "count", 3, 10000)
        window.logic.startNewWorklog("10001")
        tryCompare(page.listView, "count", 4, 10000)
        tryCompare(page.totalsHeader, "todayText", "2h")
        // The pointer rests outside the list, so that no row shows its action bar.
        mouseMove(window.contentItem, 100, 600)
        wait(50)
        mouseMove(window.contentItem, 101, 600)
        waitForRendering(window.contentItem)
        wait(300)

        var image = grabImage(window.contentItem)
        var dir = system.env.SARVO_TEST_ARTEFACTS
        if (dir)
            image.save(dir + "/worklogs-page.png")

        // The band is drawn in the tint colour.
        var header = page.totalsHeader
        compare(String(colorAt(image, header, header.width / 2, 3)),
                String(window.viewHelper.jiraBlue).toLowerCase())
        // The running timer's badge is mint.
        var list = page.listView
        var running = null
        for (var i = 0; i < list.contentItem.children.length; ++i) {
            var child = list.contentItem.children[i]
            if (child.tracking === true)
                running = child
        }
        verify(running)
        var badge = running.children[1].children[2].children[0]
        compare(String(colorAt(image, badge, 2, badge.height / 2)), "#acf5d2")
    }
}
