import QtQuick
import QtTest
import Sarvo 4.0
import DialogFixtures 1.0

// The ready-made input dialogs: one at a time, their answers through the callback, the text
// fields, the back key, the application leaving the active state and the window's density.
TestCase {
    id: testCase
    name: "InputDialog"
    when: windowShown
    visible: true
    width: 400
    height: 600

    // A window with the density functions (everything twice as large) and one without.
    Item {
        id: denseWindow

        property var inputDialogSingleton: InputDialog

        signal backButtonPressedGlobally(var event)

        function dp(value) { return 2 * value }
        function sp(value) { return 2 * value }

        width: 400
        height: 600
    }

    Item {
        id: plainWindow

        property var inputDialogSingleton: InputDialog

        signal backButtonPressedGlobally(var event)

        width: 400
        height: 600
    }

    property var answers: []

    function remember() {
        answers.push(Array.prototype.slice.call(arguments))
    }

    function openFully(dialog) {
        tryCompare(dialog, "opacity", 1)
        return dialog
    }

    function box(dialog) { return dialog.titleItem.parent.parent }
    function okButton(dialog) { return dialog.titleItem.parent.children[3].children[2] }
    function cancelButton(dialog) { return dialog.titleItem.parent.children[3].children[0] }
    function inputFrame(dialog) { return dialog.inputItem.parent }

    function init() {
        answers = []
    }

    function cleanup() {
        InputDialog.close()
        tryCompare(denseWindow.children, "length", 0)
        tryCompare(plainWindow.children, "length", 0)
        verify(InputDialog.currentDialog === null)
    }

    function test_confirm() {
        var dialog = InputDialog.confirm(plainWindow, "Delete the worklog?", remember)
        verify(dialog)
        verify(InputDialog.currentDialog === dialog)
        verify(dialog.parent === plainWindow)
        verify(dialog.isOpen)
        compare(dialog.title, "Delete the worklog?")
        compare(dialog.inputType, InputDialog.noInput)
        verify(dialog.negativeAction)
        verify(!dialog.outsideTouchable)
        openFully(dialog)
        verify(!inputFrame(dialog).visible)
        compare(dialog.contentHeight, 40, "only the padding between message and buttons")

        mouseClick(okButton(dialog))
        compare(answers, [[true, ""]])
        verify(!dialog.isOpen)
        verify(InputDialog.currentDialog === null)
        tryCompare(plainWindow.children, "length", 0)
    }

    function test_cancel() {
        var dialog = openFully(InputDialog.inputTextSingleLine(plainWindow, "Comment", "Why?",
                                                               remember))
        dialog.inputItem.text = "typed"
        mouseClick(cancelButton(dialog))
        compare(answers, [[false]])
        verify(InputDialog.currentDialog === null)
    }

    function test_oneAtATime() {
        var first = InputDialog.confirm(plainWindow, "First", remember)
        var other = function () { answers.push("other") }
        var second = InputDialog.inputTextMultiLine(denseWindow, "Second", "", other, false)
        verify(second === first, "the dialog shown is returned")
        compare(first.title, "First")
        verify(first.negativeAction)
        compare(denseWindow.children.length, 0)
        openFully(first)
        mouseClick(okButton(first))
        compare(answers, [[true, ""]], "the first caller's callback")
    }

    function test_close() {
        verify(!InputDialog.close(), "nothing shown")
        var dialog = InputDialog.confirm(plainWindow, "Question", remember)
        verify(InputDialog.close())
        verify(!dialog.isOpen)
        verify(InputDialog.currentDialog === null)
        compare(answers, [])
        verify(!InputDialog.close())
    }

    function test_singleLine() {
        var dialog = openFully(InputDialog.inputTextSingleLine(plainWindow, "Comment",
                                                               "What did you do?", remember))
        compare(dialog.inputType, InputDialog.textInputSingleLine)
        verify(dialog.inputItem.visible)
        verify(dialog.inputItem.focus)
        compare(dialog.inputItem.placeholderText, "What did you do?")
        verify(dialog.inputItem.clip)
        compare(dialog.inputItem.font.pixelSize, 18)
        compare(dialog.inputItem.inputMethodHints,
                Qt.ImhNoPredictiveText | Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase)
        verify(inputFrame(dialog).visible)
        dialog.inputItem.forceActiveFocus()
        keyClick(Qt.Key_H)
        keyClick(Qt.Key_I)
        compare(dialog.inputText, "hi")
        keyClick(Qt.Key_Return)
        compare(answers, [[true, "hi"]])
        verify(!dialog.isOpen)
    }

    function test_multiLine() {
        var dialog = openFully(InputDialog.inputTextMultiLine(plainWindow, "Comment", "",
                                                              remember))
        compare(dialog.inputType, InputDialog.textInputMultiLine)
        verify(dialog.inputItem.visible)
        compare(dialog.inputItem.wrapMode, TextEdit.WrapAtWordBoundaryOrAnywhere)
        dialog.inputItem.forceActiveFocus()
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_B)
        verify(dialog.isOpen, "Return breaks the line")
        compare(answers, [])
        mouseClick(okButton(dialog))
        compare(answers, [[true, "a\nb"]])
    }

    function test_allowCancel_data() {
        return [
            { tag: "left out", allow: undefined, leftOut: true, shown: true },
            { tag: "undefined", allow: undefined, leftOut: false, shown: true },
            { tag: "null", allow: null, leftOut: false, shown: true },
            { tag: "true", allow: true, leftOut: false, shown: true },
            { tag: "false", allow: false, leftOut: false, shown: false },
            { tag: "zero", allow: 0, leftOut: false, shown: false },
            { tag: "empty text", allow: "", leftOut: false, shown: false },
        ]
    }

    function test_allowCancel(data) {
        var dialog = data.leftOut ? InputDialog.confirm(plainWindow, "Q", remember)
                                  : InputDialog.confirm(plainWindow, "Q", remember, data.allow)
        compare(dialog.negativeAction, data.shown)
    }

    function test_emptyMessage_data() {
        return [
            { tag: "null", text: null },
            { tag: "undefined", text: undefined },
        ]
    }

    function test_emptyMessage(data) {
        var dialog = openFully(InputDialog.confirm(plainWindow, data.text, remember))
        compare(dialog.title, "")
        verify(!dialog.titleItem.visible)
        compare(box(dialog).height, 40 + 48 + Theme.dialog.dividerHeight)
    }

    function test_backKey_data() {
        return [
            { tag: "with Cancel", allowCancel: true, answers: [[false]], open: false },
            { tag: "without Cancel", allowCancel: false, answers: [], open: true },
        ]
    }

    function test_backKey(data) {
        var dialog = openFully(InputDialog.confirm(plainWindow, "Q", remember,
                                                   data.allowCancel))
        var event = { accepted: false }
        plainWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        compare(answers, data.answers)
        compare(dialog.isOpen, data.open)
    }

    function test_applicationInactive() {
        var dialog = openFully(InputDialog.inputTextSingleLine(plainWindow, "Q", "", remember))
        ApplicationState.deactivate()
        ApplicationState.activate()
        verify(!dialog.isOpen)
        verify(InputDialog.currentDialog === null)
        tryCompare(plainWindow.children, "length", 0)
        compare(answers, [])
    }

    function test_newDialogWhileTheOldFades() {
        var first = InputDialog.confirm(plainWindow, "First", remember)
        openFully(first)
        InputDialog.close()
        var second = InputDialog.confirm(plainWindow, "Second", remember)
        verify(second !== first)
        compare(plainWindow.children.length, 2, "side by side while the first fades")
        tryCompare(plainWindow.children, "length", 1)
        verify(plainWindow.children[0] === second)
    }

    function test_density_data() {
        return [
            { tag: "window's density", window: denseWindow, factor: 2 },
            { tag: "plain pixels", window: plainWindow, factor: 1 },
        ]
    }

    function test_density(data) {
        var confirm = openFully(InputDialog.confirm(data.window, "Q", remember))
        compare(confirm.contentHeight, 40 * data.factor)
        compare(confirm.contentWidth, Math.min(280 * data.factor, 400 * 0.88))
        compare(cancelButton(confirm).height, 48 * data.factor)
        InputDialog.close()
        tryCompare(data.window.children, "length", 0)

        var dialog = openFully(InputDialog.inputTextSingleLine(data.window, "Q", "hint",
                                                               remember))
        var input = dialog.inputItem
        compare(input.font.pixelSize, 18 * data.factor)
        var frame = inputFrame(dialog)
        compare(frame.height, Math.max(input.implicitHeight,
                                       input.placeholderTextItem.implicitHeight)
                + 12 * data.factor)
        compare(frame.width, dialog.contentWidth - 40 * data.factor)
        compare(input.x, 6 * data.factor)
    }
}
