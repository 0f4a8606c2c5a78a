import QtQuick
import Sarvo 4.0

// Small helpers every application needs now and then; the application content item holds
// one instance, offered as `utils`.
QtObject {
    // The content item that screenshot coordinates are mapped into; set by its holder.
    property Item _contentItem: null

    function generateRandomValueBetween(minimum, maximum) {
        return Math.random() * (maximum - minimum) + minimum
    }

    function clamp(num, minimum, maximum) {
        if (num < minimum)
            return minimum
        if (num > maximum)
            return maximum
        return num
    }

    function randomColor() {
        var value = Math.floor(Math.random() * 0xffffff)
        return "#" + ("000000" + value.toString(16)).slice(-6)
    }

    function cropPath(path, cropExtension) {
        return FileUtils.cropPathAndKeepFilename(String(path), cropExtension)
    }

    function captureScreenshot(name, x, y, width, height, scene) {
        if (scene) {
            var target = _contentItem || _windowContentItem()
            var mapped = target ? scene.mapToItem(target, x, y) : Qt.point(x, y)
            system.captureScreenshot(name, mapped.x, mapped.y, width * scene.xScaleForScene,
                                     height * scene.yScaleForScene)
            return
        }
        system.captureScreenshot(name, x, y, width, height)
    }

    function captureScreenshotFullscreen(name) {
        var window = typeof getApplication === "function" ? getApplication() : null
        system.captureScreenshot(name, 0, 0, window ? window.width : 0,
                                 window ? window.height : 0)
    }

    // The number of decimal places that matter: with `scientific` (any value) those of the
    // number's text form, otherwise how often the number must be multiplied by ten to reach
    // one. Negative numbers count by their magnitude.
    function decimals(number, scientific) {
        if (number == 0)
            return 0
        if (scientific !== undefined) {
            var match = String(number).match(/(?:\.(\d+))?(?:[eE]([+-]?\d+))?$/)
            var fraction = match && match[1] ? match[1].length : 0
            var exponent = match && match[2] ? parseInt(match[2], 10) : 0
            return Math.max(0, fraction - exponent)
        }
        var value = Math.abs(Number(number))
        if (!isFinite(value))
            return 0
        var count = 0
        while (value < 1) {
            value *= 10
            ++count
        }
        return count
    }

    function _windowContentItem() {
        var window = typeof getApplication === "function" ? getApplication() : null
        return window ? window.contentItem : null
    }
}
