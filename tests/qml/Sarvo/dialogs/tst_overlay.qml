import QtQuick
import QtTest
import Sarvo 4.0

// The overlay against a window of the test's own: deferred opening and closing, the modal
// stack and z order, the back key, background clicks, content sources and viewports.
TestCase {
    id: testCase
    name: "Overlay"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function getApplication() { return fakeWindow }

    // Plays the application window: content item, modal stack and back key.
    Item {
        id: fakeWindow

        property var modalStack: []
        readonly property Item contentItem: windowContent

        signal backButtonPressedGlobally(var event)

        anchors.fill: parent

        Item {
            id: windowContent

            anchors.fill: parent

            MouseArea {
                id: behind

                property int clicks: 0

                anchors.fill: parent
                onClicked: ++clicks
            }

            Item {
                id: host

                x: 30
                y: 50
                width: 200
                height: 100
            }
        }
    }

    Component {
        id: overlayComponent

        AppOverlay {
            Rectangle {
                objectName: "inlineContent"
                anchors.centerIn: parent
                width: 100
                height: 80
                color: "white"
            }
        }
    }

    Component {
        id: emptyOverlayComponent

        AppOverlay {}
    }

    Component {
        id: contentComponent

        Rectangle {
            property string label: "none"
            width: 50
            height: 40
        }
    }

    Component {
        id: otherContentComponent

        Rectangle {
            width: 60
            height: 30
        }
    }

    SignalSpy { id: openingSpy; signalName: "opening" }
    SignalSpy { id: openedSpy; signalName: "opened" }
    SignalSpy { id: closingSpy; signalName: "closing" }
    SignalSpy { id: closedSpy; signalName: "closed" }
    SignalSpy { id: willDestroySpy; signalName: "itemWillDestroy" }
    SignalSpy { id: backgroundSpy; signalName: "backgroundClicked" }

    function createOverlay(properties, component) {
        var overlay = createTemporaryObject(component || overlayComponent, host,
                                            properties || {})
        verify(overlay)
        var spies = [openingSpy, openedSpy, closingSpy, closedSpy, willDestroySpy,
                     backgroundSpy]
        for (var i = 0; i < spies.length; ++i) {
            spies[i].clear()
            spies[i].target = overlay
        }
        return overlay
    }

    function openFully(overlay) {
        overlay.open()
        tryVerify(function () { return overlay.isOpen && !overlay.isAnimating })
    }

    function closeFully(overlay, keepBackground) {
        overlay.close(keepBackground)
        tryVerify(function () { return !overlay.isOpen && !overlay.isAnimating })
    }

    // Waits for the closing that is expected, or long enough for one that is not.
    function settle(overlay, open) {
        if (!open)
            tryVerify(function () { return !overlay.isOpen && !overlay.isAnimating })
        else
            wait(300)
        compare(overlay.isOpen, open)
    }

    function init() {
        fakeWindow.modalStack = []
        behind.clicks = 0
    }

    function cleanup() {
        NativeUtils.setSimulatedEdgeInset(0, 0, 0, 0)
    }

    function test_movesIntoWindow() {
        var overlay = createOverlay()
        verify(overlay.parent === windowContent)
        compare(overlay.width, 400)
        compare(overlay.height, 600)
        verify(!overlay.visible)
        verify(!overlay.enabled)
        verify(overlay.item === null)
        compare(overlay.contentItem.children.length, 1, "the inline child is the content")
    }

    function test_openAndClose() {
        var overlay = createOverlay()
        overlay.open()
        verify(!overlay.isOpening, "the opening waits for the next turn")
        compare(fakeWindow.modalStack.length, 0)
        tryCompare(openingSpy, "count", 1)
        verify(overlay.visible)
        verify(!overlay.isOpen, "not open while animating")
        verify(overlay.isOpening)
        compare(fakeWindow.modalStack.length, 1)
        verify(fakeWindow.modalStack[0] === overlay)
        tryCompare(openedSpy, "count", 1)
        verify(overlay.isOpen)
        compare(overlay.contentItem.opacity, 1)

        overlay.close()
        verify(overlay.isOpen)
        tryCompare(closingSpy, "count", 1)
        compare(closingSpy.signalArguments[0][0], false)
        compare(fakeWindow.modalStack.length, 0, "off the stack once closing starts")
        verify(overlay.isOpen, "open until the animations end")
        verify(overlay.visible)
        tryCompare(closedSpy, "count", 1)
        verify(!overlay.isOpen)
        verify(!overlay.visible)
        compare(overlay.z, 0)
        compare(overlay.contentItem.opacity, 1)
        compare(overlay.children[0].opacity, 1)
    }

    function test_sameTurn_data() {
        return [
            { tag: "open, close on closed", startOpen: false, calls: ["open", "close"],
              open: true },
            { tag: "close, open on open", startOpen: true, calls: ["close", "open"],
              open: false },
            { tag: "open twice", startOpen: false, calls: ["open", "open"], open: true },
        ]
    }

    function test_sameTurn(data) {
        var overlay = createOverlay()
        if (data.startOpen)
            openFully(overlay)
        openingSpy.clear()
        closingSpy.clear()
        for (var i = 0; i < data.calls.length; ++i)
            overlay[data.calls[i]]()
        tryVerify(function () { return !overlay.isAnimating && overlay.isOpen === data.open })
        wait(50)
        compare(overlay.isOpen, data.open)
        compare(openingSpy.count + closingSpy.count, 1)
        compare(fakeWindow.modalStack.length, data.open ? 1 : 0)
    }

    function test_ignoredWhileAnimating() {
        var overlay = createOverlay({ animationDuration: 2000, backgroundAnimationDuration: 2000 })
        overlay.open()
        tryVerify(function () { return overlay.isOpening })
        overlay.close()
        tryCompare(openedSpy, "count", 1)
        wait(50)
        verify(overlay.isOpen)
        compare(closingSpy.count, 0)
        overlay.close()
        tryVerify(function () { return overlay.isClosing })
        overlay.open()
        tryCompare(closedSpy, "count", 1)
        wait(50)
        verify(!overlay.isOpen)
        compare(openingSpy.count, 1)
    }

    function test_stackingAndBackKey() {
        var first = createOverlay()
        var second = createOverlay({}, emptyOverlayComponent)
        openFully(first)
        compare(first.z, 2, "one above the highest sibling, counted as at least 1")
        openFully(second)
        compare(second.z, 3)
        compare(fakeWindow.modalStack.length, 2)
        verify(fakeWindow.modalStack[1] === second)

        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        tryVerify(function () { return !second.isOpen && !second.isAnimating })
        verify(first.isOpen, "only the top overlay takes the back key")

        event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        tryVerify(function () { return !first.isOpen && !first.isAnimating })

        event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(!event.accepted, "closed overlays leave the key alone")
    }

    function test_closingOutOfOrderRemovesOwnEntry() {
        var first = createOverlay()
        var second = createOverlay({}, emptyOverlayComponent)
        openFully(first)
        openFully(second)
        closeFully(first)
        compare(fakeWindow.modalStack.length, 1)
        verify(fakeWindow.modalStack[0] === second, "the open overlay keeps its entry")
        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        tryVerify(function () { return !second.isOpen && !second.isAnimating })
        compare(fakeWindow.modalStack.length, 0)
    }

    function test_topOverlayKeepsItsZ() {
        var overlay = createOverlay()
        overlay.z = 5
        openFully(overlay)
        compare(overlay.z, 5)
        closeFully(overlay)
        compare(overlay.z, 0)
    }

    function test_backKey_data() {
        return [
            { tag: "closes", closeWithBackButton: true, preAccepted: false, open: false },
            { tag: "consumed without closing", closeWithBackButton: false,
              preAccepted: false, open: true },
            { tag: "already accepted", closeWithBackButton: true, preAccepted: true,
              open: true },
        ]
    }

    function test_backKey(data) {
        var overlay = createOverlay({ closeWithBackButton: data.closeWithBackButton })
        openFully(overlay)
        var event = { accepted: data.preAccepted }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        settle(overlay, data.open)
    }

    function test_backKeyWhileAnimating() {
        var overlay = createOverlay({ animationDuration: 2000 })
        overlay.open()
        tryVerify(function () { return overlay.isOpening })
        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(!event.accepted)
    }

    function test_closeWithBackButtonFollowsBackgroundClick() {
        var overlay = createOverlay({ closeOnBackgroundClick: false })
        verify(!overlay.closeWithBackButton)
    }

    function test_backgroundClick_data() {
        return [
            { tag: "closes", closeOnBackgroundClick: true, block: true, open: false,
              signals: 1, behind: 0 },
            { tag: "stays", closeOnBackgroundClick: false, block: true, open: true,
              signals: 1, behind: 0 },
            { tag: "not blocking", closeOnBackgroundClick: true, block: false, open: true,
              signals: 0, behind: 1 },
        ]
    }

    function test_backgroundClick(data) {
        var overlay = createOverlay({ closeOnBackgroundClick: data.closeOnBackgroundClick,
                                      blockBackground: data.block })
        openFully(overlay)
        mouseClick(windowContent, 10, 10)
        settle(overlay, data.open)
        compare(backgroundSpy.count, data.signals)
        compare(behind.clicks, data.behind)
    }

    function test_clickOnContentIsSwallowed() {
        var overlay = createOverlay()
        openFully(overlay)
        // The inline rectangle takes no input of its own.
        mouseClick(windowContent, 200, 300)
        settle(overlay, true)
        compare(backgroundSpy.count, 0)
        compare(behind.clicks, 0)
    }

    function test_withoutBackground() {
        var overlay = createOverlay({ backgroundItem: null })
        compare(overlay.children[0].children.length, 0)
        overlay.open()
        tryCompare(openingSpy, "count", 1)
        verify(!overlay.backgroundOpenAnimation.running)
        tryVerify(function () { return overlay.isOpen })
        mouseClick(windowContent, 10, 10)
        compare(backgroundSpy.count, 1, "the background area covers the whole overlay")
    }

    function test_withoutAnimations() {
        var overlay = createOverlay({ openAnimation: null, closeAnimation: null,
                                      backgroundOpenAnimation: null,
                                      backgroundCloseAnimation: null })
        overlay.open()
        tryCompare(openingSpy, "count", 1)
        compare(openedSpy.count, 1, "opened in the step's own turn")
        overlay.close()
        tryCompare(closingSpy, "count", 1)
        compare(closedSpy.count, 1)
        verify(!overlay.visible)
    }

    function test_ownAnimationTargetKept() {
        var overlay = createOverlay()
        var marker = createTemporaryQmlObject("import QtQuick\nItem { property real v: 0 }",
                                              testCase)
        overlay.openAnimation = createTemporaryQmlObject(
                    "import QtQuick\nNumberAnimation { property: 'v'; to: 1; duration: 50 }",
                    testCase)
        overlay.openAnimation.target = marker
        openFully(overlay)
        verify(overlay.openAnimation.target === marker)
        compare(marker.v, 1)
        compare(overlay.contentItem.opacity, 1)
    }

    function test_componentSource() {
        var overlay = createOverlay({ sourceItem: contentComponent }, emptyOverlayComponent)
        verify(overlay.item === null, "instantiated at opening")
        openFully(overlay)
        var first = overlay.item
        verify(first !== null)
        verify(first.parent === overlay.contentItem)
        closeFully(overlay)
        compare(willDestroySpy.count, 1)
        verify(overlay.item === null)
        openFully(overlay)
        verify(overlay.item !== null)
        verify(overlay.item !== first, "a fresh instance at every opening")

        // A new component while open replaces the instance without closing.
        var old = overlay.item
        overlay.sourceItem = otherContentComponent
        compare(overlay.item, old)
        tryVerify(function () { return overlay.item !== null && overlay.item !== old })
        compare(overlay.item.width, 60)
        compare(willDestroySpy.count, 2)
        verify(overlay.isOpen)
        compare(closingSpy.count, 1, "only the earlier closing")
    }

    function test_itemSource() {
        var content = createTemporaryQmlObject(
                    "import QtQuick\nRectangle { width: 70; height: 20 }", host)
        var overlay = createOverlay({ sourceItem: content }, emptyOverlayComponent)
        verify(overlay.item === content)
        verify(content.parent === overlay.contentItem)
        openFully(overlay)
        closeFully(overlay)
        verify(overlay.item === content, "a moved item persists")
        compare(willDestroySpy.count, 0)
        overlay.sourceItem = null
        tryVerify(function () { return content.parent === host })
        verify(overlay.item === null)
    }

    function test_sourceUrlClearsItem() {
        var overlay = createOverlay({ sourceItem: contentComponent }, emptyOverlayComponent)
        overlay.sourceUrl = Qt.resolvedUrl("data/OverlayContent.qml")
        verify(overlay.sourceItem === null)
        overlay.sourceItem = contentComponent
        compare(overlay.sourceUrl.toString(), "")
    }

    function test_sourceUrl() {
        var overlay = createOverlay({}, emptyOverlayComponent)
        overlay.sourceUrl = Qt.resolvedUrl("data/OverlayContent.qml")
        openFully(overlay)
        verify(overlay.item !== null)
        compare(overlay.item.objectName, "overlayContent")
    }

    function test_sourceUrlFailing() {
        var overlay = createOverlay({}, emptyOverlayComponent)
        overlay.setSource(Qt.resolvedUrl("data/Missing.qml"))
        openFully(overlay)
        verify(overlay.item === null)
        closeFully(overlay)
    }

    function test_setSourceWithProperties() {
        var overlay = createOverlay({}, emptyOverlayComponent)
        overlay.setSource(contentComponent, { label: "given" })
        verify(overlay.sourceItem === contentComponent)
        openFully(overlay)
        compare(overlay.item.label, "given")
        closeFully(overlay)
        openFully(overlay)
        compare(overlay.item.label, "given", "kept for every later opening")
        overlay.setSource(Qt.resolvedUrl("data/OverlayContent.qml"), { objectName: "named" })
        compare(overlay.sourceUrl, Qt.resolvedUrl("data/OverlayContent.qml"))
        verify(overlay.sourceItem === null)
        compare(overlay.item.objectName, "named", "created at once while open")
    }

    function test_keepBackground() {
        var overlay = createOverlay({ closeOnBackgroundClick: true })
        openFully(overlay)
        closeFully(overlay, true)
        compare(closingSpy.signalArguments[0][0], true)
        verify(overlay.visible, "the background stays")
        verify(overlay.enabled)
        compare(overlay.children[0].opacity, 1)
        compare(overlay.z, 0)
        compare(fakeWindow.modalStack.length, 0)

        mouseClick(windowContent, 10, 10)
        wait(200)
        compare(backgroundSpy.count, 1)
        compare(behind.clicks, 0, "still blocking")
        verify(overlay.visible)

        overlay.open()
        tryCompare(openingSpy, "count", 2)
        verify(!overlay.backgroundOpenAnimation.running, "the background is already shown")
        tryVerify(function () { return overlay.isOpen && !overlay.isAnimating })
        closeFully(overlay, false)
        verify(!overlay.visible)
    }

    function test_keepBackgroundVisibleDefault() {
        var overlay = createOverlay({ keepBackgroundVisible: true })
        openFully(overlay)
        closeFully(overlay)
        compare(closingSpy.signalArguments[0][0], true)
        verify(overlay.visible)
    }

    function test_viewport_data() {
        return [
            { tag: "safe area", properties: {}, rect: Qt.rect(20, 10, 340, 560) },
            { tag: "whole window", properties: { useSafeArea: false },
              rect: Qt.rect(0, 0, 400, 600) },
            { tag: "declaring item", properties: { useLocalViewArea: true },
              rect: Qt.rect(30, 50, 200, 100) },
        ]
    }

    function test_viewport(data) {
        NativeUtils.setSimulatedEdgeInset(10, 20, 30, 40)
        var overlay = createOverlay(data.properties)
        var content = overlay.contentItem
        compare(Qt.rect(content.x, content.y, content.width, content.height), data.rect)
    }

    function test_areaChoicesExcludeEachOther() {
        var overlay = createOverlay({ useLocalViewArea: true })
        verify(!overlay.useSafeArea)
        overlay.useSafeArea = true
        verify(!overlay.useLocalViewArea)
        overlay.useLocalViewArea = true
        verify(!overlay.useSafeArea)
    }
}
