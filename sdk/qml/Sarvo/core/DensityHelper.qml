import QtQuick
import QtQuick.Window

// Converts design units into Qt Quick's logical pixels: dp for lengths (one pixel of a
// 160 dpi screen), sp for text sizes, and classifies the screen. One instance lives in the
// application content item; everything else reaches it through the window.
Item {
    id: densityHelper

    anchors.fill: parent

    property bool tablet: diameterInInches >= 6.7
    property bool landscape: width > height
    property bool portrait: !landscape

    property real uiScale: 1
    property real spScale: 1
    property real dpScale: 1
    property real uiScale2: 1

    // screenDpi counts device pixels; Qt Quick lays out in logical ones.
    property real densityScaleFactor: screenDpi / 160 * uiScale * devicePixelRatioInverse

    property real widthInInches: pixelToInches(width)
    property real heightInInches: pixelToInches(height)
    property real diameterInInches: Math.sqrt(widthInInches * widthInInches
                                              + heightInInches * heightInInches)

    readonly property real devicePixelRatio: Screen.devicePixelRatio
    readonly property real devicePixelRatioInverse: 1 / devicePixelRatio

    function dp(value) {
        if (value <= 0)
            return 0
        return value * densityScaleFactor * dpScale * uiScale2
    }

    function sp(value) {
        if (value <= 0)
            return 0
        return value * densityScaleFactor * spScale * uiScale2
    }

    function px(value) {
        return value / devicePixelRatio
    }

    // Inches of the layout as designed: a window shown at twice the scale counts half.
    function pixelToInches(pixel) {
        return pixel * devicePixelRatio / screenDpi / uiScale2 / uiScale
    }

    function physicalPixels(pixel) {
        return pixel * devicePixelRatio * uiScale2 * uiScale
    }
}
