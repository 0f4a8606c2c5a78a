import QtQuick
import QtPositioning
import QtTest
import Sarvo 4.0
import SarvoTestPositioning 1.0

// The map view's user position: when positioning runs, what is drawn, following the view to
// the position and clicks. Positions come from the test's own positioning plugin.
TestCase {
    id: testCase
    name: "AppMap"
    when: windowShown
    visible: true
    width: 400
    height: 400

    function dp(value) { return value }
    function getApplication() { return fakeApp }

    QtObject {
        id: fakeApp
        signal applicationPaused
        signal applicationResumed
    }

    readonly property real latitude: 48.2082
    readonly property real longitude: 16.3738

    Component {
        id: mapComponent
        AppMap {
            width: 400
            height: 400
            center: QtPositioning.coordinate(48.2, 16.37)
            zoomLevel: 14
        }
    }

    SignalSpy { id: clickSpy; signalName: "mapClicked" }

    function init() {
        // Maps of earlier tests are destroyed on a later turn of the event loop.
        tryCompare(TestPositioning, "active", false)
        TestPositioning.clear()
        clickSpy.clear()
    }

    function createMap(properties) {
        var map = createTemporaryObject(mapComponent, testCase, properties || {})
        verify(map)
        return map
    }


    function onMap(map, item) { return map.mapItems.indexOf(item) >= 0 }
    function dot(map) { return map._positionDot }
    function circle(map) { return map._accuracyCircle }

    function test_defaults() {
        var map = createMap()
        verify(map.gesture.enabled)
        compare(map.gesture.acceptedGestures, 1 | 2 | 4)
        verify(!map.enableUserPosition)
        verify(!map.showUserPosition)
        verify(!map.userPositionAvailable)
        verify(!TestPositioning.active, "no positioning without a wish for it")
        compare(map.mapItems.length, 0, "hidden items are off the map")
        compare(circle(map).minRadius, 25)
        compare(circle(map).opacity, 0.25)
        compare(circle(map).z, 1)
        compare(circle(map).border.width, 0)
        compare(circle(map).color, Theme.tintColor)
        compare(dot(map).z, 2)
        compare(dot(map).sourceItem.width, 20)
        compare(dot(map).sourceItem.height, 20)
        compare(dot(map).sourceItem.radius, 20)
        compare(dot(map).sourceItem.border.width, 3)
        compare(dot(map).sourceItem.border.color, Qt.color("white"))
        compare(dot(map).sourceItem.color, Theme.tintColor)
        compare(dot(map).anchorPoint, Qt.point(10, 10))
    }

    function test_whatIsDrawn_data() {
        return [
            { tag: "accuracy 10 m: dot only", accuracy: 10, dot: true, circle: false },
            { tag: "accuracy 25 m: dot and circle", accuracy: 25, dot: true, circle: true },
            { tag: "accuracy 100 m: dot and circle", accuracy: 100, dot: true, circle: true },
            { tag: "no accuracy: dot only", accuracy: -1, dot: true, circle: false }
        ]
    }

    function test_whatIsDrawn(data) {
        TestPositioning.setPosition(latitude, longitude, data.accuracy)
        var map = createMap({ showUserPosition: true })
        tryCompare(map, "userPositionAvailable", true)
        verify(TestPositioning.active)
        compare(TestPositioning.updateInterval, 3000)
        compare(onMap(map, dot(map)), data.dot)
        compare(dot(map).visible, data.dot)
        compare(onMap(map, circle(map)), data.circle)
        compare(circle(map).visible, data.circle)
        if (data.circle)
            compare(circle(map).radius, data.accuracy)
        // The coordinate lies under the dot's centre.
        var point = map.fromCoordinate(map.userPosition.coordinate)
        fuzzyCompare(dot(map).x + 10, point.x, 0.001)
        fuzzyCompare(dot(map).y + 10, point.y, 0.001)
    }

    function test_circleFollowsAccuracy() {
        TestPositioning.setPosition(latitude, longitude, 100)
        var map = createMap({ showUserPosition: true })
        tryCompare(map, "userPositionAvailable", true)
        verify(onMap(map, circle(map)))
        compare(circle(map).radius, 100)
        compare(circle(map).center, map.userPosition.coordinate)
        TestPositioning.setPosition(latitude + 0.001, longitude, 40)
        compare(circle(map).radius, 40)
        compare(circle(map).center, QtPositioning.coordinate(latitude + 0.001, longitude))
        TestPositioning.setPosition(latitude + 0.002, longitude, 20)
        verify(!onMap(map, circle(map)))
        compare(circle(map).radius, 0)
        // The centre was set once and no longer follows.
        TestPositioning.setPosition(latitude + 0.003, longitude, 20)
        compare(circle(map).center, QtPositioning.coordinate(latitude + 0.002, longitude))
        verify(onMap(map, dot(map)))
        TestPositioning.setPosition(latitude, longitude, 60)
        verify(onMap(map, circle(map)))
        compare(circle(map).radius, 60)
    }

    function test_enableWithoutShowing() {
        var map = createMap({ enableUserPosition: true })
        verify(TestPositioning.active)
        TestPositioning.setPosition(latitude, longitude, 100)
        tryCompare(map, "userPositionAvailable", true)
        fuzzyCompare(map.userPosition.coordinate.latitude, latitude, 1e-9)
        compare(map.mapItems.length, 0)
        verify(!dot(map).visible)
        verify(!circle(map).visible)
    }

    function test_showOff() {
        TestPositioning.setPosition(latitude, longitude, 100)
        var map = createMap({ showUserPosition: true })
        tryCompare(map, "userPositionAvailable", true)
        compare(map.mapItems.length, 2)
        map.showUserPosition = false
        compare(map.mapItems.length, 0)
        verify(!TestPositioning.active)
        compare(map.userPosition.coordinate.latitude, latitude, "the last position is kept")
        map.enableUserPosition = true
        map.showUserPosition = true
        map.showUserPosition = false
        verify(TestPositioning.active, "still wanted by enableUserPosition")
    }

    function test_pauseAndResume() {
        TestPositioning.setPosition(latitude, longitude, 100)
        var map = createMap({ showUserPosition: true })
        tryCompare(map, "userPositionAvailable", true)
        verify(TestPositioning.active)
        fakeApp.applicationPaused()
        verify(!TestPositioning.active)
        verify(map.showUserPosition, "the flags stay")
        fakeApp.applicationResumed()
        verify(TestPositioning.active)
        verify(map.showUserPosition)
    }

    function test_zoomToUserPosition() {
        var map = createMap({ enableUserPosition: true })
        var before = map.center
        map.zoomToUserPosition()
        compare(map.center, before, "nothing without a position")
        TestPositioning.setPosition(latitude, longitude, 50)
        tryCompare(map, "userPositionAvailable", true)
        map.zoomToUserPosition()
        var region = QtPositioning.shapeToCircle(map.visibleRegion)
        compare(region.radius, 200)
        fuzzyCompare(region.center.latitude, latitude, 1e-9)
        fuzzyCompare(region.center.longitude, longitude, 1e-9)
        // The view shows the circle: its centre in the middle, its width within the view.
        var middle = map.fromCoordinate(QtPositioning.coordinate(latitude, longitude))
        fuzzyCompare(middle.x, 200, 0.5)
        fuzzyCompare(middle.y, 200, 0.5)
        var span = 400 / map.metersPerPixel(latitude)
        verify(span <= 400.5 && span > 390, "400 m across: " + span + " px")
    }

    function test_zoomWithoutAccuracyOnlyCentres() {
        var map = createMap({ enableUserPosition: true })
        TestPositioning.setPosition(latitude, longitude, -1)
        tryCompare(map, "userPositionAvailable", true)
        var zoom = map.zoomLevel
        map.zoomToUserPosition()
        fuzzyCompare(map.center.latitude, latitude, 1e-9)
        fuzzyCompare(map.center.longitude, longitude, 1e-9)
        compare(map.zoomLevel, zoom)
    }

    function test_clicks() {
        var map = createMap()
        clickSpy.target = map
        mouseClick(map, 100, 100)
        compare(clickSpy.count, 1)
    }

    function test_pan_data() {
        return [
            { tag: "gestures on", enabled: true, gestures: 7, moves: true },
            { tag: "gestures off", enabled: false, gestures: 7, moves: false },
            { tag: "pinch only", enabled: true, gestures: 1, moves: false }
        ]
    }

    function test_pan(data) {
        var map = createMap()
        map.gesture.enabled = data.enabled
        map.gesture.acceptedGestures = data.gestures
        clickSpy.target = map
        var before = map.center.longitude
        mousePress(map, 200, 200)
        for (var i = 1; i <= 10; ++i)
            mouseMove(map, 200 - 10 * i, 200)
        mouseRelease(map, 100, 200)
        if (data.moves) {
            verify(map.center.longitude > before, "dragging left shows the east")
            compare(clickSpy.count, 0, "a pan is no click")
        } else {
            compare(map.center.longitude, before)
        }
    }

    function test_noPositionNoDrawing() {
        var map = createMap({ showUserPosition: true })
        verify(TestPositioning.active)
        verify(!map.userPositionAvailable)
        compare(map.mapItems.length, 0)
        map.zoomToUserPosition()
    }
}
