import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluTest 1.0

// The worklogs by day as a German user sees them (this suite runs in a German locale): the
// day headings name the weekday in German, the totals under them are the worker's for the
// same day, and the durations read as the application writes them.
TestCase {
    id: testCase
    name: "DayHeadings"
    when: windowShown

    property var window: null
    property var dataModel: window ? window.dataModel : null

    FakeJira { id: jira }

    Component {
        id: windowComponent
        ZoluTestWindow {}
    }

    readonly property var germanWeekdays: ["Sonntag", "Montag", "Dienstag", "Mittwoch",
                                           "Donnerstag", "Freitag", "Samstag"]

    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function daysAgo(days, hours, minutes) {
        var date = new Date()
        date.setHours(hours, minutes, 0, 0)
        date.setDate(date.getDate() - days)
        return date
    }

    function twoDigits(number) {
        return number < 10 ? "0" + number : String(number)
    }

    // The day key written out by hand: "dddd dd.MM." with the German weekday.
    function germanKey(date) {
        return germanWeekdays[date.getDay()] + " " + twoDigits(date.getDate()) + "."
                + twoDigits(date.getMonth() + 1) + "."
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

    function initTestCase() {
        verify(jira.start())
        jira.addUser({ "name": "anna", "password": "secret", "accountId": "acc-anna",
                       "displayName": "Anna Example" })
        jira.addIssue({ "id": "10001", "key": "ZL-1", "summary": "Plan the sprint",
                        "status": "In Progress", "statusColor": "yellow" })
        // The suite runs where it is day (the runner picks the time zone), so 01:00 today
        // lies before now.
        jira.addWorklog({ "issueId": "10001", "author": "anna",
                          "started": jiraTime(daysAgo(0, 1, 0)), "timeSpentSeconds": 4800 })
        jira.addWorklog({ "issueId": "10001", "author": "anna",
                          "started": jiraTime(daysAgo(1, 10, 0)), "timeSpentSeconds": 7200 })
        jira.addWorklog({ "issueId": "10001", "author": "anna",
                          "started": jiraTime(daysAgo(1, 14, 30)), "timeSpentSeconds": 1800 })
        window = windowComponent.createObject(null)
        verify(window)
        window.visible = true
        tryVerify(function () { return window.dataModel.initialized })
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    function test_germanDayHeadings() {
        compare(Qt.locale().name, "de_DE")
        window.logic.login(false, jira.baseUrl, "anna", "secret")
        tryVerify(function () { return dataModel.initialDataLoaded }, 10000)
        var page = window.timingPage
        tryCompare(page.sortedModel, "count", 3, 10000)

        var today = germanKey(daysAgo(0, 1, 0))
        var yesterday = germanKey(daysAgo(1, 10, 0))
        var rows = []
        for (var i = 0; i < page.sortedModel.count; ++i)
            rows.push(page.sortedModel.get(i).workday)
        compare(rows, [today, yesterday, yesterday])

        // The worker's totals are kept under the page's keys.
        tryVerify(function () { return dataModel.getWorkdayTotal(today) === 4800 }, 10000,
                  "today's total under today's key")
        compare(dataModel.getWorkdayTotal(yesterday), 9000)
        compare(dataModel.getCurrentWorkdayTotal(), 4800)
        compare(page.sectionTitle(today), today + ", 1 hour 20 minutes")
        compare(page.sectionTitle(yesterday), yesterday + ", 2 hours 30 minutes")
        var list = page.listView
        tryVerify(function () {
            return findItem(list, function (item) {
                return item.visible !== false && item.text === today + ", 1 hour 20 minutes"
            }) !== null
        }, 5000, "today's heading shown")
    }
}
