import QtQuick
import QtTest
import Sarvo 4.0

// The picture viewer: one viewer at a time, image fitting, closing by click, button and back
// key, the status bar, and the viewer's end after its fade.
TestCase {
    id: testCase
    name: "PictureViewer"
    when: windowShown
    visible: true
    width: 400
    height: 300

    readonly property url smallImage: Qt.resolvedUrl("data/small.png")
    readonly property url largeImage: Qt.resolvedUrl("data/large.png")

    Item {
        id: fakeWindow

        signal backButtonPressedGlobally(var event)

        function dp(value) { return value }
        function sp(value) { return value }

        width: 400
        height: 300
    }

    SignalSpy { id: openedSpy; target: PictureViewer; signalName: "opened" }
    SignalSpy { id: closedSpy; target: PictureViewer; signalName: "closed" }

    function image(viewer) { return viewer.children[1] }
    function closeButton(viewer) { return viewer.children[2] }

    function show(source, scaleImg) {
        var viewer = scaleImg === undefined ? PictureViewer.show(fakeWindow, source)
                                            : PictureViewer.show(fakeWindow, source, scaleImg)
        verify(viewer)
        tryCompare(viewer, "opacity", 1)
        tryCompare(image(viewer), "status", Image.Ready)
        return viewer
    }

    function init() {
        openedSpy.clear()
        closedSpy.clear()
    }

    function cleanup() {
        PictureViewer.close()
        tryCompare(fakeWindow.children, "length", 0)
        Theme.colors.statusBarStyle = Theme.colors.statusBarStyleBlack
    }

    function test_showAndClose() {
        verify(!PictureViewer.isOpen)
        var viewer = show(smallImage)
        verify(PictureViewer.isOpen)
        verify(PictureViewer.currentViewer === viewer)
        verify(viewer.parent === fakeWindow)
        compare(viewer.width, 400)
        compare(viewer.height, 300)
        compare(openedSpy.count, 1)
        compare(openedSpy.signalArguments[0][0], smallImage)

        verify(PictureViewer.show(fakeWindow, largeImage) === viewer, "the viewer shown")
        compare(openedSpy.count, 1)
        compare(viewer.imageSource, smallImage)

        verify(PictureViewer.close())
        compare(closedSpy.count, 1, "announced when the fade starts")
        verify(!PictureViewer.isOpen)
        verify(PictureViewer.currentViewer === null)
        verify(viewer.visible)
        tryCompare(fakeWindow.children, "length", 0)
    }

    function test_closeWithoutViewer() {
        verify(!PictureViewer.close())
        compare(closedSpy.count, 0)
    }

    function test_fitting_data() {
        return [
            { tag: "small, scaled", source: "small", scale: undefined, painted: [400, 200] },
            { tag: "small, not scaled", source: "small", scale: false, painted: [100, 50] },
            { tag: "large, scaled", source: "large", scale: undefined, painted: [400, 300] },
            { tag: "large, not scaled", source: "large", scale: false, painted: [400, 300] },
        ]
    }

    function test_fitting(data) {
        var viewer = show(data.source === "small" ? smallImage : largeImage, data.scale)
        var picture = image(viewer)
        compare(picture.paintedWidth, data.painted[0])
        compare(picture.paintedHeight, data.painted[1])
        var centre = picture.mapToItem(viewer, picture.width / 2, picture.height / 2)
        compare(centre.x, 200)
        compare(centre.y, 150)
    }

    function test_backKey() {
        var viewer = show(smallImage)
        var event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(event.accepted)
        verify(!PictureViewer.isOpen)
        verify(viewer.visible, "fading out")
        event = { accepted: false }
        fakeWindow.backButtonPressedGlobally(event)
        verify(!event.accepted, "a fading viewer leaves the key alone")
    }

    function test_backKeyAlreadyAccepted() {
        show(smallImage)
        var event = { accepted: true }
        fakeWindow.backButtonPressedGlobally(event)
        verify(PictureViewer.isOpen)
    }

    function test_clickCloses_data() {
        return [
            { tag: "on the image", where: "image" },
            { tag: "beside the image", where: "border" },
            { tag: "close button", where: "button" },
        ]
    }

    function test_clickCloses(data) {
        var viewer = show(smallImage, false)
        if (data.where === "image")
            mouseClick(viewer, 200, 150)
        else if (data.where === "border")
            mouseClick(viewer, 20, 280)
        else
            mouseClick(closeButton(viewer))
        verify(!PictureViewer.isOpen)
        compare(closedSpy.count, 1)
    }

    function test_closeButton() {
        var viewer = show(smallImage)
        var button = closeButton(viewer)
        compare(button.iconType, "close")
        compare(button.iconTextItem.font.family, Theme.androidIconFont.name)
        verify(Qt.colorEqual(button.color, "#fff"))
        compare(button.size, 22)
        var corner = button.mapToItem(viewer, button.width, 0)
        compare(corner.x, 400)
        compare(corner.y, 0)
    }

    function test_statusBar() {
        Theme.colors.statusBarStyle = Theme.colors.statusBarStyleWhite
        show(smallImage)
        compare(Theme.colors.statusBarStyle, Theme.colors.statusBarStyleHidden)
        PictureViewer.close()
        compare(Theme.colors.statusBarStyle, Theme.colors.statusBarStyleWhite)
    }

    function test_showDuringFade() {
        var first = show(smallImage)
        PictureViewer.close()
        var second = PictureViewer.show(fakeWindow, largeImage)
        verify(second !== first)
        compare(fakeWindow.children.length, 2, "side by side while the first fades")
        tryCompare(fakeWindow.children, "length", 1)
        verify(fakeWindow.children[0] === second)
    }
}
