import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluTest 1.0
import ZoluUiTest 1.0

// The worklogs page as it is drawn in a real window: the totals band in the tint colour with
// white figures and the soft shadows of the avatar and the start button, day sections, a
// running timer's mint badge and the shadow of a row's action bar. The screenshots are kept in
// $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "WorklogsVisual"
    when: windowShown

    property var window: null

    FakeJira { id: jira }
    FakeJira { id: flakyJira }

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

    function findItem(root, predicate) {
        if (predicate(root))
            return root
        for (var i = 0; i < root.children.length; ++i) {
            var found = findItem(root.children[i], predicate)
            if (found)
                return found
        }
        return null
    }

    // A shadow darkens the colour beneath it a little; far from its item it leaves it alone.
    function verifyShadow(image, item, x, y, background, what) {
        var shaded = colorAt(image, item, x, y)
        var beyond = colorAt(image, item, x, y + window.dp(8))
        verify(Math.abs(beyond.hslLightness - background.hslLightness) < 0.01,
               what + ": " + beyond + " beyond the shadow is not " + background)
        verify(shaded.hslLightness < background.hslLightness - 0.04,
               what + ": " + shaded + " is not darker than " + background)
        verify(shaded.hslLightness > background.hslLightness - 0.3,
               what + ": " + shaded + " is not a soft shadow on " + background)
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

        // The avatar and the start button cast their shadows down onto the band.
        var band = window.viewHelper.jiraBlue
        var avatar = findItem(header, function (item) { return item._placeholder !== undefined })
        var start = findItem(header, function (item) {
            return item.iconType === IconType.playcircle })
        verify(avatar && start)
        verifyShadow(image, avatar, avatar.width / 2, avatar.height + window.dp(2), band, "avatar")
        // The glyph is a white disc: its shadow lies just below the disc's lowest white pixel.
        var edge = start.height - 1
        while (edge > 0 && colorAt(image, start, start.width / 2, edge).hslLightness < 0.9)
            --edge
        verifyShadow(image, start, start.width / 2, edge + window.dp(2), band, "start button")

        // A row under the pointer shows its action bar, which casts a shadow on the row.
        var row = null
        for (var k = 0; k < list.contentItem.children.length && !row; ++k) {
            var candidate = list.contentItem.children[k]
            if (candidate.tracking === false && candidate.actionBar !== undefined
                    && candidate.visible)
                row = candidate
        }
        verify(row)
        tryVerify(function () {
            mouseMove(row, 30, row.height / 2)
            mouseMove(row, 31, row.height / 2)
            return row.actionBar.opacity === 1
        }, 5000, "the action bar is shown")
        waitForRendering(window.contentItem)
        wait(300)
        image = grabImage(window.contentItem)
        if (dir)
            image.save(dir + "/worklogs-row-actions.png")
        var bar = row.actionBar
        // The row beneath is highlighted while the pointer is over it.
        var highlight = colorAt(image, row, 5, row.height - 3)
        verifyShadow(image, bar, bar.width / 2, bar.height + window.dp(1), highlight, "action bar")
    }

    function keepPicture(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        waitForRendering(window.contentItem)
        if (dir)
            grabImage(window.contentItem).save(dir + "/" + name + ".png")
    }

    // Clear Cache while Jira cannot be reached: the failed load is told, and the page says
    // that the worklogs could not be loaded rather than that there are none. They show once
    // Jira answers the data model's retry.
    function test_failedLoadAfterClearCacheIsNotEmpty() {
        verify(flakyJira.start())
        flakyJira.addUser({ "name": "ben", "password": "secret", "accountId": "acc-ben",
                            "displayName": "Ben Example" })
        flakyJira.addIssue({ "id": "10001", "key": "ZL-1", "summary": "Plan the sprint" })
        flakyJira.addWorklog({ "issueId": "10001", "author": "ben",
                               "started": jiraTime(at(0, 9, 0)), "timeSpentSeconds": 5400,
                               "comment": "Planning" })
        flakyJira.addWorklog({ "issueId": "10001", "author": "ben",
                               "started": jiraTime(at(0, 11, 0)), "timeSpentSeconds": 900,
                               "comment": "" })

        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.dataModel.retryInterval = 200
        window.visible = true
        tryVerify(function () { return window.dataModel.initialized })
        window.logic.login(false, flakyJira.baseUrl, "ben", "secret")
        tryVerify(function () { return window.dataModel.initialDataLoaded }, 15000)
        var page = window.stackOf(0).getPage(0)
        tryCompare(page.listView, "count", 2, 10000)
        tryCompare(page.totalsHeader, "todayText", "1h 45m")

        // The reload finds Jira down behind its proxy (a dropped connection the network layer
        // sends again by itself); the retry's profile request waits until the page is seen.
        flakyJira.failNext("GET", "/rest/api/2/worklog/updated", 503)
        flakyJira.holdRequests("/rest/api/2/myself")
        var answered = DialogAnswerer.answered
        DialogAnswerer.answerNext(true)
        window.logic.clearCacheAndReload()
        tryVerify(function () { return DialogAnswerer.answered > answered }, 15000)
        compare(DialogAnswerer.lastTitle, "Error")
        verify(DialogAnswerer.lastText.indexOf("Could not load worklogs:") === 0)
        var empty = null
        tryVerify(function () {
            empty = findItem(page, function (item) {
                return item.headerText !== undefined && item.detailText !== undefined
                        && item.visible
            })
            return empty !== null
        }, 10000)
        compare(empty.headerText, "Worklogs cannot be shown yet")
        compare(empty.detailText, "Your worklogs could not be loaded from Jira. Trying again…")
        compare(page.listView.count, 0)
        // Nothing loaded is no total of nothing.
        compare(page.totalsHeader.todayText, "\u2013")
        compare(page.totalsHeader.weekText, "\u2013")
        keepPicture("worklogs-load-failed")

        // Jira answers again: the retry loads the worklogs without the user pulling.
        tryVerify(function () { return flakyJira.heldCount() > 0 }, 15000)
        flakyJira.releaseHeldRequests()
        tryCompare(page.listView, "count", 2, 15000)
        tryCompare(page.totalsHeader, "todayText", "1h 45m")
        tryCompare(empty, "problem", "")
        compare(page.totalsHeader.weekText, "1h 45m")
        keepPicture("worklogs-loaded-again")
    }
}
