import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluUiTest 1.0

// The worklog editor on its own: the time-spent grammar, the start time that follows the
// time spent, saving and its checks, discarding, and the actions it raises.
TestCase {
    id: testCase
    name: "WorklogEditor"
    when: windowShown

    property var window: null
    property var actions: []

    Component {
        id: windowComponent

        App {
            id: app

            property alias logic: logic
            property alias viewHelper: viewHelper
            property alias dataModel: dataModel
            property alias stack: stack

            width: 800
            height: 700

            Logic {
                id: logic
                onCreateWorklog: function (tempId, issueId, started, seconds, comment) {
                    testCase.actions.push({ action: "create", id: tempId, issueId: issueId,
                                            started: started, seconds: seconds,
                                            comment: comment })
                }
                onUpdateWorklog: function (worklogId, issueId, started, seconds, comment) {
                    testCase.actions.push({ action: "update", id: worklogId, issueId: issueId,
                                            started: started, seconds: seconds,
                                            comment: comment })
                }
                onDeleteWorklog: function (issueId, worklogId) {
                    testCase.actions.push({ action: "delete", id: worklogId, issueId: issueId })
                }
            }
            ViewHelper { id: viewHelper }
            DataModel { id: dataModel; dispatcher: logic }
            QtObject {
                id: navigation
                property int currentIndex: 2
            }

            NavigationStack {
                id: stack
                AppPage { title: "First" }
            }
        }
    }

    // One window serves all the tests: making a whole application window for each of the many
    // rows is what made the run outlast its time limit on a loaded machine. Each test starts
    // from the first page again, with no action recorded.
    function initTestCase() {
        window = windowComponent.createObject(testCase)
        verify(window)
        window.visible = true
        tryVerify(function () { return Theme.isInitialized })
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function init() {
        window.stack.popAllExceptFirst()
        tryCompare(window.stack, "depth", 1)
        tryVerify(function () { return !window.stack.transitioning })
        actions = []
        window.requestActivate()
        tryVerify(function () { return window.active })
    }

    function open(properties) {
        window.stack.push(Qt.resolvedUrl("qrc:/qml/pages/WorklogDetailPage.qml"),
                          properties)
        tryCompare(window.stack, "depth", 2)
        return window.stack.currentPage
    }

    function field(page, name) {
        return findChild(page, name) || page[name]
    }

    function test_timeSpentGrammar_data() {
        return [
            { tag: "1h 30m", text: "1h 30m", seconds: 5400 },
            { tag: "90m", text: "90m", seconds: 5400 },
            { tag: "1H30M", text: "1H30M", seconds: 5400 },
            { tag: "2 hours 30 minutes", text: "2 hours 30 minutes", seconds: 9000 },
            { tag: "1 day 2 hours", text: "1 day 2 hours", seconds: 93600 },
            { tag: "1d", text: "1d", seconds: 86400 },
            { tag: "45s", text: "45s", seconds: 45 },
            { tag: "1.5h", text: "1.5h", seconds: 3600 },
            { tag: "1,5h", text: "1,5h", seconds: 3600 },
            { tag: "1h30", text: "1h30", seconds: 3600 },
            { tag: "1 30m", text: "1 30m", seconds: 7800 },
            { tag: "2h -30m", text: "2h -30m", seconds: 5400 },
            { tag: "5 mins", text: "5 mins", seconds: 300 },
            { tag: "90", text: "90", seconds: 0 },
            { tag: "1w", text: "1w", seconds: 0 },
            { tag: "0s", text: "0s", seconds: 0 },
            { tag: "5 secs", text: "5 secs", seconds: 0 },
            { tag: "empty", text: "", seconds: 0 },
            { tag: "-1h", text: "-1h", seconds: -3600 },
            { tag: "2 minutes", text: "2 minutes", seconds: 120 },
            { tag: "1 hour", text: "1 hour", seconds: 3600 },
            { tag: "1 second", text: "1 second", seconds: 1 },
            { tag: "3 seconds", text: "3 seconds", seconds: 3 },
            { tag: "h", text: "h", seconds: 0 }
        ]
    }

    function test_timeSpentGrammar(data) {
        var page = open({ "issueId": "10001" })
        compare(page.parseTimeSpent(data.text), data.seconds)
    }

    function test_formatTimeReadsBack_data() {
        return [0, 1, 45, 59, 60, 61, 3600, 3630, 5400, 7260, 86400, 90000].map(function (s) {
            return { tag: String(s), seconds: s }
        })
    }

    // What formatTime writes always reads back to the seconds it shows.
    function test_formatTimeReadsBack(data) {
        var page = open({ "issueId": "10001" })
        var text = window.viewHelper.formatTime(data.seconds)
        var shown = data.seconds >= 60 ? data.seconds - data.seconds % 60 : data.seconds
        compare(page.parseTimeSpent(text), shown)
    }

    function test_newWorklog() {
        var before = Date.now()
        var page = open({ "issueId": "10001" })
        compare(page.title, "Add Worklog")
        verify(page.isNewWorklog)
        verify(page.edited)
        verify(page.worklog.id.indexOf("UNSAVED_") === 0)
        compare(page.worklog.id.length, "UNSAVED_".length + 32)
        compare(page.worklog.timeSpentSeconds, 60)
        var started = new Date(page.worklog.started).getTime()
        verify(started >= before - 61000 && started <= Date.now() - 59000)
        compare(page.spentTimeText.text, "1m")
        tryVerify(function () { return page.spentTimeText.activeFocus })
        compare(page.spentTimeText.selectedText, "1m")
    }

    function test_linkingMovesTheStart() {
        var start = new Date()
        start.setHours(10, 0, 0, 0)
        var page = open({ "issueId": "10001",
                          "worklog": { "id": "", "issueId": "10001", "timeSpentSeconds": 60,
                                       "comment": "", "started": start } })
        compare(page.startTimeText.text, "10:00")
        page.spentTimeText.forceActiveFocus()
        page.spentTimeText.text = "2h"
        compare(page.startTimeText.text, "08:01", "the end stays at 10:01")
        page.spentTimeText.text = "1m"
        compare(page.startTimeText.text, "10:00")

        // Typing a start switches linking off; the typed start then stays.
        page.startTimeText.forceActiveFocus()
        page.startTimeText.text = "09:15"
        verify(!page.isTimeLinked)
        page.spentTimeText.forceActiveFocus()
        page.spentTimeText.text = "3h"
        compare(page.startTimeText.text, "09:15")
    }

    function test_saveChecks_data() {
        return [
            { tag: "bad hour", time: "25:00", date: "15.12.2026", spent: "1h",
              hint: "Provide a valid date and time." },
            { tag: "bad day", time: "10:00", date: "32.12.2026", spent: "1h",
              hint: "Provide a valid date and time." },
            { tag: "zero", time: "10:00", date: "15.12.2026", spent: "0s",
              hint: "Provide the time spent." },
            { tag: "negative", time: "10:00", date: "15.12.2026", spent: "-1h",
              hint: "Provide the time spent." },
            { tag: "empty", time: "10:00", date: "15.12.2026", spent: "",
              hint: "Provide the time spent." },
            { tag: "bare number", time: "10:00", date: "15.12.2026", spent: "90",
              hint: "Provide the time spent." },
            { tag: "unknown unit", time: "10:00", date: "15.12.2026", spent: "2x",
              hint: "Provide the time spent." },
            { tag: "fraction of nothing", time: "10:00", date: "15.12.2026", spent: "0.5h",
              hint: "Provide the time spent." },
            // A reading above 0 that drops or joins numbers written is refused, never saved
            // as a guess.
            { tag: "fraction", time: "10:00", date: "15.12.2026", spent: "1.5h",
              hint: unreadableSpent },
            { tag: "number without unit", time: "10:00", date: "15.12.2026", spent: "1h30",
              hint: unreadableSpent },
            { tag: "digits apart", time: "10:00", date: "15.12.2026", spent: "1 30m",
              hint: unreadableSpent },
            { tag: "number of an unknown unit", time: "10:00", date: "15.12.2026",
              spent: "1h 2x", hint: unreadableSpent },
            { tag: "seconds replaced", time: "10:00", date: "15.12.2026",
              spent: "3 mins 20 secs", hint: unreadableSpent }
        ]
    }

    readonly property string unreadableSpent:
        "Could not read the time spent. Write it as hours and minutes, for example 1h 30m."

    function test_readTimeSpent_data() {
        return [
            { tag: "1h 30m", text: "1h 30m", seconds: 5400 },
            { tag: "2 hours 30 minutes", text: "2 hours 30 minutes", seconds: 9000 },
            { tag: "1 day 2 hours", text: "1 day 2 hours", seconds: 93600 },
            { tag: "2h -30m", text: "2h -30m", seconds: 5400 },
            { tag: "2h - 30m", text: "2h - 30m", seconds: 5400 },
            { tag: "45s", text: "45s", seconds: 45 },
            { tag: "5 mins", text: "5 mins", seconds: 300 },
            { tag: "2 hrs", text: "2 hrs", seconds: 7200 },
            { tag: "1 hour 30 mins", text: "1 hour 30 mins", seconds: 5400 },
            { tag: "90 minutes please", text: "90 minutes please", seconds: 5400 },
            { tag: "0s", text: "0s", seconds: 0 },
            { tag: "90", text: "90", seconds: 0 },
            { tag: "5 secs", text: "5 secs", seconds: 0 },
            { tag: "empty", text: "", seconds: 0 },
            { tag: "-1h", text: "-1h", seconds: -3600 },
            { tag: "1.5h", text: "1.5h", seconds: NaN },
            { tag: "1,5h", text: "1,5h", seconds: NaN },
            { tag: "1h30", text: "1h30", seconds: NaN },
            { tag: "1 30m", text: "1 30m", seconds: NaN },
            { tag: "10 30 m", text: "10 30 m", seconds: NaN },
            { tag: "1h 2x", text: "1h 2x", seconds: NaN },
            { tag: "1h 2h", text: "1h 2h", seconds: NaN },
            { tag: "3 mins 20 secs", text: "3 mins 20 secs", seconds: NaN },
            { tag: "1h.", text: "1h.", seconds: NaN }
        ]
    }

    function test_readTimeSpent(data) {
        var page = open({ "issueId": "10001" })
        var seconds = page.readTimeSpent(data.text)
        if (isNaN(data.seconds))
            verify(isNaN(seconds), String(seconds))
        else
            compare(seconds, data.seconds)
    }

    // Every reading the grammar's rules lead to, typed into the time spent of a worklog from
    // 09:30 to 09:45 and saved with Enter: what the grammar reads, and what Save makes of it.
    // A saved time spent keeps the end where it was; a refused one leaves the form as it was.
    function test_readingsAsTypedAndSaved_data() {
        return [
            { tag: "1h 30m", text: "1h 30m", reads: 5400, saved: 5400 },
            { tag: "90m", text: "90m", reads: 5400, saved: 5400 },
            { tag: "1H30M", text: "1H30M", reads: 5400, saved: 5400 },
            { tag: "2 hours 30 minutes", text: "2 hours 30 minutes", reads: 9000, saved: 9000 },
            { tag: "1 day 2 hours", text: "1 day 2 hours", reads: 93600, saved: 93600 },
            { tag: "1d", text: "1d", reads: 86400, saved: 86400 },
            { tag: "45s", text: "45s", reads: 45, saved: 45 },
            { tag: "1.5h", text: "1.5h", reads: 3600, hint: unreadableSpent },
            { tag: "1h30", text: "1h30", reads: 3600, hint: unreadableSpent },
            { tag: "1 30m", text: "1 30m", reads: 7800, hint: unreadableSpent },
            { tag: "2h -30m", text: "2h -30m", reads: 5400, saved: 5400 },
            { tag: "5 mins", text: "5 mins", reads: 300, saved: 300 },
            { tag: "90", text: "90", reads: 0, hint: "Provide the time spent." },
            { tag: "1w", text: "1w", reads: 0, hint: "Provide the time spent." },
            { tag: "0s", text: "0s", reads: 0, hint: "Provide the time spent." },
            { tag: "5 secs", text: "5 secs", reads: 0, hint: "Provide the time spent." }
        ]
    }

    function test_readingsAsTypedAndSaved(data) {
        var worklog = { "id": "20001", "issueId": "10001", "timeSpentSeconds": 900,
                        "comment": "Notes", "started": "2026-12-15T08:30:00.000+0000" }
        var page = open({ "issueId": "10001", "worklog": worklog })
        compare(page.parseTimeSpent(data.text), data.reads)
        compare(page.startTimeText.text, "09:30")
        verify(page.isTimeLinked)

        page.spentTimeText.forceActiveFocus()
        tryVerify(function () { return page.spentTimeText.activeFocus })
        page.spentTimeText.selectAll()
        for (var i = 0; i < data.text.length; ++i)
            keyClick(data.text[i])
        compare(page.spentTimeText.text, data.text)
        if (data.hint !== undefined)
            DialogAnswerer.answerNext(true)
        keyClick(Qt.Key_Return)

        if (data.hint !== undefined) {
            compare(DialogAnswerer.lastTitle, "Hint")
            compare(DialogAnswerer.lastText, data.hint)
            compare(actions.length, 0)
            verify(page.edited)
            compare(page.startTimeText.text, "09:30")
            compare(page.startDateText.text, "15.12.2026")
            compare(page.spentTimeText.text, data.text)
            compare(page.commentText.text, "Notes")
            return
        }
        var start = new Date(Date.UTC(2026, 11, 15, 8, 45) - data.saved * 1000)
        start.setSeconds(0, 0)
        compare(actions.length, 1)
        compare(actions[0].action, "update")
        compare(actions[0].seconds, data.saved)
        compare(actions[0].started, start.toISOString().replace("Z", "+0000"))
        compare(page.startTimeText.text, Qt.formatDateTime(start, "HH:mm"))
        verify(!page.edited)
    }

    // Typing a time spent that Save refuses leaves the start as it was, also on its way.
    function test_refusedTimeSpentLeavesTheStart() {
        var worklog = { "id": "20001", "issueId": "10001", "timeSpentSeconds": 900,
                        "comment": "", "started": "2026-12-15T08:30:00.000+0000" }
        var page = open({ "issueId": "10001", "worklog": worklog })
        page.spentTimeText.forceActiveFocus()
        tryVerify(function () { return page.spentTimeText.activeFocus })
        page.spentTimeText.selectAll()
        var typed = ["1", ".", "5", "h"]
        for (var i = 0; i < typed.length; ++i) {
            keyClick(typed[i])
            compare(page.startTimeText.text, "09:30", page.spentTimeText.text)
        }
        DialogAnswerer.answerNext(true)
        keyClick(Qt.Key_Return)
        compare(DialogAnswerer.lastText, unreadableSpent)
        compare(page.startTimeText.text, "09:30")
        compare(page.startDateText.text, "15.12.2026")
        compare(actions.length, 0)

        // What Save takes moves the start again, from the same reference; the dialog took the
        // activation, typing goes to the window once it has it back.
        window.requestActivate()
        tryVerify(function () { return window.active })
        page.spentTimeText.forceActiveFocus()
        tryVerify(function () { return page.spentTimeText.activeFocus })
        page.spentTimeText.selectAll()
        keyClick("2")
        keyClick("h")
        compare(page.startTimeText.text, "07:45")
    }

    function _local(day, hours, minutes, seconds) {
        return new Date(2026, 11, day, hours, minutes, seconds || 0)
    }

    function _iso(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    // Types a time spent as a person does (the whole field replaced) and presses Enter.
    function _typeTimeSpent(page, text) {
        window.requestActivate()
        tryVerify(function () { return window.active })
        page.spentTimeText.forceActiveFocus()
        tryVerify(function () { return page.spentTimeText.activeFocus })
        page.spentTimeText.selectAll()
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        compare(page.spentTimeText.text, text)
        keyClick(Qt.Key_Return)
    }

    // A saved worklog whose time spent has seconds (a timer's), then time spents typed one
    // after the other, each saved with Enter and answered by Jira with what was sent, as the
    // data model does. Each step gives the start saved, or the hint of a refused reading.
    // Linking is on: a valid reading keeps the end of the worklog as last saved, to the minute;
    // a refusal leaves the start and day as last saved. Starts and days are local.
    function test_linkedStartAfterSavesWithSeconds_data() {
        var refused = "Provide the time spent."
        return [
            { tag: "45s then 1h", started: _local(15, 7, 30), seconds: 5400, steps: [
                  { spent: "45s", start: _local(15, 8, 59), seconds: 45 },
                  { spent: "1h", start: _local(15, 8, 0), seconds: 3600 },
                  { spent: "90", hint: refused },
                  { spent: "30m", start: _local(15, 8, 30), seconds: 1800 }
              ] },
            { tag: "a timer's seconds", started: _local(15, 7, 30), seconds: 5445, steps: [
                  { spent: "2h", start: _local(15, 7, 1), seconds: 7200 },
                  { spent: "45s", start: _local(15, 9, 0), seconds: 45 },
                  { spent: "1.5h", hint: unreadableSpent },
                  { spent: "15m", start: _local(15, 8, 46), seconds: 900 }
              ] },
            { tag: "a start with seconds", started: _local(15, 7, 30, 40), seconds: 5400,
              steps: [
                  { spent: "1h 30m", start: _local(15, 7, 30), seconds: 5400 },
                  { spent: "1h", start: _local(15, 8, 0), seconds: 3600 }
              ] },
            { tag: "across midnight", started: _local(16, 0, 10), seconds: 45, steps: [
                  { spent: "1h", start: _local(15, 23, 11), seconds: 3600 },
                  { spent: "0s", hint: refused },
                  { spent: "1h30", hint: unreadableSpent },
                  { spent: "2h", start: _local(15, 22, 11), seconds: 7200 },
                  { spent: "59s", start: _local(16, 0, 10), seconds: 59 },
                  { spent: "1d", start: _local(15, 0, 11), seconds: 86400 }
              ] }
        ]
    }

    function test_linkedStartAfterSavesWithSeconds(data) {
        var page = open({ "issueId": "10001",
                          "worklog": { "id": "20001", "issueId": "10001",
                                       "timeSpentSeconds": data.seconds, "comment": "Notes",
                                       "started": _iso(data.started) } })
        verify(page.isTimeLinked)
        for (var i = 0; i < data.steps.length; ++i) {
            var step = data.steps[i]
            var what = "step " + i + ": " + step.spent
            var before = [page.startDateText.text, page.startTimeText.text]
            actions = []
            if (step.hint !== undefined)
                DialogAnswerer.answerNext(true)
            _typeTimeSpent(page, step.spent)
            if (step.hint !== undefined) {
                compare(DialogAnswerer.lastText, step.hint, what)
                compare(actions.length, 0, what)
                compare([page.startDateText.text, page.startTimeText.text], before, what)
                compare(page.spentTimeText.text, step.spent, what)
                verify(page.edited, what)
                continue
            }
            compare(actions.length, 1, what)
            compare(actions[0].started, _iso(step.start), what)
            compare(actions[0].seconds, step.seconds, what)
            window.dataModel.worklogUpdated("20001", {
                "id": "20001", "issueId": "10001", "comment": "Notes",
                "started": actions[0].started, "timeSpentSeconds": actions[0].seconds })
            compare(page.startDateText.text, Qt.formatDateTime(step.start, "dd.MM.yyyy"), what)
            compare(page.startTimeText.text, Qt.formatDateTime(step.start, "HH:mm"), what)
            compare(page.spentTimeText.text, window.viewHelper.formatTime(step.seconds), what)
            verify(!page.edited, what)
        }
    }

    function test_saveChecks(data) {
        var page = open({ "issueId": "10001" })
        page.startTimeText.text = data.time
        page.startDateText.text = data.date
        page.isTimeLinked = false
        page.spentTimeText.text = data.spent
        DialogAnswerer.answerNext(true)
        verify(!page.save())
        compare(DialogAnswerer.lastTitle, "Hint")
        compare(DialogAnswerer.lastText, data.hint)
        compare(actions.length, 0)
        verify(page.edited)
    }

    // Jira takes at most 32,767 characters of comment: a longer one stays whole in the field
    // and is refused with a message, never cut.
    function test_commentLength_data() {
        return [
            { tag: "at the limit", length: 32767, sent: true },
            { tag: "one over", length: 32768, sent: false },
            { tag: "far over", length: 100000, sent: false }
        ]
    }

    function test_commentLength(data) {
        var page = open({ "issueId": "10001" })
        page.spentTimeText.text = "1h"
        var comment = new Array(data.length + 1).join("x")
        page.commentText.text = comment
        compare(page.commentText.text.length, data.length)
        if (data.sent) {
            verify(page.save())
            compare(actions.length, 1)
            compare(actions[0].comment.length, data.length)
            return
        }
        DialogAnswerer.answerNext(true)
        verify(!page.save())
        compare(DialogAnswerer.lastTitle, "Hint")
        compare(DialogAnswerer.lastText, "The comment has " + data.length
                + " characters; Jira takes at most 32767.")
        compare(actions.length, 0)
        verify(page.edited)
        compare(page.commentText.text, comment)
    }

    function test_saveSendsWhatTheFieldsShow() {
        var page = open({ "issueId": "10001" })
        page.isTimeLinked = false
        page.startTimeText.text = "09:30"
        page.startDateText.text = "15.12.2026"
        page.spentTimeText.text = "2h -30m"
        page.commentText.text = "Reviewed"
        verify(page.save())
        compare(actions.length, 1)
        compare(actions[0].action, "create")
        compare(actions[0].id, page.worklog.id)
        compare(actions[0].seconds, 5400)
        compare(actions[0].comment, "Reviewed")
        // TZ is Europe/Berlin: local 09:30 in December is 08:30 UTC.
        compare(actions[0].started, "2026-12-15T08:30:00.000+0000")
        verify(!page.edited)
    }

    function test_existingWorklogSaveAndDiscard() {
        var worklog = { "id": "20001", "issueId": "10001", "timeSpentSeconds": 5445,
                        "comment": "Planning", "started": "2026-12-15T08:00:00.000+0000" }
        var page = open({ "issueId": "10001", "worklog": worklog })
        compare(page.title, "Worklog")
        verify(!page.edited)
        compare(page.startDateText.text, "15.12.2026")
        compare(page.startTimeText.text, "09:00")
        compare(page.spentTimeText.text, "1h 30m")
        compare(page.commentText.text, "Planning")

        page.commentText.text = "Planning, again"
        verify(page.edited)
        verify(page.save())
        compare(actions[0].action, "update")
        compare(actions[0].seconds, 5445, "a comment-only edit keeps the seconds")
        compare(actions[0].comment, "Planning, again")

        // A typed time spent is what the field says.
        page.spentTimeText.text = "2h"
        verify(page.save())
        compare(actions[1].seconds, 7200)

        page.commentText.text = "Something else"
        page.startTimeText.text = "11:00"
        verify(page.edited)
        page.discard()
        verify(!page.edited)
        compare(page.commentText.text, "Planning")
        compare(page.startTimeText.text, "09:00")
        compare(window.stack.depth, 2, "an existing worklog stays open")
    }

    function test_discardClosesANewWorklog() {
        var page = open({ "issueId": "10001" })
        page.discard()
        tryCompare(window.stack, "depth", 1)
        compare(actions.length, 0)
    }

    function test_escapeInAFieldDiscards() {
        var worklog = { "id": "20001", "issueId": "10001", "timeSpentSeconds": 1800,
                        "comment": "Notes", "started": "2026-12-15T08:00:00.000+0000" }
        var page = open({ "issueId": "10001", "worklog": worklog })
        page.commentText.forceActiveFocus()
        tryVerify(function () { return page.commentText.activeFocus })
        keyClick("x")
        verify(page.edited)
        keyClick(Qt.Key_Escape)
        verify(!page.edited)
        compare(page.commentText.text, "Notes")
        compare(window.stack.depth, 2)
    }

    // A copy record with the empty id, as earlier versions made them, is still created.
    function test_copyIsCreatedWithTheEmptyId() {
        var started = new Date()
        var page = open({ "issueId": "10001",
                          "worklog": { "id": "", "issueId": "10001", "timeSpentSeconds": 30,
                                       "comment": "Copied", "started": started } })
        compare(page.title, "Add Worklog")
        verify(page.isNewWorklog)
        compare(page.spentTimeText.text, "30s")
        verify(page.save())
        compare(actions[0].action, "create")
        compare(actions[0].id, "")
        compare(actions[0].seconds, 30)
    }

    function test_deleteAsksFirst() {
        var worklog = { "id": "20001", "issueId": "10001", "timeSpentSeconds": 1800,
                        "comment": "", "started": "2026-12-15T08:00:00.000+0000" }
        var page = open({ "issueId": "10001", "worklog": worklog })
        DialogAnswerer.answerNext(false)
        page._confirmDelete()
        compare(DialogAnswerer.lastTitle, "Do you really want to delete this worklog?")
        compare(actions.length, 0)
        compare(window.stack.depth, 2)
        DialogAnswerer.answerNext(true)
        page._confirmDelete()
        compare(actions.length, 1)
        compare(actions[0].action, "delete")
        compare(actions[0].id, "20001")
        tryCompare(window.stack, "depth", 1)
    }

    function test_resultsOfOtherWorklogsAreIgnored() {
        var worklog = { "id": "20001", "issueId": "10001", "timeSpentSeconds": 1800,
                        "comment": "Mine", "started": "2026-12-15T08:00:00.000+0000" }
        var page = open({ "issueId": "10001", "worklog": worklog })
        window.dataModel.worklogUpdated("20002", { "id": "20002", "issueId": "10001",
                                                   "timeSpentSeconds": 60, "comment": "Other",
                                                   "started": worklog.started })
        compare(page.commentText.text, "Mine")
        window.dataModel.worklogUpdated("20001", { "id": "20001", "issueId": "10001",
                                                   "timeSpentSeconds": 3600, "comment": "New",
                                                   "started": worklog.started })
        compare(page.commentText.text, "New")
        compare(page.spentTimeText.text, "1h")
        verify(!page.edited)
    }
}
