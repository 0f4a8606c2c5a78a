import QtQuick
import QtTest
import Sarvo 4.0

// The modal sheet against a window of the test's own: sliding in and out, the modal stack,
// background clicks, the back key, vetoes, the status bar and the iOS push-back.
TestCase {
    id: testCase
    name: "ModalSheet"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function getApplication() { return fakeWindow }

    Item {
        id: fakeWindow

        property var modalStack: []
        readonly property Item contentItem: windowContent

        signal backButtonPressedGlobally(var event)

        anchors.fill: parent

        Item {
            id: windowContent

            width: parent.width
            height: parent.height

            MouseArea {
                id: behind

                property int clicks: 0

                anchors.fill: parent
                onClicked: ++clicks
            }

            Item {
                id: host

                width: 10
                height: 10
            }
        }
    }

    Component {
        id: modalComponent

        AppModal {
            Rectangle {
                objectName: "sheetContent"
                width: 50
                height: 50
                color: "green"
            }
        }
    }

    SignalSpy { id: openedSpy; signalName: "opened" }
    SignalSpy { id: closedSpy; signalName: "closed" }
    SignalSpy { id: willCloseSpy; signalName: "willClose" }

    function createModal(properties) {
        var modal = createTemporaryObject(modalComponent, host, properties || {})
        verify(modal)
        openedSpy.clear()
        closedSpy.clear()
        willCloseSpy.clear()
        openedSpy.target = modal
        closedSpy.target = modal
        willCloseSpy.target = modal
        return modal
    }

    function openFully(modal) {
        var before = openedSpy.count
        modal.open()
        tryCompare(openedSpy, "count", before + 1)
    }

    function closeFully(modal) {
        var before = closedSpy.count
        verify(modal.close())
        tryCompare(closedSpy, "count", before + 1)
    }

    function init() {
        fakeWindow.modalStack = []
        behind.clicks = 0
        windowContent.height = 600
    }

    function cleanup() {
        Theme.reset(false)
        Theme.colors.statusBarStyle = Theme.colors.statusBarStyleBlack
    }

    function test_openAndClose_data() {
        return [
            { tag: "full screen", fullscreen: true, sheetHeight: 600 },
            { tag: "partial", fullscreen: false, sheetHeight: 300 },
        ]
    }

    function test_openAndClose(data) {
        var modal = createModal({ fullscreen: data.fullscreen })
        verify(modal.parent === windowContent)
        verify(!modal.visible)
        compare(modal.contentItem.height, data.sheetHeight)
        compare(modal.contentItem.y, 600, "waiting below the window")

        modal.open()
        verify(modal.visible)
        compare(fakeWindow.modalStack.length, 1)
        verify(fakeWindow.modalStack[0] === modal)
        verify(modal.isActiveModal)
        compare(modal.z, 2)
        tryCompare(openedSpy, "count", 1)
        compare(modal.contentItem.y, 600 - data.sheetHeight)

        verify(modal.close())
        compare(willCloseSpy.count, 1)
        compare(fakeWindow.modalStack.length, 1, "on the stack while closing")
        tryCompare(closedSpy, "count", 1)
        verify(!modal.visible)
        compare(modal.z, 0)
        compare(fakeWindow.modalStack.length, 0)
        compare(modal.contentItem.y, 600)
    }

    function test_backgroundClick_data() {
        return [
            { tag: "partial closes", fullscreen: false, closeOnBackgroundClick: true,
              open: false },
            { tag: "partial stays", fullscreen: false, closeOnBackgroundClick: false,
              open: true },
            { tag: "full screen stays", fullscreen: true, closeOnBackgroundClick: true,
              open: true },
        ]
    }

    function test_backgroundClick(data) {
        var modal = createModal({ fullscreen: data.fullscreen, topPadding: 50,
                                  closeOnBackgroundClick: data.closeOnBackgroundClick })
        openFully(modal)
        mouseClick(windowContent, 200, 20)
        if (!data.open)
            tryCompare(closedSpy, "count", 1)
        else
            wait(400)
        compare(modal.visible, data.open)
        compare(behind.clicks, 0, "the user interface behind gets no click")
    }

    function test_clickOnSheetIsSwallowed() {
        var modal = createModal({ fullscreen: false })
        openFully(modal)
        mouseClick(windowContent, 300, 500)
        wait(300)
        verify(modal.visible)
        compare(willCloseSpy.count, 0)
        compare(behind.clicks, 0)
    }

    function test_backKey_data() {
        return [
            { tag: "closes", closeWithBackButton: true, preAccepted: false, closes: true },
            { tag: "consumed only", closeWithBackButton: false, preAccepted: false,
              closes: false },
            { tag: "already accepted", closeWithBackButton: true, preAccepted: true,
              closes: false },
        ]
    }

    function test_backKey(data) {
        var modal = createModal({ closeWithBackButton: data.closeWithBackButton })
        openFully(modal)
        var event = { accepted: data.preAccepted }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        compare(willCloseSpy.count, data.closes ? 1 : 0)
        if (data.closes)
            tryCompare(closedSpy, "count", 1)
    }

    function test_backKeyDuringAnimations() {
        var modal = createModal()
        modal.open()
        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(!event.accepted)
        tryCompare(openedSpy, "count", 1)
        modal.close()
        event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(!event.accepted)
    }

    function test_closeWithBackButtonDrivesBackgroundClick() {
        var modal = createModal({ closeWithBackButton: false })
        verify(!modal.closeOnBackgroundClick)
        modal.closeWithBackButton = true
        verify(modal.closeOnBackgroundClick)
    }

    function test_veto() {
        var modal = createModal()
        openFully(modal)
        var veto = function (event) { event.accepted = false }
        modal.willClose.connect(veto)
        verify(!modal.close())
        wait(400)
        verify(modal.visible)
        compare(closedSpy.count, 0)
        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted, "the back key is consumed even when vetoed")
        verify(modal.visible)
        modal.willClose.disconnect(veto)
        closeFully(modal)
    }

    function test_resizeWhileOpen() {
        var modal = createModal({ fullscreen: false })
        openFully(modal)
        windowContent.height = 500
        compare(modal.contentItem.y, 200)
    }

    function test_statusBar_data() {
        return [
            { tag: "full screen", fullscreen: true, whileOpen: 1 },
            { tag: "partial", fullscreen: false, whileOpen: 2 },
        ]
    }

    function test_statusBar(data) {
        Theme.colors.statusBarStyle = Theme.colors.statusBarStyleBlack
        var modal = createModal({ fullscreen: data.fullscreen })
        openFully(modal)
        compare(Theme.colors.statusBarStyle, data.whileOpen)
        closeFully(modal)
        compare(Theme.colors.statusBarStyle, Theme.colors.statusBarStyleBlack)
    }

    function test_partialOverFullScreen() {
        var full = createModal()
        var partial = createModal({ fullscreen: false })
        openedSpy.target = null
        var opened = 0
        full.opened.connect(function () { ++opened })
        partial.opened.connect(function () { ++opened })
        full.open()
        partial.open()
        verify(partial.z > full.z)
        verify(partial.isActiveModal)
        verify(!full.isActiveModal)
        tryVerify(function () { return opened === 2 })
        compare(partial.contentItem.y, 300)
        compare(full.contentItem.y, 0)
        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        tryVerify(function () { return !partial.visible })
        verify(full.visible)
        verify(full.isActiveModal)
    }

    function test_closingOutOfOrderRemovesOwnEntry() {
        var full = createModal()
        openFully(full)
        var partial = createModal({ fullscreen: false })
        openFully(partial)
        verify(full.close())
        tryVerify(function () { return !full.visible })
        compare(fakeWindow.modalStack.length, 1)
        verify(fakeWindow.modalStack[0] === partial)
        verify(partial.isActiveModal)
        closeFully(partial)
        compare(fakeWindow.modalStack.length, 0)
    }

    function test_repeatedCalls() {
        var modal = createModal()
        verify(!modal.close(), "nothing to close")
        compare(willCloseSpy.count, 0)
        openFully(modal)
        modal.open()
        compare(fakeWindow.modalStack.length, 1, "an open sheet registers once")
        modal.close()
        modal.open()
        tryCompare(openedSpy, "count", 2)
        compare(closedSpy.count, 0)
        compare(fakeWindow.modalStack.length, 1)
        closeFully(modal)
        compare(fakeWindow.modalStack.length, 0)
    }

    function test_iosPushBack() {
        Theme.platform = "ios"
        var content = createTemporaryQmlObject(
                "import QtQuick\nItem { width: 400; height: 600 }", windowContent)
        var modal = createModal({ pushBackContent: content })
        compare(modal.cornerOffset, 10)
        compare(modal.topPadding, 37)
        openFully(modal)
        var expected = (600 - (37 - 10) * 2) / 600
        compare(modal.scaleFactor, expected)
        compare(content.scale, expected)
        compare(modal.cornerOffset, 0)
        compare(modal.contentItem.height, 600 - 37)
        closeFully(modal)
        compare(content.scale, 1)
        compare(modal.cornerOffset, 10)
    }

    function test_otherStylesDoNotPushBack() {
        var content = createTemporaryQmlObject(
                "import QtQuick\nItem { width: 400; height: 600 }", windowContent)
        var modal = createModal({ pushBackContent: content })
        openFully(modal)
        compare(content.scale, 1)
        compare(modal.contentItem.y, 0, "a desktop sheet covers the whole window")
    }
}
