import QtQuick
import QtTest
import Sarvo 4.0
import DialogFixtures 1.0

// The QML dialog: opening and closing, its answers, the back key, the application leaving
// the active state, and the box's geometry per platform style.
TestCase {
    id: testCase
    name: "Dialog"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }

    // Plays the application window: its size, its back key and its input-dialog singleton.
    Item {
        id: fakeWindow

        property var inputDialogSingleton: null

        signal backButtonPressedGlobally(var event)

        width: 320
        height: 480
    }

    Item {
        id: host

        x: 50
        y: 40
        width: 200
        height: 200
    }

    Component {
        id: dialogComponent

        Dialog {
            mainWindow: fakeWindow
            title: "A question"

            Rectangle {
                width: 100
                height: 200
                color: "orange"
            }
        }
    }

    SignalSpy { id: acceptedSpy; signalName: "accepted" }
    SignalSpy { id: canceledSpy; signalName: "canceled" }
    SignalSpy { id: openingSpy; signalName: "opening" }
    SignalSpy { id: closingSpy; signalName: "closing" }
    SignalSpy { id: closedSpy; signalName: "closed" }

    function createDialog(properties) {
        var dialog = createTemporaryObject(dialogComponent, host, properties || {})
        verify(dialog)
        var spies = [acceptedSpy, canceledSpy, openingSpy, closingSpy, closedSpy]
        for (var i = 0; i < spies.length; ++i) {
            spies[i].clear()
            spies[i].target = dialog
        }
        return dialog
    }

    function box(dialog) { return dialog.titleItem.parent.parent }
    function buttonRow(dialog) { return dialog.titleItem.parent.children[3] }
    function cancelButton(dialog) { return buttonRow(dialog).children[0] }
    function okButton(dialog) { return buttonRow(dialog).children[2] }

    function openFully(dialog) {
        verify(dialog.open())
        tryCompare(dialog, "opacity", 1)
        tryCompare(box(dialog), "scale", 1)
    }

    function init() {
        fakeWindow.width = 320
        fakeWindow.height = 480
        fakeWindow.inputDialogSingleton = null
    }

    function cleanup() {
        Theme.reset(false)
    }

    function test_openAndClose() {
        var dialog = createDialog()
        verify(!dialog.visible)
        verify(!dialog.isOpen)
        verify(!dialog.close(), "closing a closed dialog")

        verify(dialog.open())
        verify(dialog.isOpen)
        compare(openingSpy.count, 1)
        verify(!dialog.open(), "opening an open dialog")
        compare(openingSpy.count, 1)
        tryCompare(dialog, "visible", true)
        tryCompare(dialog, "opacity", 1)

        verify(dialog.close())
        verify(!dialog.isOpen)
        compare(closingSpy.count, 1)
        verify(!dialog.close())
        compare(closingSpy.count, 1)
        verify(dialog.visible, "still fading out")
        tryCompare(closedSpy, "count", 1)
        verify(!dialog.visible)
        compare(dialog.opacity, 0)
        compare(acceptedSpy.count + canceledSpy.count, 0)
    }

    function test_reopenWhileClosing() {
        var dialog = createDialog()
        openFully(dialog)
        dialog.close()
        verify(dialog.open())
        tryCompare(dialog, "opacity", 1)
        wait(200)
        compare(closedSpy.count, 0)
        verify(dialog.visible)
    }

    function test_closingNeverMirrorsTheBox() {
        var dialog = createDialog()
        openFully(dialog)
        var smallest = 1
        var content = box(dialog)
        content.scaleChanged.connect(function () { smallest = Math.min(smallest, content.scale) })
        dialog.close()
        tryCompare(closedSpy, "count", 1)
        tryCompare(content, "scale", 0)
        compare(smallest, 0, "the overshoot stops at 0")
    }

    function test_fadeFollowsScale() {
        var dialog = createDialog()
        compare(dialog.scaleAnimation.duration, 250)
        compare(dialog.opacityAnimation.duration, 150)
        compare(dialog.scaleAnimation.easing.type, Easing.OutBack)
        dialog.scaleAnimation.duration = 500
        compare(dialog.opacityAnimation.duration, 300)
    }

    function test_buttonsAnswerWithoutClosing_data() {
        return [
            { tag: "OK", button: okButton, accepted: 1, canceled: 0 },
            { tag: "Cancel", button: cancelButton, accepted: 0, canceled: 1 },
        ]
    }

    function test_buttonsAnswerWithoutClosing(data) {
        var dialog = createDialog()
        openFully(dialog)
        mouseClick(data.button(dialog))
        compare(acceptedSpy.count, data.accepted)
        compare(canceledSpy.count, data.canceled)
        verify(dialog.isOpen)
    }

    function test_clickOutside_data() {
        return [
            { tag: "outside touchable", outsideTouchable: true, open: false },
            { tag: "not outside touchable", outsideTouchable: false, open: true },
        ]
    }

    function test_clickOutside(data) {
        var dialog = createDialog({ outsideTouchable: data.outsideTouchable })
        openFully(dialog)
        // Inside the box nothing happens either way.
        mouseClick(box(dialog), 10, 10)
        verify(dialog.isOpen)
        mouseClick(dialog, 5, 5)
        compare(dialog.isOpen, data.open)
        compare(canceledSpy.count, 0)
        compare(acceptedSpy.count, 0)
    }

    function test_modal() {
        var clicks = 0
        var below = createTemporaryQmlObject(
                "import QtQuick\nMouseArea { z: -1; width: 400; height: 600 }", testCase)
        below.clicked.connect(function () { ++clicks })
        var dialog = createDialog({ outsideTouchable: false })
        dialog.z = 2
        mouseClick(below, 5, 5)
        compare(clicks, 1)
        openFully(dialog)
        mouseClick(below, 5, 5)
        mouseClick(below, 160, 240)
        compare(clicks, 1, "the open dialog takes every press")
        dialog.close()
        tryCompare(dialog, "visible", false)
        mouseClick(below, 5, 5)
        compare(clicks, 2)
    }

    function test_backKey_data() {
        return [
            { tag: "with Cancel", negativeAction: true, open: true, preAccepted: false,
              canceled: 1, accepted: true },
            { tag: "without Cancel", negativeAction: false, open: true, preAccepted: false,
              canceled: 0, accepted: true },
            { tag: "already accepted", negativeAction: true, open: true, preAccepted: true,
              canceled: 0, accepted: true },
            { tag: "closed", negativeAction: true, open: false, preAccepted: false,
              canceled: 0, accepted: false },
        ]
    }

    function test_backKey(data) {
        var dialog = createDialog({ negativeAction: data.negativeAction })
        if (data.open)
            openFully(dialog)
        var event = { accepted: data.preAccepted }
        fakeWindow.backButtonPressedGlobally(event)
        compare(canceledSpy.count, data.canceled)
        compare(event.accepted, data.accepted)
        compare(dialog.isOpen, data.open, "the back key never closes by itself")
    }

    function test_applicationInactiveCloses() {
        var dialog = createDialog()
        var other = createDialog()
        openFully(dialog)
        openFully(other)
        ApplicationState.deactivate()
        ApplicationState.activate()
        verify(!dialog.isOpen)
        verify(!other.isOpen)
        tryCompare(dialog, "visible", false)
        tryCompare(other, "visible", false)
        compare(canceledSpy.count, 0)
    }

    function test_closeClearsInputDialog() {
        var singleton = { currentDialog: null }
        fakeWindow.inputDialogSingleton = singleton
        var dialog = createDialog()
        var other = createDialog()
        openFully(dialog)
        openFully(other)
        singleton.currentDialog = dialog
        other.close()
        verify(singleton.currentDialog === dialog, "another dialog's closing leaves it")
        dialog.close()
        verify(singleton.currentDialog === null)
    }

    function test_geometry_data() {
        return [
            { tag: "320 wide", width: 320, box: 280, content: 140 },
            { tag: "300 wide", width: 300, box: 264, content: 132 },
        ]
    }

    function test_geometry(data) {
        fakeWindow.width = data.width
        var dialog = createDialog()
        compare(dialog.width, data.width)
        compare(dialog.height, 480)
        compare(dialog.contentWidth, data.box)
        compare(dialog.contentHeight, data.content)
        compare(box(dialog).width, data.box)
        openFully(dialog)
        // Wherever it is declared, the open dialog covers the window from its top-left corner.
        var origin = dialog.mapToItem(null, 0, 0)
        compare(origin.x, 0)
        compare(origin.y, 0)
        compare(dialog.x, -host.x)
        compare(dialog.y, -host.y)
        compare(dialog.z, 1)
    }

    function test_windowContentSize() {
        var window = createTemporaryQmlObject(
                "import QtQuick\nQtObject { property real width: 500; property real height: 700;"
                + " property real contentWidth: 320; property real contentHeight: 0 }", testCase)
        var dialog = createDialog({ mainWindow: window })
        compare(dialog.width, 320)
        compare(dialog.height, 700)
    }

    function test_noWindow() {
        var dialog = createTemporaryQmlObject("import Sarvo 4.0\nDialog {}", host)
        compare(dialog.width, 0)
        compare(dialog.height, 0)
        verify(dialog.open())
        verify(dialog.close())
    }

    function test_boxHeight_data() {
        return [
            { tag: "with title", title: "A question", autoSize: false, content: 140 },
            { tag: "without title", title: "", autoSize: false, content: 140 },
            { tag: "auto size", title: "", autoSize: true, content: 200 },
        ]
    }

    function test_boxHeight(data) {
        var dialog = createDialog({ title: data.title, autoSize: data.autoSize })
        openFully(dialog)
        var titleHeight = data.title !== "" ? dialog.titleItem.height : 0
        if (data.title !== "")
            verify(titleHeight > 20)
        compare(dialog.titleItem.parent.children[1].height, data.content)
        compare(box(dialog).height, data.content + 48 + titleHeight + Theme.dialog.dividerHeight)
    }

    function test_buttonWidths_data() {
        return [
            { tag: "desktop, both", platform: "osx", negative: true, cancel: 140, ok: 139 },
            { tag: "desktop, OK only", platform: "osx", negative: false, ok: 280 },
            { tag: "iOS, both", platform: "ios", negative: true, cancel: 140, ok: 139 },
            { tag: "iOS, OK only", platform: "ios", negative: false, ok: 280 },
            { tag: "Android, both", platform: "android", negative: true, cancel: -1, ok: -1 },
            { tag: "Android, OK only", platform: "android", negative: false, ok: -1 },
        ]
    }

    function test_buttonWidths(data) {
        Theme.platform = data.platform
        var dialog = createDialog({ negativeAction: data.negative })
        openFully(dialog)
        var ok = okButton(dialog)
        var cancel = cancelButton(dialog)
        compare(cancel.visible, data.negative)
        compare(ok.width, data.ok < 0 ? ok.selfWidth : data.ok)
        if (data.negative)
            compare(cancel.width, data.cancel < 0 ? cancel.selfWidth : data.cancel)
        // The row sits at the box's right edge.
        var right = ok.mapToItem(box(dialog), ok.width, 0).x
        compare(right, 280)
        compare(buttonRow(dialog).height, 48)
        compare(ok.selfWidth, ok.children[2].implicitWidth + 48)
    }

    function test_labels_data() {
        return [
            { tag: "desktop", platform: "osx", capitals: false, align: Text.AlignLeft },
            { tag: "Android", platform: "android", capitals: true, align: Text.AlignLeft },
            { tag: "iOS", platform: "ios", capitals: false, align: Text.AlignHCenter },
        ]
    }

    function test_labels(data) {
        Theme.platform = data.platform
        var dialog = createDialog({ positiveActionLabel: "Next" })
        compare(okButton(dialog).text, "Next")
        compare(cancelButton(dialog).text, "Cancel")
        compare(dialog.negativeActionLabel, "Cancel")
        var label = okButton(dialog).children[2]
        compare(label.font.capitalization, data.capitals ? Font.AllUppercase : Font.MixedCase)
        compare(dialog.titleItem.horizontalAlignment, data.align)
        compare(dialog.titleItem.font.bold, data.platform === "ios")
    }

    function test_bothButtonsHidden() {
        var dialog = createDialog({ positiveAction: false, negativeAction: false, title: "" })
        openFully(dialog)
        compare(buttonRow(dialog).height, 48)
        compare(box(dialog).height, 140 + 48 + Theme.dialog.dividerHeight)
    }

    function test_replacedBackground() {
        var dialog = createDialog()
        var slot = dialog.children[0]
        compare(slot.children.length, 1)
        verify(Qt.colorEqual(slot.children[0].color, "#60000000"))
        var custom = createTemporaryQmlObject("import QtQuick\nItem {}", testCase)
        dialog.backgroundItem = custom
        compare(slot.children.length, 1)
        verify(slot.children[0] === custom)
        dialog.backgroundItem = null
        compare(slot.children.length, 0)
    }
}
