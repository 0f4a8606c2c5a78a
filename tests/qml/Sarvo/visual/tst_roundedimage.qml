import QtQuick
import QtTest
import Sarvo 4.0

// Rounded corners as a window system really draws them (Xvfb): colours at points of the
// screenshot, which is kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "RoundedImageDrawn"
    when: windowShown
    visible: true
    width: 400
    height: 200

    function dp(value) { return value }

    readonly property url green: Qt.resolvedUrl("../images/data/green.png")

    Rectangle {
        id: canvas
        width: 400
        height: 200
        color: "white"

        RoundedImage {
            id: circle
            x: 10; y: 10; width: 48; height: 48
            radius: 48
            fillMode: Image.Stretch
            source: testCase.green
        }
        RoundedImage {
            id: square
            x: 80; y: 10; width: 48; height: 48
            radius: 0
            fillMode: Image.Stretch
            source: testCase.green
        }
        RoundedImage {
            id: bordered
            x: 150; y: 10; width: 48; height: 48
            radius: 10
            fillMode: Image.Stretch
            source: testCase.green
            border.width: 2
            border.color: "red"
        }
        RoundedImage {
            id: failed
            x: 220; y: 10; width: 48; height: 48
            radius: 8
            backgroundColor: "blue"
            source: Qt.resolvedUrl("../images/data/missing.png")
        }
        RoundedImage {
            id: failedSquare
            x: 290; y: 10; width: 48; height: 48
            radius: 0
            backgroundColor: "blue"
            source: Qt.resolvedUrl("../images/data/missing.png")
        }
    }

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    function colorAt(image, item, x, y) {
        var point = item.mapToItem(canvas, x, y)
        return { r: image.red(point.x, point.y), g: image.green(point.x, point.y),
                 b: image.blue(point.x, point.y) }
    }

    function isWhite(c) { return c.r > 235 && c.g > 235 && c.b > 235 }
    function isGreen(c) { return c.r < 40 && c.g > 160 && c.b < 40 }
    function isRed(c) { return c.r > 200 && c.g < 60 && c.b < 60 }
    function isBlue(c) { return c.r < 40 && c.g < 40 && c.b > 200 }
    function show(c) { return "rgb(" + c.r + "," + c.g + "," + c.b + ")" }

    function initTestCase() {
        tryCompare(circle.img, "status", Image.Ready)
        tryCompare(bordered.img, "status", Image.Ready)
        wait(50)
    }

    function grab(name) {
        var image = grabImage(canvas)
        var path = artefact(name)
        if (path)
            image.save(path)
        return image
    }

    function test_points_data() {
        return [
            { tag: "circle: corner is background", item: "circle", x: 2, y: 2, want: "white" },
            { tag: "circle: far corner", item: "circle", x: 45, y: 45, want: "white" },
            { tag: "circle: centre", item: "circle", x: 24, y: 24, want: "green" },
            { tag: "circle: near the top edge", item: "circle", x: 24, y: 2, want: "green" },
            { tag: "circle: near the left edge", item: "circle", x: 2, y: 24, want: "green" },
            { tag: "square: corner", item: "square", x: 1, y: 1, want: "green" },
            { tag: "bordered: corner", item: "bordered", x: 0, y: 0, want: "white" },
            { tag: "bordered: top border", item: "bordered", x: 24, y: 0, want: "red" },
            { tag: "bordered: left border", item: "bordered", x: 0, y: 24, want: "red" },
            { tag: "bordered: inside", item: "bordered", x: 24, y: 24, want: "green" },
            { tag: "failed, rounded: nothing at all", item: "failed", x: 24, y: 24,
              want: "white" },
            { tag: "failed, square: the background", item: "failedSquare", x: 24, y: 24,
              want: "blue" }
        ]
    }

    function test_points(data) {
        var items = { circle: circle, square: square, bordered: bordered, failed: failed,
                      failedSquare: failedSquare }
        var image = grab("rounded-images.png")
        var c = colorAt(image, items[data.item], data.x, data.y)
        var checks = { white: isWhite, green: isGreen, red: isRed, blue: isBlue }
        verify(checks[data.want](c), data.want + " wanted, " + show(c))
    }
}
