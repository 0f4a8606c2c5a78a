import QtQuick
import QtTest
import Sarvo 4.0
import SarvoListsTest 1.0

// Confirmations and text prompts answered in the real widget dialogs, as a user would.
TestCase {
    id: testCase
    name: "NativeDialog"

    property var calls: []

    function record() {
        calls.push(Array.prototype.slice.call(arguments))
    }

    function init() {
        calls = []
        DialogDriver.reset()
        NativeDialog.currentCallback = null
    }

    function lastSeen() {
        var seen = DialogDriver.seen
        return seen[seen.length - 1]
    }

    function test_confirm_data() {
        return [
            { tag: "ok", action: "accept", allowCancel: undefined, withCallback: true,
              buttons: ["Cancel", "OK"], expected: [[true]] },
            { tag: "cancel", action: "reject", allowCancel: undefined, withCallback: true,
              buttons: ["Cancel", "OK"], expected: [[false]] },
            { tag: "escape is cancel", action: "escape", allowCancel: true, withCallback: true,
              buttons: ["Cancel", "OK"], expected: [[false]] },
            { tag: "null offers OK only", action: "accept", allowCancel: null,
              withCallback: true, buttons: ["OK"], expected: [[true]] },
            { tag: "false, escape still answers yes", action: "escape", allowCancel: false,
              withCallback: true, buttons: ["OK"], expected: [[true]] },
            { tag: "zero offers OK only", action: "accept", allowCancel: 0, withCallback: true,
              buttons: ["OK"], expected: [[true]] },
            { tag: "no callback", action: "accept", allowCancel: false, withCallback: false,
              buttons: ["OK"], expected: [] }
        ]
    }

    function test_confirm(data) {
        DialogDriver.plan([{ action: data.action }])
        if (data.allowCancel === undefined)
            NativeDialog.confirm("Delete worklog?", "It cannot be undone.",
                                 data.withCallback ? record : undefined)
        else
            NativeDialog.confirm("Delete worklog?", "It cannot be undone.",
                                 data.withCallback ? record : undefined, data.allowCancel)
        // The nested dialog loop has ended: the answer is in.
        compare(calls, data.expected)
        compare(DialogDriver.seen.length, 1)
        var seen = lastSeen()
        compare(seen.kind, "messageBox")
        compare(seen.text, "Delete worklog?")
        compare(seen.informativeText, "It cannot be undone.")
        compare(seen.buttons, data.buttons)
        verify(!NativeDialog.currentCallback, "no callback left pending")
    }

    function test_confirmWithoutDescription() {
        DialogDriver.plan([{ action: "accept" }])
        NativeDialog.confirm("Log out?", null, record)
        compare(calls, [[true]])
        compare(lastSeen().informativeText, "")
        compare(lastSeen().buttons, ["Cancel", "OK"])
    }

    function test_inputText_data() {
        return [
            { tag: "typed and OK", placeholder: "", text: "", steps: [{ type: "Fixed the bug",
              action: "accept" }], field: "", expected: [[true, "Fixed the bug"]] },
            { tag: "typed and Enter", placeholder: "", text: "", steps: [{ type: "Review",
              action: "enter" }], field: "", expected: [[true, "Review"]] },
            { tag: "cancel keeps the text", placeholder: "", text: "draft",
              steps: [{ type: "draft two", action: "reject" }], field: "draft",
              expected: [[false, "draft two"]] },
            { tag: "placeholder as text", placeholder: "Working on issue", text: "",
              steps: [{ action: "accept" }], field: "Working on issue",
              expected: [[true, "Working on issue"]] },
            { tag: "text over placeholder", placeholder: "hint", text: "given",
              steps: [{ action: "accept" }], field: "given", expected: [[true, "given"]] },
            { tag: "escape", placeholder: "", text: "kept", steps: [{ action: "escape" }],
              field: "kept", expected: [[false, "kept"]] }
        ]
    }

    function test_inputText(data) {
        DialogDriver.plan(data.steps)
        NativeDialog.inputText("Stop timer", "Worklog comment", data.placeholder, data.text,
                               record)
        compare(calls, data.expected)
        var seen = lastSeen()
        compare(seen.kind, "textInput")
        compare(seen.windowTitle, "Stop timer")
        compare(seen.label, "Worklog comment")
        compare(seen.fieldText, data.field)
        compare(seen.echoMode, 0, "normal echo")
        compare(seen.buttons, ["Cancel", "OK"], "standard button labels")
        verify(!NativeDialog.currentCallback)
    }

    // Opened from inside the first dialog's loop, as a timer or a reply could.
    function openNested(info) {
        if (info.text === "Second") {
            record("second shown")
            return
        }
        if (info.text !== "First" && info.windowTitle !== "First")
            return
        NativeDialog.confirm("Second", "", function (accepted) { record("second", accepted) })
    }

    function askFirst(kind) {
        var callback = function () {
            record.apply(null, ["first"].concat(Array.prototype.slice.call(arguments)))
        }
        if (kind === "confirm")
            NativeDialog.confirm("First", "", callback)
        else if (kind === "confirm, OK only")
            NativeDialog.confirm("First", "", callback, false)
        else if (kind === "input with text")
            NativeDialog.inputText("First", "Comment", "hint", "draft", callback)
        else
            NativeDialog.inputText("First", "Comment", "hint", "", callback)
    }

    // The pending request is answered as Escape would answer it, before the newer dialog
    // shows; the first dialog's own answer, coming last, then has nobody left to reach.
    function test_secondRequestAnswersPendingAsCancelled_data() {
        return [
            { tag: "confirm", kind: "confirm", cancelled: ["first", false] },
            { tag: "confirm, OK only", kind: "confirm, OK only", cancelled: ["first", true] },
            { tag: "input with text", kind: "input with text",
              cancelled: ["first", false, "draft"] },
            { tag: "input with placeholder", kind: "input with placeholder",
              cancelled: ["first", false, "hint"] }
        ]
    }

    function test_secondRequestAnswersPendingAsCancelled(data) {
        DialogDriver.shown.connect(openNested)
        DialogDriver.plan([{ action: "reject" }, { action: "accept" }])
        askFirst(data.kind)
        DialogDriver.shown.disconnect(openNested)
        compare(calls, [data.cancelled, ["second shown"], ["second", false]])
        compare(DialogDriver.seen.length, 2)
        verify(!NativeDialog.currentCallback)
    }

    function test_callbackAsksAgain() {
        DialogDriver.plan([{ action: "accept" }, { type: "again", action: "accept" }])
        NativeDialog.confirm("Outer", "", function (accepted) {
            record("outer", accepted)
            NativeDialog.inputText("Inner", "", "", "", function (ok, text) {
                record("inner", ok, text)
            })
        })
        compare(calls, [["outer", true], ["inner", true, "again"]])
        verify(!NativeDialog.currentCallback, "nothing pending afterwards")
    }

    function test_answerWithoutRequestIsDropped() {
        NativeUtils.messageBoxFinished(true)
        NativeUtils.textInputFinished(true, "x")
        compare(calls, [])
    }

    // A callback that throws is reported like any uncaught script error, and its request is
    // over: nothing stays pending, and later requests are answered as usual.
    function test_throwingCallbackFinishesItsRequest() {
        DialogDriver.plan([{ action: "accept" }])
        var thrower = function () { throw new Error("boom") }
        ignoreWarning(/tst_nativedialog\.qml:\d+: Error: boom$/)
        NativeDialog.confirm("Throw", "", thrower)
        compare(NativeDialog.currentCallback, null)
        DialogDriver.plan([{ action: "accept" }])
        NativeDialog.confirm("Next", "", record)
        compare(calls, [[true]])
    }

    function test_throwingReplacedCallbackStillShowsTheNewRequest() {
        DialogDriver.shown.connect(openNested)
        DialogDriver.plan([{ action: "accept" }, { action: "accept" }])
        ignoreWarning(/tst_nativedialog\.qml:\d+: Error: replaced$/)
        NativeDialog.confirm("First", "", function () { throw new Error("replaced") })
        DialogDriver.shown.disconnect(openNested)
        compare(calls, [["second shown"], ["second", true]])
        verify(!NativeDialog.currentCallback)
    }
}
