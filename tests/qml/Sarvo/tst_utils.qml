import QtQuick
import QtTest
import Sarvo 4.0
import "qrc:/qml/Sarvo/core" as Core
import "qrc:/qml/Sarvo/utils" as SarvoUtils

// The foundation utilities: Utils' helpers, relative date texts, velocity measurement,
// desktop wheel scrolling and the web object.
TestCase {
    id: testCase
    name: "Utils"
    width: 400
    height: 400
    when: windowShown
    visible: true

    Utils { id: utils }

    function test_clamp_data() {
        return [
            { tag: "above", num: 5, expected: 3 },
            { tag: "below", num: -1, expected: 0 },
            { tag: "inside", num: 2, expected: 2 },
            { tag: "at minimum", num: 0, expected: 0 },
            { tag: "at maximum", num: 3, expected: 3 },
        ]
    }

    function test_clamp(data) {
        compare(utils.clamp(data.num, 0, 3), data.expected)
    }

    function test_randomValues() {
        for (var i = 0; i < 200; ++i) {
            var color = utils.randomColor()
            compare(color.length, 7)
            verify(/^#[0-9a-f]{6}$/.test(color), color)
            var value = utils.generateRandomValueBetween(2, 5)
            verify(value >= 2 && value < 5, value)
        }
    }

    function test_cropPath_data() {
        return [
            { tag: "file", path: "/a/b/picture.png", crop: false, expected: "picture.png" },
            { tag: "without extension", path: "/a/b/picture.png", crop: true,
              expected: "picture" },
            { tag: "url", path: Qt.resolvedUrl("file:///x/y/z.tar.gz"), crop: true,
              expected: "z.tar" },
        ]
    }

    function test_cropPath(data) {
        compare(utils.cropPath(data.path, data.crop), data.expected)
    }

    Item {
        id: scene
        x: 10
        y: 20
        width: 100
        height: 100
        property real xScaleForScene: 2
        property real yScaleForScene: 2
    }

    // The platform takes no screenshots: every way of asking ends in its one warning.
    function test_captureScreenshot() {
        var message = "Sarvo [ERROR]: System::captureScreenshot() is not supported in Sarvo 4.0 yet"
        ignoreWarning(message)
        utils.captureScreenshot("plain.png", 1, 2, 3, 4)
        ignoreWarning(message)
        utils._contentItem = testCase
        utils.captureScreenshot("scene.png", 1, 2, 3, 4, scene)
        utils._contentItem = null
        ignoreWarning(message)
        utils.captureScreenshotFullscreen("full.png")
    }

    function test_decimals_data() {
        return [
            { tag: "zero", number: 0, expected: 0 },
            { tag: "zero text scientific", number: "0", scientific: true, expected: 0 },
            { tag: "empty text", number: "", expected: 0 },
            { tag: "0.3", number: 0.3, expected: 1 },
            { tag: "0.02", number: 0.02, expected: 2 },
            { tag: "0.02002", number: 0.02002, expected: 2 },
            { tag: "0.005", number: 0.005, expected: 3 },
            { tag: "2", number: 2, expected: 0 },
            { tag: "1.5", number: 1.5, expected: 0 },
            { tag: "1.5 scientific", number: 1.5, scientific: true, expected: 1 },
            { tag: "not a number", number: NaN, expected: 0 },
            { tag: "text not a number", number: "abc", expected: 0 },
            { tag: ".02002 scientific", number: ".02002", scientific: true, expected: 5 },
            { tag: "34e-100", number: "34e-100", scientific: true, expected: 100 },
            { tag: "1.7e-99", number: "1.7e-99", scientific: true, expected: 100 },
            { tag: ".3e1", number: ".3e1", scientific: true, expected: 0 },
            { tag: ".34e1", number: ".34e1", scientific: true, expected: 1 },
            { tag: "scientific false counts too", number: 0.25, scientific: false,
              expected: 2 },
            // Negative numbers count by their magnitude instead of never returning.
            { tag: "-0.02", number: -0.02, expected: 2 },
            { tag: "-5", number: -5, expected: 0 },
            { tag: "-Infinity", number: -Infinity, expected: 0 },
        ]
    }

    function test_decimals(data) {
        if (data.scientific === undefined)
            compare(utils.decimals(data.number), data.expected)
        else
            compare(utils.decimals(data.number, data.scientific), data.expected)
    }

    // The clock and the time zone are pinned (UTC by the test environment).
    readonly property var now: new Date(Date.UTC(2024, 4, 15, 12, 0, 0))

    function test_prettyDateTime_data() {
        return [
            { tag: "30 s ago", offset: -30, expected: "just now" },
            { tag: "59 s ago", offset: -59, expected: "just now" },
            { tag: "60 s ago", offset: -60, expected: "1m" },
            { tag: "90 s ago", offset: -90, expected: "1m" },
            { tag: "in 90 s", offset: 90, expected: "1m" },
            { tag: "150 s ago", offset: -150, expected: "2m" },
            { tag: "59 min ago", offset: -59 * 60, expected: "59m" },
            { tag: "1 h ago", offset: -3600, expected: "1h" },
            { tag: "2 h 10 min ago", offset: -(2 * 3600 + 600), expected: "2h" },
            { tag: "23 h ago", offset: -23 * 3600, expected: "23h" },
            { tag: "3 days ago", offset: -3 * 86400, expected: "3d" },
            { tag: "6 days ago", offset: -6 * 86400, expected: "6d" },
            { tag: "7 days ago", offset: -7 * 86400, expected: "1w" },
            { tag: "8 days ago", offset: -8 * 86400, expected: "2w" },
            { tag: "10 days ago", offset: -10 * 86400, expected: "2w" },
            { tag: "30 days ago", offset: -30 * 86400, expected: "5w" },
            { tag: "in 3 days", offset: 3 * 86400, expected: "3d" },
        ]
    }

    function test_prettyDateTime(data) {
        DateFormatter._clock = function () { return testCase.now }
        var date = new Date(now.getTime() + data.offset * 1000)
        compare(DateFormatter.prettyDateTime(date), data.expected)
    }

    function test_prettyDateTimeLongAgoAndInvalid() {
        DateFormatter._clock = function () { return testCase.now }
        var date = new Date(now.getTime() - 40 * 86400 * 1000)
        compare(DateFormatter.prettyDateTime(date),
                date.toLocaleDateString(Qt.locale(), Locale.ShortFormat))
        compare(DateFormatter.prettyDateTime(new Date("not a date")), "")
    }

    Item {
        id: moving
        property real clockValue: 1000
    }

    SarvoUtils.VelocityMeasurement {
        id: velocity
        target: moving
        _clock: function () { return moving.clockValue }
    }

    SignalSpy {
        id: velocitySpy
        target: velocity
        signalName: "currentVelocityChanged"
    }

    function test_velocity() {
        velocitySpy.clear()
        moving.clockValue = 1000
        moving.x = 50
        compare(velocity.currentVelocity, 0)
        compare(velocitySpy.count, 0)
        moving.clockValue = 1050
        moving.x = 150
        compare(velocity.currentVelocity, 2000)
        compare(velocity.timeUntil(350), 0.1)
        moving.clockValue = 1100
        moving.x = 100
        compare(velocity.currentVelocity, -1000)
        // At rest again after 200 ms.
        tryCompare(velocity, "currentVelocity", 0, 2000)
    }

    function test_velocityFollowsProperty() {
        velocity.property = "y"
        moving.clockValue = 5000
        moving.y = 10
        moving.clockValue = 5100
        moving.y = 30
        compare(velocity.currentVelocity, 200)
        var before = velocity.currentVelocity
        moving.clockValue = 5200
        moving.x = 900
        compare(velocity.currentVelocity, before)
        velocity.property = "x"
        tryCompare(velocity, "currentVelocity", 0, 2000)
    }

    Component {
        id: listComponent

        ListView {
            property alias helper: scrollHelper
            width: 200
            height: 300
            model: 100
            delegate: Rectangle { width: 200; height: 30 }

            SarvoUtils.DesktopScrollHelper {
                id: scrollHelper
                anchors.fill: parent
                flickable: parent
            }
        }
    }

    // What a wheel event carries, for driving the handler with exact deltas.
    function wheelStep(angle) {
        return { angleDelta: Qt.point(0, angle), pixelDelta: Qt.point(0, 0) }
    }

    function test_wheelScrolling_data() {
        return [
            { tag: "one step down", steps: [-120], expected: 60 },
            { tag: "two steps down", steps: [-120, -120], expected: 120 },
            { tag: "down and up", steps: [-120, -120, 120], expected: 60 },
            { tag: "never above the top", steps: [120], expected: 0 },
            { tag: "never below the end", steps: new Array(60).fill(-120), expected: 2700 },
        ]
    }

    function test_wheelScrolling(data) {
        var list = createTemporaryObject(listComponent, testCase)
        verify(list.helper.item)
        // A flickable that is set already when the area is created stays interactive.
        verify(list.interactive)
        for (var i = 0; i < data.steps.length; ++i)
            list.helper.item.handleWheel(wheelStep(data.steps[i]))
        compare(list.contentY, data.expected)
    }

    function test_realWheelEvent() {
        var list = createTemporaryObject(listComponent, testCase)
        mouseWheel(list, 100, 100, 0, -120)
        compare(list.contentY, 60)
        mouseWheel(list, 100, 100, 0, 120)
        compare(list.contentY, 0)
    }

    function test_wheelOnShortContent() {
        var list = createTemporaryObject(listComponent, testCase, { model: 3 })
        list.helper.item.handleWheel(wheelStep(-120))
        compare(list.contentY, 0)
        compare(list.helper.item.calculateNewPosition(list, {
            angleDelta: Qt.point(0, 0), pixelDelta: Qt.point(0, 0) }), 0)
    }

    function test_scrollCalculations() {
        var list = createTemporaryObject(listComponent, testCase)
        var area = list.helper.item
        compare(area.calculateNewPosition(list, { angleDelta: Qt.point(0, -240),
                                                  pixelDelta: Qt.point(0, 0) }), 120)
        compare(area.calculateNewPosition(list, { angleDelta: Qt.point(0, 0),
                                                  pixelDelta: Qt.point(0, -35) }), 35)
        compare(area.calculateNewPosition(list, { angleDelta: Qt.point(0, 0),
                                                  pixelDelta: Qt.point(0, 0) }), 0)
        compare(area.scrollByPixelDelta(list, 0), 0)
        area.scrollDown()
        compare(list.contentY, 60)
        area.scrollUp()
        compare(list.contentY, 0)
    }

    Component {
        id: lateFlickableComponent

        Item {
            property alias flick: flick
            property alias helper: scrollHelper
            width: 200
            height: 300

            Flickable {
                id: flick
                anchors.fill: parent
                contentHeight: 1000
            }

            SarvoUtils.DesktopScrollHelper {
                id: scrollHelper
            }
        }
    }

    function test_flickableSetLater() {
        var holder = createTemporaryObject(lateFlickableComponent, testCase)
        holder.helper.flickable = holder.flick
        verify(!holder.flick.interactive)
        compare(holder.flick.maximumFlickVelocity, 100000)
        compare(holder.flick.boundsBehavior, Flickable.StopAtBounds)
        verify(holder.helper.item.parent === holder.flick)
        holder.helper.item.handleWheel(wheelStep(-120))
        compare(holder.flick.contentY, 60)
    }

    Core.WebObject { id: webObject; autoInitialize: false }

    SignalSpy {
        id: clientSpy
        target: webObject
        signalName: "clientInitialized"
    }

    function test_webObject() {
        compare(webObject.serverPort, -1)
        compare(webObject.title, "")
        verify(!webObject.autoInitialize)
        webObject.initializeChannel()
        verify(webObject.autoInitialize)
        webObject.initializeChannel()
        verify(webObject.autoInitialize)
        webObject.clientReady({ url: "https://example.invalid/" })
        compare(clientSpy.count, 1)
        compare(clientSpy.signalArguments[0][0].url, "https://example.invalid/")
    }
}
