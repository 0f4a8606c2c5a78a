import QtQuick
import QtTest
import Sarvo 4.0

// What a person sees of a dialog and of a tool tip, drawn by a real window system (Xvfb);
// the screenshots are kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "DialogsDrawn"
    when: windowShown
    visible: true
    width: 320
    height: 480

    function dp(value) { return value }
    function sp(value) { return value }
    function getApplication() { return fakeWindow }

    Rectangle {
        id: fakeWindow

        property var modalStack: []
        property var inputDialogSingleton: null
        readonly property Item contentItem: fakeWindow

        signal backButtonPressedGlobally(var event)

        anchors.fill: parent
        color: "white"

        Rectangle {
            id: target
            x: 140
            y: 380
            width: 40
            height: 40
            color: "white"
        }

        Dialog {
            id: dialog
            mainWindow: fakeWindow
            title: "Log the time?"
            positiveActionLabel: "Log"

            AppText {
                x: 20
                text: "Two hours on the issue."
            }
        }

        AppToolTip {
            id: toolTip
            target: target
            text: "Starts the timer"
        }
    }

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    function grab(name) {
        var image = grabImage(fakeWindow)
        var path = artefact(name)
        if (path)
            image.save(path)
        return image
    }

    function darkPixels(image, x0, y0, x1, y1) {
        var count = 0
        for (var x = x0; x < x1; ++x) {
            for (var y = y0; y < y1; ++y) {
                if (image.red(x, y) < 100 && image.green(x, y) < 100 && image.blue(x, y) < 100)
                    ++count
            }
        }
        return count
    }

    function test_dialog() {
        dialog.open()
        tryCompare(dialog, "opacity", 1)
        tryCompare(dialog.titleItem.parent.parent, "scale", 1)
        // Dimmed around the box: white under #60000000, once the dimming has faded in.
        var image = null
        tryVerify(function () {
            image = grab("dialog.png")
            return image.red(5, 5) < 180
        }, 10000, "the dimming is drawn")
        var dimmed = image.red(5, 5)
        verify(dimmed > 140 && dimmed < 180, "dimmed corner: " + dimmed)
        compare(image.green(5, 5), dimmed)
        // The box is white where nothing is drawn on it.
        var box = dialog.titleItem.parent.parent
        var inside = box.mapToItem(fakeWindow, box.width - 5, 5)
        compare(image.red(inside.x, inside.y), 255)
        // The title is drawn in dark text inside its row.
        var title = dialog.titleItem.mapToItem(fakeWindow, 0, 0)
        verify(darkPixels(image, title.x, title.y, title.x + dialog.titleItem.width,
                          title.y + dialog.titleItem.height) > 20, "title glyphs")
        // The button labels are in the tint colour.
        var row = dialog.titleItem.parent.children[3]
        var ok = row.children[2]
        var label = ok.children[2]
        var tinted = 0
        var origin = label.mapToItem(fakeWindow, 0, 0)
        for (var x = origin.x; x < origin.x + label.width; ++x) {
            for (var y = origin.y; y < origin.y + label.height; ++y) {
                if (image.blue(x, y) > image.red(x, y) + 80)
                    ++tinted
            }
        }
        verify(tinted > 10, "tinted label pixels: " + tinted)
        dialog.close()
        tryCompare(dialog, "visible", false)
    }

    function test_toolTip() {
        toolTip.open()
        tryVerify(function () { return toolTip.isOpen && toolTip.item && toolTip.item.width > 20 })
        wait(400)
        var image = grab("tooltip.png")
        // The spotlight leaves the target bright and dims the far corner.
        var centre = target.mapToItem(fakeWindow, target.width / 2, target.height / 2)
        verify(image.red(centre.x, centre.y) > 245,
               "bright target: " + image.red(centre.x, centre.y))
        verify(image.red(5, 5) < 215, "dimmed corner: " + image.red(5, 5))
        // The bubble is tint coloured, above the target.
        var bubble = toolTip.item.bubbleItem
        var inBubble = bubble.mapToItem(fakeWindow, 3, 3)
        verify(inBubble.y < target.y)
        verify(image.blue(inBubble.x, inBubble.y) > image.red(inBubble.x, inBubble.y) + 80,
               "tinted bubble")
        toolTip.close()
        tryVerify(function () { return !toolTip.visible })
    }
}
