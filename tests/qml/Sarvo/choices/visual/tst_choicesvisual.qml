import QtQuick
import QtTest
import Sarvo 4.0

// Check boxes, radios, a tab bar, sliders, a page indicator and a date picker as a person
// sees them, drawn by a real window system (Xvfb) in the desktop style: colours at points
// of the grabbed window. Screenshots go to $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "ChoicesVisual"
    when: windowShown
    visible: true
    width: 640
    height: 480

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    Rectangle {
        id: canvas
        width: 640
        height: 480
        color: "white"
    }

    Component {
        id: sceneComponent
        Item {
            property alias checked: checked
            property alias unchecked: unchecked
            property alias radioOn: radioOn
            property alias radioOff: radioOff
            property alias tabs: tabs
            property alias slider: slider
            property alias pages: pages
            property alias picker: picker
            anchors.fill: parent

            AppCheckBox { id: checked; x: 20; y: 20; text: "Checked"; checked: true }
            AppCheckBox { id: unchecked; x: 20; y: 60; text: "Unchecked" }
            Item {
                x: 200
                y: 20
                width: 200
                height: 80
                AppRadio { id: radioOn; y: 0; text: "On"; checked: true; useIcons: false }
                AppRadio { id: radioOff; y: 40; text: "Off"; useIcons: false }
            }
            Item {
                y: 110
                width: 640
                height: 44
                AppTabBar {
                    id: tabs
                    AppTabButton { text: "Cloud" }
                    AppTabButton { text: "Server" }
                }
            }
            AppSlider { id: slider; x: 20; y: 170; width: 312; value: 0.5 }
            Item {
                y: 220
                width: 640
                height: 30
                PageControl { id: pages; pages: 3 }
            }
            DatePicker {
                id: picker
                y: 260
                width: 640
                datePickerMode: timeMode
                selectedDate: new Date(2024, 5, 1, 10, 30)
            }
        }
    }

    Component {
        id: rangeSceneComponent
        Item {
            property alias horizontal: horizontal
            property alias vertical: vertical
            anchors.fill: parent

            AppRangeSlider {
                id: horizontal
                x: 20
                y: 40
                width: 312
                first.value: 0.2
                second.value: 0.7
            }
            AppRangeSlider {
                id: vertical
                x: 400
                y: 40
                width: 39
                height: 312
                orientation: Qt.Vertical
                first.value: 0.2
                second.value: 0.7
            }
        }
    }

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    function grab(name) {
        var image = grabImage(canvas)
        var path = artefact(name)
        if (path)
            image.save(path)
        return image
    }

    // Antialiased edges and colour conversions differ by a few steps.
    function near(image, x, y, expected, what) {
        var c = Qt.color(expected)
        var ok = Math.abs(image.red(x, y) - Math.round(c.r * 255)) <= 12
                 && Math.abs(image.green(x, y) - Math.round(c.g * 255)) <= 12
                 && Math.abs(image.blue(x, y) - Math.round(c.b * 255)) <= 12
        verify(ok, what + " at " + x + "," + y + ": " + image.pixel(x, y) + " != " + expected)
    }

    function at(item, x, y) {
        return item.mapToItem(canvas, x, y)
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
        Theme.reset(false)
        Theme.platform = "linux"
    }

    function test_drawn() {
        var scene = createTemporaryObject(sceneComponent, canvas)
        tryVerify(function () { return scene.picker._internal.showTumblers })
        waitForRendering(canvas)
        var image = grab("choices.png")

        // Check boxes: a filled, tinted box against an empty grey-bordered one.
        var box = scene.checked.indicator
        var p = at(box, 3, 3)
        near(image, p.x, p.y, Theme.tintColor, "checked fill")
        p = at(scene.unchecked.indicator, 10, 10)
        near(image, p.x, p.y, "white", "unchecked inside")
        p = at(scene.unchecked.indicator, 1, 10)
        near(image, p.x, p.y, Theme.appCheckBox.borderColorOff, "unchecked border")

        // Radios: the tinted dot in the checked ring, an empty ring otherwise.
        var ring = scene.radioOn.indicator
        p = at(ring, ring.width / 2, ring.height / 2)
        near(image, p.x, p.y, Theme.tintColor, "checked dot")
        var off = scene.radioOff.indicator
        p = at(off, off.width / 2, off.height / 2)
        near(image, p.x, p.y, "white", "unchecked centre")
        p = at(off, off.width / 2, off.height / 2 - 9)
        near(image, p.x, p.y, Theme.appRadio.borderColorOff, "unchecked ring")

        // The segmented control: the current segment filled, the other one only outlined.
        var first = scene.tabs.itemAt(0)
        var second = scene.tabs.itemAt(1)
        p = at(first, first.width / 2, 10)
        near(image, p.x, p.y, Theme.tintColor, "current segment")
        p = at(second, second.width / 2 - 40, 10)
        near(image, p.x, p.y, Theme.tabBar.backgroundColor, "other segment")
        // The outline's bottom edge lies on a half pixel: look along a few rows.
        var outlined = false
        for (var row = 30; row <= 40 && !outlined; ++row) {
            p = at(second, second.width / 2, row)
            outlined = image.red(p.x, p.y) < 150 && image.blue(p.x, p.y) > 120
        }
        verify(outlined, "outline of the other segment")

        // The slider: tinted up to the knob, the plain track after it, a white knob with a
        // shadow below.
        var track = scene.slider.background
        p = at(track, 20, 1)
        near(image, p.x, p.y, Theme.tintColor, "tinted track")
        p = at(track, track.width - 20, 1)
        near(image, p.x, p.y, Theme.controlBackgroundColor, "plain track")
        var knob = scene.slider.handle
        p = at(knob, knob.width / 2, knob.height / 2)
        near(image, p.x, p.y, "white", "knob face")
        p = at(knob, knob.width / 2, knob.height + 1)
        verify(image.red(p.x, p.y) < 245, "knob shadow: " + image.pixel(p.x, p.y))

        // Page dots: the current one in the tint, the others lighter.
        var dot0 = scene.pages.getIndicatorItem(0)
        var dot1 = scene.pages.getIndicatorItem(1)
        p = at(dot0, dot0.width / 2, dot0.height / 2)
        near(image, p.x, p.y, Theme.tintColor, "current dot")
        p = at(dot1, dot1.width / 2, dot1.height / 2)
        near(image, p.x, p.y, Theme.tintLightColor, "other dot")

        // The date picker: two divider lines across it.
        var line = scene.picker.y + Math.floor(4.6 * scene.picker.height / 11)
        var darkest = 255
        for (var y = line - 1; y <= line + 1; ++y)
            darkest = Math.min(darkest, image.red(10, y))
        verify(darkest < 250, "divider line drawn: " + darkest)
    }

    // The range between the knobs is tinted on the track itself; beside the track, one
    // thickness away, lies the plain background.
    function test_rangeSliderDrawn() {
        var scene = createTemporaryObject(rangeSceneComponent, canvas)
        waitForRendering(canvas)
        var image = grab("rangeslider.png")

        var track = scene.horizontal.background
        compare(track.height, 3)
        var middle = 0.45 * track.width
        var p = at(track, middle, 1)
        near(image, p.x, p.y, Theme.tintColor, "range on the track")
        p = at(track, middle, -2)
        near(image, p.x, p.y, "white", "above the track")
        p = at(track, middle, 4)
        near(image, p.x, p.y, "white", "below the track")
        p = at(track, 0.05 * track.width, 1)
        near(image, p.x, p.y, Theme.controlBackgroundColor, "track before the first knob")
        p = at(track, 0.95 * track.width, 1)
        near(image, p.x, p.y, Theme.controlBackgroundColor, "track after the second knob")

        var column = scene.vertical.background
        compare(column.width, 3)
        middle = 0.55 * column.height
        p = at(column, 1, middle)
        near(image, p.x, p.y, Theme.tintColor, "range on the vertical track")
        p = at(column, -2, middle)
        near(image, p.x, p.y, "white", "left of the vertical track")
        p = at(column, 1, 0.95 * column.height)
        near(image, p.x, p.y, Theme.controlBackgroundColor, "vertical track below the range")
    }
}
