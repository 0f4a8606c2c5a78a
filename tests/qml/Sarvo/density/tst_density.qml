import QtQuick
import QtTest
import "qrc:/qml/Sarvo/core" as Core

// Density-independent sizing at a device pixel ratio of 2 (the runner's QT_SCALE_FACTOR) on
// a screen of 110 physical dpi, which the application reports as screenDpi 220.
TestCase {
    id: testCase
    name: "DensityHelper"
    when: windowShown
    width: 1000
    height: 1000

    // Found by the helper before the application's own context property.
    property real screenDpi: 220

    Item {
        id: area
        width: 800
        height: 600

        Core.DensityHelper {
            id: density
        }
    }

    function init() {
        area.width = 800
        area.height = 600
        density.uiScale = 1.5
        density.dpScale = 1
        density.spScale = 1
        density.uiScale2 = 1
    }

    function test_workedExample() {
        compare(density.devicePixelRatio, 2)
        compare(density.devicePixelRatioInverse, 0.5)
        compare(density.densityScaleFactor, 1.03125)
        compare(density.dp(48), 49.5)
        compare(density.sp(16), 16.5)
        fuzzyCompare(density.widthInInches, 4.848, 0.001)
        fuzzyCompare(density.heightInInches, 3.636, 0.001)
        fuzzyCompare(density.diameterInInches, 6.06, 0.001)
        verify(!density.tablet)
        verify(density.landscape)
        verify(!density.portrait)
        compare(density.px(3), 1.5)
        compare(density.physicalPixels(100), 300)
        compare(density.pixelToInches(330), 2)
    }

    function test_nonPositiveSizesGiveZero_data() {
        return [ { tag: "dp(0)", fn: "dp", value: 0 }, { tag: "dp(-5)", fn: "dp", value: -5 },
                 { tag: "sp(0)", fn: "sp", value: 0 }, { tag: "sp(-1)", fn: "sp", value: -1 } ]
    }

    function test_nonPositiveSizesGiveZero(data) {
        compare(density[data.fn](data.value), 0)
    }

    function test_pxHasNoGuard() {
        compare(density.px(-4), -2)
    }

    function test_tabletThreshold_data() {
        // Inches are pixels / 110 / uiScale here, so 737 pixels are exactly 6.7 inches.
        return [ { tag: "6.7 inches", width: 737, height: 0, tablet: true },
                 { tag: "6.69 inches", width: 736, height: 0, tablet: false },
                 { tag: "diagonal", width: 600, height: 600, tablet: true } ]
    }

    function test_tabletThreshold(data) {
        density.uiScale = 1
        area.width = data.width
        area.height = data.height
        compare(density.tablet, data.tablet)
    }

    function test_orientation_data() {
        return [ { tag: "square", width: 500, height: 500, landscape: false },
                 { tag: "tall", width: 400, height: 500, landscape: false },
                 { tag: "wide", width: 501, height: 500, landscape: true } ]
    }

    function test_orientation(data) {
        area.width = data.width
        area.height = data.height
        compare(density.landscape, data.landscape)
        compare(density.portrait, !data.landscape)
    }

    function test_scales() {
        var dp = density.dp(10)
        var sp = density.sp(10)
        var inches = density.widthInInches
        density.dpScale = 2
        compare(density.dp(10), dp * 2)
        compare(density.sp(10), sp)
        density.dpScale = 1
        density.spScale = 2
        compare(density.sp(10), sp * 2)
        compare(density.dp(10), dp)
        density.spScale = 1
        density.uiScale = 3
        compare(density.dp(10), dp * 2)
        compare(density.sp(10), sp * 2)
        compare(density.widthInInches, inches / 2)
        density.uiScale = 1.5
        density.uiScale2 = 2
        compare(density.dp(10), dp * 2)
        compare(density.densityScaleFactor, 1.03125)
        compare(density.widthInInches, inches / 2)
    }

    // A binding that calls dp() follows a scale changed at run time.
    function test_bindingsFollowScale() {
        var item = createTemporaryQmlObject(
                    "import QtQuick\nItem { property var helper: null; "
                    + "width: helper ? helper.dp(100) : 0 }",
                    testCase)
        item.helper = density
        compare(item.width, 103.125)
        density.uiScale = 3
        compare(item.width, 206.25)
        density.dpScale = 2
        compare(item.width, 412.5)
    }
}
