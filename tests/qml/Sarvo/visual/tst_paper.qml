import QtQuick
import QtTest
import Sarvo 4.0

// The paper's shadow as a window system really draws it (Xvfb), flat and elevated; the
// screenshots are kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "PaperDrawn"
    when: windowShown
    visible: true
    width: 400
    height: 240

    function dp(value) { return value }

    Rectangle {
        id: canvas
        width: 400
        height: 240
        color: "white"

        AppPaper {
            id: flat
            x: 30; y: 40; width: 140; height: 100
        }
        AppPaper {
            id: raised
            x: 230; y: 40; width: 140; height: 100
            elevated: true
        }
        // The rounded sheet lies on blue, so that its cut corners show.
        Rectangle {
            x: 20; y: 160; width: 160; height: 70
            color: "blue"
        }
        AppPaper {
            id: rounded
            x: 30; y: 170; width: 140; height: 50
            radius: 20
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

    // Grey level below the paper's bottom edge, at `below` pixels under it.
    function shadeBelow(image, paper, below) {
        var point = paper.mapToItem(canvas, paper.width / 2, paper.height + below)
        return image.red(point.x, point.y)
    }

    // A paper's shadow has come to rest at the size and offset its elevation asks for. Both
    // grow and shrink animated, so a test that changed the elevation, or one that follows it,
    // must see them settle; a grab then draws the scene as it now stands.
    function settled(paper) {
        var size = paper.elevated ? paper.shadowSizeElevated : paper.shadowSizeDefault
        var offset = paper.elevated ? paper.shadowOffsetElevated : paper.shadowOffsetDefault
        return paper.shadow.glowRadius === size && paper.shadow.offset === offset
    }

    function waitForRest() {
        [flat, raised, rounded].forEach(function (paper) {
            tryVerify(function () { return settled(paper) }, 5000,
                      "the shadow of " + paper + " settles")
        })
    }

    function init() {
        waitForRest()
    }

    function test_sheetIsWhite() {
        var image = grab("paper.png")
        var middle = flat.mapToItem(canvas, 70, 50)
        compare(image.red(middle.x, middle.y), 255)
        compare(image.green(middle.x, middle.y), 255)
        compare(image.blue(middle.x, middle.y), 255)
    }

    function test_shadowIsDrawn() {
        var image = grab("paper.png")
        var flatShade = shadeBelow(image, flat, 1)
        verify(flatShade < 240, "a shadow under the flat paper: " + flatShade)
        verify(shadeBelow(image, flat, 30) > 250, "and none far from it")
        var raisedShade = shadeBelow(image, raised, 1)
        verify(raisedShade < flatShade, "darker under the elevated paper: " + raisedShade
               + " against " + flatShade)
        verify(shadeBelow(image, raised, 8) < shadeBelow(image, flat, 8) - 5,
               "and further down")
        // The shadow sits lower than the sheet: less of it above the sheet than below.
        var top = flat.mapToItem(canvas, flat.width / 2, -1)
        verify(image.red(top.x, top.y) > flatShade, "lighter above than below")
    }

    function test_roundedSheetCorners() {
        var image = grab("paper.png")
        var corner = rounded.mapToItem(canvas, 1, 1)
        verify(image.red(corner.x, corner.y) < 100, "the corner is cut: red "
               + image.red(corner.x, corner.y))
        var edge = rounded.mapToItem(canvas, 70, 1)
        compare(image.red(edge.x, edge.y), 255, "the straight edge is paper")
        var middle = rounded.mapToItem(canvas, 70, 25)
        compare(image.red(middle.x, middle.y), 255)
    }

    function test_elevationChangeRedraws() {
        var before = shadeBelow(grab("paper-flat.png"), flat, 6)
        flat.elevated = true
        waitForRest()
        var after = shadeBelow(grab("paper-elevated.png"), flat, 6)
        flat.elevated = false
        verify(after < before - 5, "elevated " + after + " against flat " + before)
    }
}
