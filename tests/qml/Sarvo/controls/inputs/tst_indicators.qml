import QtQuick
import QtTest
import Sarvo 4.0

// AppActivityIndicator and AppScrollIndicator: sizes and looks per style, when the icon turns
// and shows, where the bar sits while scrolled and overscrolled, and when it shows and fades.
TestCase {
    id: testCase
    name: "Indicators"
    width: 400
    height: 400
    when: windowShown
    visible: true

    function dp(value) { return value * 1.5 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 1.5 }
    }

    Component {
        id: activityComponent
        AppActivityIndicator {}
    }

    Component {
        id: scrollComponent
        Item {
            property alias flickable: flick
            property alias indicator: bar
            property alias content: content
            width: 200
            height: 300

            Flickable {
                id: flick
                anchors.fill: parent
                contentHeight: content.height

                Rectangle {
                    id: content
                    width: 200
                    height: 1200
                }
            }

            AppScrollIndicator {
                id: bar
                flickable: flick
                z: 1
            }
        }
    }

    Component {
        id: parentedComponent
        Flickable {
            width: 100
            height: 100
            AppScrollIndicator {}
        }
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
    }

    function init() {
        Theme.reset(false)
    }

    function iconOf(indicator) {
        return indicator.children[0]
    }

    function animatorOf(indicator) {
        for (var i = 0; i < indicator.resources.length; ++i) {
            var candidate = indicator.resources[i]
            if (candidate.loops !== undefined && candidate.duration !== undefined)
                return candidate
        }
        return null
    }

    function test_activityDefaults() {
        var indicator = createTemporaryObject(activityComponent, testCase)
        compare(indicator.width, 72)
        compare(indicator.height, 72)
        compare(indicator.iconSize, 36)
        compare(indicator.iconType, "autorenew")
        compare(indicator.iconFont, Theme.androidIconFont.name)
        compare(iconOf(indicator).textItem.font.family, Theme.androidIconFont.name)
        compare(indicator.color, Theme.textColor)
        compare(iconOf(indicator).color, Theme.textColor)
        verify(indicator.animating)
        var animator = animatorOf(indicator)
        verify(animator !== null)
        compare(animator.from, 0)
        compare(animator.to, 360)
        compare(animator.duration, 1000)
        verify(animator.loops < 0, "endless")
        verify(animator.running)
        indicator.animationDuration = 500
        compare(animator.duration, 500)
    }

    function test_activityIconSizeFollowsTheSmallerSide() {
        var indicator = createTemporaryObject(activityComponent, testCase,
                                              { width: 101, height: 300 })
        compare(indicator.iconSize, 50)
        compare(iconOf(indicator).textItem.font.pixelSize, 50)
    }

    function test_stopHidesTheIconWhenAsked() {
        var indicator = createTemporaryObject(activityComponent, testCase,
                                              { hidesWhenStopped: true })
        verify(iconOf(indicator).visible)
        indicator.stopAnimating()
        verify(!indicator.animating)
        verify(!animatorOf(indicator).running)
        verify(!iconOf(indicator).visible)
        verify(indicator.visible)
        compare(indicator.width, 72)
        indicator.toggleAnimating()
        verify(indicator.animating)
        verify(iconOf(indicator).visible)
    }

    function test_stoppedIconStaysWithoutHiding() {
        var indicator = createTemporaryObject(activityComponent, testCase)
        indicator.stopAnimating()
        verify(iconOf(indicator).visible)
        verify(!animatorOf(indicator).running)
    }

    function test_followsVisibilityUntilCalled() {
        var indicator = createTemporaryObject(activityComponent, testCase)
        indicator.visible = false
        verify(!indicator.animating)
        verify(!animatorOf(indicator).running)
        indicator.visible = true
        verify(indicator.animating)
        indicator.startAnimating()
        indicator.visible = false
        verify(indicator.animating, "no longer bound to visible")
    }

    function test_scrollLooks_data() {
        return [
            { tag: "android", platform: "android", width: 6, radius: 0, minHeight: 24 },
            { tag: "ios", platform: "ios", width: 4.5, radius: 4.5, minHeight: 48 },
            { tag: "desktop", platform: "linux", width: 4.5, radius: 4.5, minHeight: 48 },
        ]
    }

    function test_scrollLooks(data) {
        Theme.platform = data.platform
        var scene = createTemporaryObject(scrollComponent, testCase)
        var bar = scene.indicator
        compare(bar.width, data.width)
        compare(bar.radius, data.radius)
        compare(bar.minHeight, data.minHeight)
        compare(bar.verticalOffset, 3)
        compare(bar.color, Theme.scrollbarColor)
        compare(bar.x, 200 - 3 - data.width)
        verify(!bar.visible)
        compare(bar.opacity, 0)
    }

    function test_defaultFlickableIsTheParent() {
        var flick = createTemporaryObject(parentedComponent, testCase)
        // Declared inside a flickable, it lands in the content item.
        var bar = flick.contentItem.children[0]
        compare(bar.flickable, null)
    }

    // Moves the content in small steps, as a finger would.
    function scrollTo(flick, target) {
        var steps = 6
        var from = flick.contentY
        for (var i = 1; i <= steps; ++i) {
            flick.contentY = from + (target - from) * i / steps
            wait(20)
        }
    }

    function test_showsWhileMovingThenFades() {
        var scene = createTemporaryObject(scrollComponent, testCase)
        var bar = scene.indicator
        var flick = scene.flickable
        scrollTo(flick, 300)
        verify(bar.visible)
        compare(bar.opacity, 1)
        // The length is that of the visible part, 300 / 1200 of the height, less dp(4).
        tryCompare(bar, "height", 0.25 * 300 - 6)
        // The position follows the content: a quarter of the way down the track.
        fuzzyCompare(bar.y, 0.25 * (300 - 6) + 3, 0.5)
        tryCompare(bar, "opacity", 0)
        verify(!bar.visible)
    }

    function test_scrollResumesWhileFading() {
        var scene = createTemporaryObject(scrollComponent, testCase)
        var bar = scene.indicator
        var flick = scene.flickable
        scrollTo(flick, 200)
        // Stopped: the bar waits, then fades; the content moves again meanwhile.
        tryVerify(function () { return !bar._shown })
        scrollTo(flick, 400)
        tryCompare(bar, "opacity", 1)
        tryCompare(bar, "opacity", 0)
    }

    function test_contentThatFitsNeverShows() {
        var scene = createTemporaryObject(scrollComponent, testCase)
        scene.content.height = 250
        var bar = scene.indicator
        scrollTo(scene.flickable, 40)
        verify(!bar.visible)
        wait(100)
        verify(!bar.visible)
        compare(bar.opacity, 0)
    }

    function test_minimumLength() {
        var scene = createTemporaryObject(scrollComponent, testCase)
        scene.content.height = 30000
        var bar = scene.indicator
        scrollTo(scene.flickable, 300)
        tryCompare(bar, "height", 48)
    }

    function test_overscroll_data() {
        // The bar is 69 long (300 / 1200 × 300 − dp(4)) and 4.5 wide; dp(50) is 75.
        return [
            { tag: "bottom by dp(25)", overscroll: 37.5, bottom: true, height: 34.5 },
            { tag: "bottom by dp(50)", overscroll: 75, bottom: true, height: 9 },
            { tag: "bottom by dp(80)", overscroll: 120, bottom: true, height: 9 },
            { tag: "top by dp(25)", overscroll: 37.5, bottom: false, height: 34.5 },
            { tag: "top by dp(60)", overscroll: 90, bottom: false, height: 9 },
        ]
    }

    function test_overscroll(data) {
        var scene = createTemporaryObject(scrollComponent, testCase)
        var bar = scene.indicator
        var flick = scene.flickable
        scrollTo(flick, 450)
        tryCompare(bar, "height", 69)
        flick.contentY = data.bottom ? 900 + data.overscroll : -data.overscroll
        fuzzyCompare(bar.height, data.height, 1e-9)
        if (data.bottom)
            fuzzyCompare(bar.y, 300 - data.height - 3, 1e-9)
        else
            compare(bar.y, 3)
    }

    function test_lengthDoesNotFollowContentWhileMoving() {
        var scene = createTemporaryObject(scrollComponent, testCase)
        var bar = scene.indicator
        var flick = scene.flickable
        scrollTo(flick, 100)
        tryCompare(bar, "height", 69)
        scene.content.height = 600
        compare(bar.height, 69)
        tryCompare(bar, "opacity", 0)
        // The next scroll takes the new length.
        scrollTo(flick, 200)
        tryCompare(bar, "height", 144)
    }
}
