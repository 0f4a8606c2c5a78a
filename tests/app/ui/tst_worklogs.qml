import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluTest 1.0
import ZoluUiTest 1.0

// A day with the application, as a person has it: sign in through the server form, see the
// worklogs by day with their totals, run a timer, add, change and delete worklogs in the
// editor, read an issue, search, keep a favourite and sign out. The window holds the real
// data model, which talks to the fake Jira on 127.0.0.1. The steps build on each other and
// run in the order of their names.
TestCase {
    id: testCase
    name: "Worklogs"
    when: windowShown

    property var window: null
    property var dataModel: window ? window.dataModel : null

    FakeJira { id: jira }

    Component {
        id: windowComponent
        ZoluTestWindow {}
    }

    // Today at the given local time, as Jira writes it.
    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function today(hours, minutes) {
        var date = new Date()
        date.setHours(hours, minutes, 0, 0)
        return date
    }

    function daysAgo(days, hours) {
        var date = today(hours, 0)
        date.setDate(date.getDate() - days)
        return date
    }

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

    // A list makes its delegates when it is next laid out, after its count has changed.
    function waitForItem(root, predicate) {
        var found = null
        tryVerify(function () {
            found = findItem(root, predicate)
            return found !== null
        }, 10000)
        return found
    }

    function visibleItem(root, predicate) {
        return findItem(root, function (item) {
            return item.visible !== false && predicate(item)
        })
    }

    function findText(root, text) {
        return visibleItem(root, function (item) { return item.text === text })
    }

    // Native dialogs take the activation; typing goes to the window once it has it back.
    function activate() {
        window.requestActivate()
        tryVerify(function () { return window.active })
    }

    function typeInto(field, text) {
        activate()
        mouseClick(field)
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Delete)
        keySequence(text)
    }

    function keySequence(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function timingPage() {
        return window.stackOf(0).getPage(0)
    }

    function worklogList() {
        return timingPage().listView
    }

    function rowOf(worklogId) {
        var list = worklogList()
        return findItem(list.contentItem, function (item) {
            return item.actionBar !== undefined && item.id === worklogId && item.visible
        })
    }

    function indexOf(worklogId) {
        var model = timingPage().sortedModel
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).id === worklogId)
                return i
        }
        return -1
    }

    // Hovers the row of a worklog until its action bar shows, then returns the row.
    function hoverRow(worklogId) {
        activate()
        var row = null
        worklogList().positionViewAtIndex(indexOf(worklogId), ListView.Center)
        wait(100)
        tryVerify(function () {
            row = rowOf(worklogId)
            if (!row)
                return false
            mouseMove(row, 30, row.height / 2)
            mouseMove(row, 31, row.height / 2)
            return row.actionBar.opacity === 1
        }, 5000, "the action bar of " + worklogId)
        return row
    }

    function actionButton(row, icon) {
        return findItem(row.actionBar, function (item) {
            return item.iconType === icon && item.visible && item.flat !== undefined })
    }

    function initTestCase() {
        verify(jira.start())
        jira.addUser({ "name": "anna", "password": "secret", "accountId": "acc-anna",
                       "displayName": "Anna Example" })
        jira.addUser({ "name": "ben", "password": "other", "accountId": "acc-ben",
                       "displayName": "Ben Other" })
        jira.addIssue({ "id": "10001", "key": "ZL-1", "summary": "Plan the sprint",
                        "status": "In Progress", "statusColor": "yellow" })
        jira.addIssue({ "id": "10002", "key": "ZL-2", "summary": "Fix the login",
                        "status": "Done", "statusColor": "green",
                        "description": "Users cannot sign in." })
        jira.addWorklog({ "issueId": "10001", "author": "anna", "started": jiraTime(today(0, 45)),
                          "timeSpentSeconds": 5400, "comment": "Planning" })
        jira.addWorklog({ "issueId": "10002", "author": "anna",
                          "started": jiraTime(daysAgo(1, 10)), "timeSpentSeconds": 7200,
                          "comment": "" })
        jira.addWorklog({ "issueId": "10002", "author": "ben", "started": jiraTime(today(8, 0)),
                          "timeSpentSeconds": 600, "comment": "Not Anna's" })
        jira.setJqlResult("issuekey in issueHistory()", ["10002", "10001"])
        jira.setJqlResult("resolution = Unresolved ORDER BY updated DESC", ["10001"])
        jira.addFilter("Team board", "ORDER BY created DESC")

        window = windowComponent.createObject(null)
        verify(window)
        window.visible = true
        window.requestActivate()
        tryVerify(function () { return window.active })
        tryVerify(function () { return window.dataModel.initialized })
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    function test_01_signInThroughTheServerForm() {
        tryVerify(function () { return window.loginLoader.item !== null })
        var login = window.loginLoader.item
        // The server tab shows the form.
        login.tabBar.itemAt(1).clicked()
        tryCompare(login, "isCloudLogin", false)
        verify(login.flickable.visible)

        typeInto(login.siteInput, jira.baseUrl)
        typeInto(login.usernameInput, "anna")
        verify(!login.loginButton.enabled, "Sign In waits for all three fields")
        typeInto(login.passwordInput, "wrong")
        verify(login.loginButton.enabled)

        // A wrong password: the banner and the explanation of API tokens.
        mouseClick(login.loginButton)
        tryCompare(login.inputIncorrectDisplay, "opacity", 1, 10000)
        compare(login.inputIncorrectDisplay.customErrorMessage,
                "Error: Host requires authentication")
        tryVerify(function () { return login.jiraApiTokenInfoDialog.visible
                                       || login.jiraApiTokenInfoDialog.isOpen })
        login.jiraApiTokenInfoDialog.close()
        verify(login.loginButton.enabled, "the fields are still filled")

        // Typing hides the banner; the right password signs in.
        typeInto(login.passwordInput, "secret")
        tryCompare(login.inputIncorrectDisplay, "opacity", 0)
        keyClick(Qt.Key_Return)
        tryVerify(function () { return dataModel.loggedIn }, 10000)
        tryVerify(function () { return !window.loginLoader.active })
        var profile = jira.requestsTo("GET", "/rest/api/2/myself")
        var last = profile[profile.length - 1]
        compare(last.headers["authorization"], "Basic " + Qt.btoa("anna:secret"))
    }

    function test_02_worklogsByDayWithTotals() {
        tryVerify(function () { return dataModel.initialDataLoaded }, 10000)
        var list = worklogList()
        tryCompare(list, "count", 2, 10000)
        var page = timingPage()
        // Newest first; Ben's worklog is not Anna's.
        compare(page.sortedModel.get(0).issueId, "10001")
        compare(page.sortedModel.get(1).issueId, "10002")
        var todayKey = Qt.formatDate(today(0, 45), dataModel.workdayFormat)
        var yesterdayKey = Qt.formatDate(daysAgo(1, 10), dataModel.workdayFormat)
        compare(page.sortedModel.get(0).workday, todayKey)
        compare(page.sectionTitle(todayKey), todayKey + ", 1 hour 30 minutes")
        compare(page.sectionTitle(yesterdayKey), yesterdayKey + ", 2 hours")
        tryVerify(function () { return findText(list, todayKey + ", 1 hour 30 minutes") !== null },
                  5000, "today's section shown")

        var header = page.totalsHeader
        compare(header.todayText, "1h 30m")
        var sameWeek = window.dataModel.getWeekNumber(daysAgo(1, 10))
                === window.dataModel.getCurrentWeekNumber()
        compare(header.weekText, sameWeek ? "3h 30m" : "1h 30m")
        compare(header.weekNumberText, "W" + dataModel.getCurrentWeekNumber())
    }

    function test_03_startAndStopATimer() {
        var list = worklogList()
        var row = hoverRow(timingPage().sortedModel.get(0).id)
        var play = actionButton(row, IconType.play)
        verify(play)
        mouseClick(play)
        tryCompare(list, "count", 3)
        var running = timingPage().sortedModel.get(0)
        verify(running.tracking, "a new timer is the newest row")
        verify(running.id.indexOf("UNSAVED_") === 0)
        // Running timers add nothing to the totals.
        compare(timingPage().totalsHeader.todayText, "1h 30m")

        wait(300)
        var runningRow = hoverRow(running.id)
        tryVerify(function () { return runningRow.badgeValue.length > 0 })
        compare(String(runningRow.badgeColor), "#acf5d2")
        var stop = actionButton(runningRow, IconType.stop)
        verify(stop)
        jira.clearRequests()
        DialogAnswerer.answerNext(true, "Sprint planning done")
        mouseClick(stop)
        tryVerify(function () { return jira.requestsTo("POST", "/worklog").length === 1 }, 10000)
        var sent = jira.requestsTo("POST", "/worklog")[0]
        compare(DialogAnswerer.lastTitle, "Comment")
        compare(sent.path, "/rest/api/2/issue/10001/worklog")
        compare(sent.json.comment, "Sprint planning done")
        compare(sent.json.timeSpentSeconds, 60, "a timer logs at least a minute")
        compare(sent.json.started, running.started)
        tryVerify(function () {
            for (var i = 0; i < list.count; ++i) {
                if (timingPage().sortedModel.get(i).tracking)
                    return false
            }
            return list.count === 3
        }, 10000)
        tryCompare(timingPage().totalsHeader, "todayText", "1h 31m")
    }

    function test_04_cancelledCommentKeepsTheTimer() {
        var list = worklogList()
        timingPage()._startTimer(0)
        var running = null
        tryVerify(function () {
            var model = timingPage().sortedModel
            for (var i = 0; i < model.count; ++i) {
                if (model.get(i).tracking)
                    running = model.get(i)
            }
            return running !== null
        })
        jira.clearRequests()
        DialogAnswerer.answerNext(false)
        timingPage()._stopTimer(indexOf(running.id))
        tryCompare(DialogAnswerer, "pending", 0, 10000)
        wait(200)
        compare(jira.requestsTo("POST", "/worklog").length, 0)
        verify(timingPage().sortedModel.get(indexOf(running.id)).tracking)
        // Discarding (confirmed on the desktop) drops it without saving.
        var runningRow = hoverRow(running.id)
        var discard = actionButton(runningRow, IconType.trasho)
        DialogAnswerer.answerNext(true)
        mouseClick(discard)
        tryVerify(function () { return indexOf(running.id) === -1 }, 10000)
        compare(DialogAnswerer.lastTitle, "Do you really want to discard this running timer?")
        compare(jira.requestsTo("POST", "/worklog").length, 0)
    }

    function editorPage() {
        var stack = window.stackOf(0)
        return stack.depth > 1 ? stack.currentPage : null
    }

    function test_05_editAWorklogInTheEditor() {
        var page = timingPage()
        var index = -1
        for (var i = 0; i < page.sortedModel.count; ++i) {
            if (page.sortedModel.get(i).comment === "Planning")
                index = i
        }
        verify(index >= 0)
        var worklogId = page.sortedModel.get(index).id
        var row = rowOf(worklogId)
        mouseClick(row, 30, row.height / 2)
        tryVerify(function () { return editorPage() !== null })
        var editor = editorPage()
        compare(editor.title, "Worklog")
        verify(!editor.edited)
        compare(editor.worklog.id, worklogId)
        compare(worklogList().currentIndex, index)

        var spent = editor.spentTimeText
        compare(spent.text, "1h 30m")
        jira.clearRequests()
        typeInto(spent, "2h")
        verify(editor.edited)
        keyClick(Qt.Key_Return)
        tryVerify(function () { return jira.requestsTo("PUT", "/worklog/").length === 1 }, 10000)
        var sent = jira.requestsTo("PUT", "/worklog/")[0]
        compare(sent.path, "/rest/api/2/issue/10001/worklog/" + worklogId)
        compare(sent.json.timeSpentSeconds, 7200)
        compare(sent.json.comment, "Planning")
        // Linking kept the end: two hours spent now start half an hour earlier.
        var expectedStart = new Date(today(0, 45).getTime() - 1800 * 1000)
        compare(sent.json.started, jiraTime(expectedStart))
        tryCompare(editor, "title", "Worklog")
        verify(!editor.edited)
        tryCompare(timingPage().totalsHeader, "todayText", "2h 1m", 10000)
    }

    function test_06_addAWorklogFromARow() {
        var editor = editorPage()
        verify(editor)
        // "Add Worklog" opens a blank worklog for the same issue.
        var addButton = visibleItem(editor, function (item) {
            return item.text === "Add Worklog" && item.hasOwnProperty("flat") })
        verify(addButton)
        mouseClick(addButton)
        tryVerify(function () { return editorPage() !== editor })
        var newEditor = editorPage()
        compare(newEditor.title, "Add Worklog")
        verify(newEditor.edited)
        compare(newEditor.worklog.timeSpentSeconds, 60)
        jira.clearRequests()
        var count = worklogList().count
        // The time spent is selected and focused for typing at once.
        tryVerify(function () { return newEditor.spentTimeText.activeFocus })
        compare(newEditor.spentTimeText.selectedText, "1m")
        activate()
        keySequence("45m")
        keyClick(Qt.Key_Return)
        tryVerify(function () { return jira.requestsTo("POST", "/worklog").length === 1 }, 10000)
        compare(jira.requestsTo("POST", "/worklog")[0].json.timeSpentSeconds, 2700)
        // A created worklog brings the user back to the list.
        tryCompare(window.stackOf(0), "depth", 1, 10000)
        tryCompare(worklogList(), "count", count + 1, 10000)
        compare(worklogList().currentIndex, -1)
    }

    function test_07_deleteAWorklog() {
        var page = timingPage()
        var worklog = null
        for (var i = 0; i < page.sortedModel.count; ++i) {
            if (page.sortedModel.get(i).comment === "Sprint planning done")
                worklog = page.sortedModel.get(i)
        }
        verify(worklog, "the worklog the timer logged")
        var row = hoverRow(worklog.id)
        var remove = actionButton(row, IconType.trasho)
        jira.clearRequests()
        // Declining keeps it.
        DialogAnswerer.answerNext(false)
        mouseClick(remove)
        tryCompare(DialogAnswerer, "pending", 0, 10000)
        wait(200)
        compare(jira.requestsTo("DELETE", "/worklog/").length, 0)
        DialogAnswerer.answerNext(true)
        row = hoverRow(worklog.id)
        remove = actionButton(row, IconType.trasho)
        mouseClick(remove)
        tryVerify(function () { return jira.requestsTo("DELETE", "/worklog/").length === 1 },
                  10000)
        compare(DialogAnswerer.lastTitle, "Do you really want to delete this worklog?")
        compare(jira.requestsTo("DELETE", "/worklog/")[0].path,
                "/rest/api/2/issue/" + worklog.issueId + "/worklog/" + worklog.id)
        tryCompare(worklogList(), "count", page.sortedModel.count, 10000)
        tryVerify(function () { return rowOf(worklog.id) === null }, 10000)
    }

    // The delete confirmation acts on the worklog it asked about, even when the list moved
    // while the question was open (a timer started above it).
    function test_07b_deleteActsOnTheWorklogAsked() {
        var page = timingPage()
        var target = null
        for (var i = 1; i < page.sortedModel.count && !target; ++i) {
            if (!page.sortedModel.get(i).tracking)
                target = page.sortedModel.get(i)
        }
        verify(target, "a worklog below another row")
        var neighbour = page.sortedModel.get(indexOf(target.id) - 1)
        var row = hoverRow(target.id)
        var remove = actionButton(row, IconType.trasho)
        jira.clearRequests()
        var startedTimer = false
        var startTimerMeanwhile = function (title) {
            if (startedTimer)
                return
            startedTimer = true
            window.logic.startNewWorklog("10002")
        }
        DialogAnswerer.dialogShown.connect(startTimerMeanwhile)
        DialogAnswerer.answerNext(true)
        mouseClick(remove)
        tryVerify(function () { return jira.requestsTo("DELETE", "/worklog/").length === 1 },
                  10000)
        DialogAnswerer.dialogShown.disconnect(startTimerMeanwhile)
        verify(startedTimer)
        compare(jira.requestsTo("DELETE", "/worklog/")[0].path,
                "/rest/api/2/issue/" + target.issueId + "/worklog/" + target.id)
        tryVerify(function () { return indexOf(target.id) === -1 }, 10000)
        verify(indexOf(neighbour.id) >= 0, "the neighbour stays")
        // The timer started meanwhile is dropped again.
        var running = null
        tryVerify(function () {
            for (var k = 0; k < page.sortedModel.count && !running; ++k) {
                if (page.sortedModel.get(k).tracking)
                    running = page.sortedModel.get(k)
            }
            return running !== null
        }, 10000, "the timer started meanwhile is listed")
        window.logic.removeRunningWorklog(running.id)
        tryVerify(function () { return indexOf(running.id) === -1 }, 10000)
    }

    // A copy made just after local midnight is dated on the local day. The suite runs east of
    // Greenwich (Europe/Berlin, or Asia/Tokyo around Berlin's midnight), where 00:30 is still
    // the day before in UTC.
    function test_copyJustAfterMidnight() {
        var page = timingPage()
        var now = new Date(2026, 11, 16, 0, 30, 0, 250)
        compare(now.getUTCDate(), 15, "the local day is ahead of UTC's")
        var original = new Date(Date.UTC(2026, 11, 10, 7, 15, 30))
        var copied = page.copyStartedDate("2026-12-10T07:15:30.000+0000", now)
        compare(copied.getFullYear(), 2026)
        compare(copied.getMonth(), 11)
        compare(copied.getDate(), 16)
        compare(copied.getHours(), original.getHours())
        compare(copied.getMinutes(), original.getMinutes())
        compare(copied.getSeconds(), 30)
        compare(Qt.formatDate(copied, window.dataModel.workdayFormat),
                Qt.formatDate(now, window.dataModel.workdayFormat))
    }

    function test_08_issueDetailFromTheEditor() {
        var page = timingPage()
        page._selected(0)
        tryVerify(function () { return editorPage() !== null })
        var editor = editorPage()
        var header = findItem(editor, function (item) {
            return item.hasOwnProperty("showAsLink") })
        verify(header)
        compare(header.key, "ZL-1")
        header.clicked(null)
        tryVerify(function () { return window.stackOf(0).currentPage.title === "Issue" })
        var detail = window.stackOf(0).currentPage
        compare(detail.key, "ZL-1")
        compare(detail.statusName, "In Progress")
        verify(detail.timeSpent > 0)
        compare(detail.loggedText, window.viewHelper.formatTime(detail.timeSpent) + " logged")
        compare(detail.assigneeText, "Unassigned")
    }

    function test_09_searchAndOpenAResult() {
        window.navigation.currentIndex = 1
        var stack = window.stackOf(1)
        tryVerify(function () { return stack && stack.depth === 1 })
        var search = stack.getPage(0)
        tryVerify(function () { return search.searchListView.initiallyLoaded }, 10000)
        // The recently viewed issues come first.
        tryCompare(search.searchListView, "count", 2, 10000)
        jira.clearRequests()
        activate()
        search.searchBar.textField.forceActiveFocus()
        tryVerify(function () { return search.searchBar.textField.activeFocus })
        keyClick("f")
        wait(100)
        compare(jira.requestsTo("GET", "/issue/picker").length, 0, "one letter searches nothing")
        keyClick("i")
        tryVerify(function () { return jira.requestsTo("GET", "/issue/picker").length === 1 })
        tryCompare(search.searchListView, "count", 1, 10000)
        var row = waitForItem(search.searchListView.contentItem, function (item) {
            return item.key === "ZL-2" && item.visible })
        mouseClick(row)
        tryVerify(function () { return stack.depth === 2 }, 10000)
        compare(stack.currentPage.key, "ZL-2")
        verify(stack.currentPage.descriptionContent.indexOf("Users cannot sign in.") >= 0)
    }

    function test_09b_filtersOpenTheirIssues() {
        window.navigation.currentIndex = 2
        var stack = window.stackOf(2)
        tryVerify(function () { return stack && stack.depth === 1 })
        var filters = stack.getPage(0)
        // The starred filter comes first, then the nine built-in ones.
        tryCompare(filters.filterModel, "length", 10)
        compare(filters.filterModel[0].text, "Team board")
        compare(filters.filterModel[1].text, "My open issues")
        compare(filters.filterModel[4].jql, "resolution = Unresolved ORDER BY updated DESC")
        filters.selectFilter(4)
        tryVerify(function () { return stack.depth === 2 })
        var list = stack.currentPage
        compare(list.title, "Open issues")
        tryVerify(function () { return list.initiallyLoaded }, 10000)
        tryCompare(list.listView, "count", 1, 10000)
        compare(filters.listView.currentIndex, 4)
        var row = waitForItem(list.listView.contentItem, function (item) {
            return item.key === "ZL-1" && item.visible })
        mouseClick(row)
        tryVerify(function () { return stack.depth === 3 }, 10000)
        compare(stack.currentPage.key, "ZL-1")
        stack.popAllExceptFirst()
        tryCompare(filters.listView, "currentIndex", -1)
    }

    function test_10_favouriteAnIssue() {
        window.navigation.currentIndex = 1
        var stack = window.stackOf(1)
        var detail = stack.currentPage
        var star = findItem(detail, function (item) {
            return item.hasOwnProperty("isFavorite") && item.hasOwnProperty("issueId")
                    && item.issueId === "10002" })
        verify(star)
        verify(!star.isFavorite)
        mouseClick(star)
        tryCompare(star, "isFavorite", true)
        window.navigation.currentIndex = 3
        var favorites = window.stackOf(3)
        tryVerify(function () { return favorites && favorites.depth === 1 })
        var list = favorites.getPage(0).listView
        tryCompare(list, "count", 1, 10000)
        var row = waitForItem(list.contentItem, function (item) {
            return item.key === "ZL-2" && item.visible })
        mouseClick(row)
        tryVerify(function () { return favorites.depth === 2 }, 10000)
        compare(favorites.currentPage.key, "ZL-2")
    }

    function test_11_signOutInTheSettings() {
        window.navigation.currentIndex = 4
        var stack = window.stackOf(4)
        tryVerify(function () { return stack && stack.depth === 1 })
        var settings = stack.getPage(0)
        verify(findText(settings.listView.headerItem, "Anna Example"))
        DialogAnswerer.answerNext(false)
        settings.selectRow(1)
        tryCompare(DialogAnswerer, "pending", 0, 10000)
        compare(DialogAnswerer.lastTitle, "Logout?")
        compare(DialogAnswerer.lastText, "")
        verify(dataModel.loggedIn, "cancelling keeps the user signed in")
        DialogAnswerer.answerNext(true)
        settings.selectRow(1)
        tryVerify(function () { return !dataModel.loggedIn }, 10000)
        tryVerify(function () { return window.loginLoader.item !== null })
    }
}
