import QtQuick
import QtTest
import Sarvo 4.0

// Fallback of AppImage, the layers of RoundedImage and the sizing of MultiResolutionImage.
TestCase {
    id: testCase
    name: "Images"
    when: windowShown
    visible: true
    width: 400
    height: 400

    function dp(value) { return value }

    readonly property url green: Qt.resolvedUrl("data/green.png")
    readonly property url blue: Qt.resolvedUrl("data/blue.png")
    readonly property url missing: Qt.resolvedUrl("data/missing.png")

    Component {
        id: appImageComponent
        AppImage {}
    }

    Component {
        id: roundedComponent
        RoundedImage {}
    }

    Component {
        id: multiComponent
        MultiResolutionImage {}
    }

    // A source bound to an expression that the test changes.
    Component {
        id: boundImageComponent
        AppImage {
            property url wanted
            source: wanted
        }
    }

    // `source` keeps what its user gave; the default picture is drawn while that fails.
    function test_fallback_data() {
        return [
            { tag: "missing file, default exists", source: missing, defaultSource: blue,
              status: Image.Error, error: true, defaultShown: true },
            { tag: "unreachable host, default exists",
              source: "http://127.0.0.1:1/avatar.png", defaultSource: blue,
              status: Image.Error, error: true, defaultShown: true },
            { tag: "existing file", source: green, defaultSource: blue,
              status: Image.Ready, error: false, defaultShown: false },
            { tag: "no source, default exists", source: undefined, defaultSource: blue,
              status: Image.Ready, error: true, defaultShown: false },
            { tag: "both missing", source: missing, defaultSource: Qt.resolvedUrl("data/nope.png"),
              status: Image.Error, error: true, defaultShown: false },
            { tag: "missing file, no default", source: missing, defaultSource: undefined,
              status: Image.Error, error: true, defaultShown: false },
            { tag: "neither set", source: undefined, defaultSource: undefined,
              status: Image.Null, error: true, defaultShown: false }
        ]
    }

    function test_fallback(data) {
        var properties = {}
        if (data.defaultSource !== undefined)
            properties.defaultSource = data.defaultSource
        if (data.source !== undefined)
            properties.source = data.source
        var image = createTemporaryObject(appImageComponent, testCase, properties)
        verify(image)
        tryCompare(image, "status", data.status)
        var expectedSource = data.source !== undefined ? data.source
                           : data.defaultSource !== undefined ? data.defaultSource : ""
        compare(image.source.toString(), expectedSource.toString())
        compare(image.error, data.error)
        if (data.defaultShown) {
            tryCompare(image, "_defaultShown", true)
            compare(image._defaultImage.source, data.defaultSource)
            compare(image._defaultImage.width, image.width)
        } else {
            // The default picture would be ready by now if it were loading.
            if (data.defaultSource !== undefined)
                tryCompare(image._defaultImage, "status",
                           data.status === Image.Error ? Image.Error : Image.Null)
            verify(!image._defaultShown)
        }
    }

    // A failed image that its user gave no size takes the size of its default picture, and
    // whatever loads later brings its own again; a size the user gave is kept throughout.
    function test_failedImageTakesTheDefaultsSize_data() {
        return [
            { tag: "no size given", given: undefined },
            { tag: "size given", given: 30 }
        ]
    }

    function test_failedImageTakesTheDefaultsSize(data) {
        var properties = { defaultSource: blue, wanted: missing }
        if (data.given !== undefined) {
            properties.width = data.given
            properties.height = data.given
        }
        var image = createTemporaryObject(boundImageComponent, testCase, properties)
        tryCompare(image, "_defaultShown", true)
        var expected = function (natural) { return data.given !== undefined ? data.given : natural }
        compare(image.width, expected(16))
        compare(image.height, expected(16))
        compare(image._defaultImage.width, expected(16))
        compare(image._defaultImage.height, expected(16))

        var steps = [
            { source: Qt.resolvedUrl("data/square.png"), status: Image.Ready, size: 60 },
            { source: missing, status: Image.Error, size: 16 },
            { source: Qt.resolvedUrl("data/nope.png"), status: Image.Error, size: 16 },
            { source: green, status: Image.Ready, size: 48 },
            { source: "http://127.0.0.1:1/avatar.png", status: Image.Error, size: 16 }
        ]
        for (var i = 0; i < steps.length; ++i) {
            image.wanted = steps[i].source
            tryCompare(image, "status", steps[i].status)
            tryCompare(image, "_defaultShown", steps[i].status === Image.Error)
            tryCompare(image, "width", expected(steps[i].size), 5000, String(steps[i].source))
            compare(image.height, expected(steps[i].size), String(steps[i].source))
            compare(image._defaultImage.width, image.width)
        }
    }

    // The default picture's size is the image's only while the default is shown: once the
    // default fails to load as well, or is taken away, the failed image has no size again,
    // and a picture that loads later brings its own.
    function test_failedDefaultGivesTheSizeBack_data() {
        return [
            { tag: "default fails", defaultSource: Qt.resolvedUrl("data/nope.png") },
            { tag: "default taken away", defaultSource: "" }
        ]
    }

    function test_failedDefaultGivesTheSizeBack(data) {
        var image = createTemporaryObject(boundImageComponent, testCase,
                                          { defaultSource: blue, wanted: missing })
        tryCompare(image, "_defaultShown", true)
        compare(image.implicitWidth, 16)
        image.defaultSource = data.defaultSource
        tryCompare(image, "_defaultShown", false)
        tryCompare(image, "implicitWidth", 0)
        compare(image.implicitHeight, 0)
        compare(image.width, 0)
        compare(image.height, 0)
        compare(image.status, Image.Error)

        image.wanted = green
        tryCompare(image, "status", Image.Ready)
        tryCompare(image, "implicitWidth", 48)
        compare(image.implicitHeight, 48)
        // It fails again, and the default (back in place) is shown at its own size.
        image.defaultSource = blue
        image.wanted = missing
        tryCompare(image, "_defaultShown", true)
        tryCompare(image, "implicitWidth", 16)
        compare(image.implicitHeight, 16)
    }

    // A size the user bound or anchored to a parent that is still 0 x 0 when the source fails
    // is the user's all the same: the image follows the parent as it grows.
    Component {
        id: sizedByParentComponent
        Item {
            property alias image: image
            property bool anchored: false
            width: 0
            height: 0
            AppImage {
                id: image
                width: anchored ? undefined : parent.width
                height: anchored ? undefined : parent.height
                anchors.fill: anchored ? parent : undefined
                defaultSource: testCase.blue
                source: testCase.missing
            }
        }
    }

    function test_sizeFromTheParentWins_data() {
        return [
            { tag: "bound", anchored: false },
            { tag: "anchored", anchored: true }
        ]
    }

    function test_sizeFromTheParentWins(data) {
        var holder = createTemporaryObject(sizedByParentComponent, testCase,
                                           { anchored: data.anchored })
        var image = holder.image
        tryCompare(image, "_defaultShown", true)
        compare(image.width, 0)
        compare(image.height, 0)
        holder.width = 120
        holder.height = 80
        compare(image.width, 120)
        compare(image.height, 80)
        compare(image._defaultImage.width, 120)
        compare(image._defaultImage.height, 80)
        // The default picture covers the whole grown image.
        waitForRendering(holder)
        var shot = grabImage(holder)
        for (var i = 0; i < 4; ++i) {
            var x = [2, 117, 2, 117][i]
            var y = [2, 2, 77, 77][i]
            compare(shot.pixel(x, y), Qt.rgba(0, 0, 1, 1), x + "," + y)
        }
    }

    function test_statusValuesThroughTypeName() {
        compare(AppImage.Ready, Image.Ready)
        compare(AppImage.Error, Image.Error)
    }

    // A bound source that fails shows the default picture and is shown itself again as soon
    // as the binding yields an address that loads.
    function test_failureKeepsTheUsersBinding() {
        var image = createTemporaryObject(boundImageComponent, testCase,
                                          { defaultSource: blue, wanted: missing })
        tryCompare(image, "_defaultShown", true)
        compare(image.source, missing)
        verify(image.error)
        image.wanted = green
        compare(image.source, green)
        tryCompare(image, "status", Image.Ready)
        verify(!image._defaultShown)
        verify(!image.error)
        image.wanted = missing
        tryCompare(image, "_defaultShown", true)
        image.wanted = Qt.resolvedUrl("data/square.png")
        tryCompare(image, "status", Image.Ready)
        verify(!image._defaultShown)
        compare(image.source, Qt.resolvedUrl("data/square.png"))
    }

    // A rounded image whose source fails shows the default picture through its mask.
    function test_roundedImageShowsTheDefault() {
        var rounded = createTemporaryObject(roundedComponent, testCase,
                                            { source: missing, width: 48, height: 48 })
        rounded.img.defaultSource = blue
        tryCompare(rounded.img, "_defaultShown", true)
        var mask = null
        for (var i = 0; i < rounded.children.length; ++i) {
            if (rounded.children[i].maskSource !== undefined)
                mask = rounded.children[i]
        }
        verify(mask)
        tryCompare(mask, "visible", true)
    }

    function test_roundedImageDefaults() {
        var rounded = createTemporaryObject(roundedComponent, testCase, { source: green })
        verify(rounded)
        compare(rounded.radius, 4)
        compare(rounded.fillMode, Image.PreserveAspectFit)
        compare(rounded.border.width, 0)
        compare(rounded.border.color, Qt.color("white"))
        compare(rounded.backgroundColor, Qt.color("transparent"))
        tryCompare(rounded.img, "status", Image.Ready)
        compare(rounded.implicitWidth, 48)
        compare(rounded.implicitHeight, 48)
        verify(rounded.img.smooth)
        rounded.fillMode = Image.Stretch
        compare(rounded.img.fillMode, Image.Stretch)
    }

    // Which layer is drawn: the content as it is, or only through the mask.
    function test_roundedImageLayers_data() {
        return [
            { tag: "radius 0, loading", radius: 0, source: green, ready: false,
              content: true, mask: false },
            { tag: "radius 0, ready", radius: 0, source: green, ready: true,
              content: true, mask: false },
            { tag: "negative radius", radius: -3, source: green, ready: true,
              content: true, mask: false },
            { tag: "radius 8, ready", radius: 8, source: green, ready: true,
              content: false, mask: true },
            { tag: "radius 8, failed", radius: 8, source: missing, ready: false,
              content: false, mask: false },
            { tag: "radius 8, empty", radius: 8, source: "", ready: false,
              content: false, mask: false }
        ]
    }

    function test_roundedImageLayers(data) {
        var rounded = createTemporaryObject(roundedComponent, testCase,
                                            { source: data.source, radius: data.radius,
                                              width: 48, height: 48 })
        verify(rounded)
        if (data.ready)
            tryCompare(rounded.img, "status", Image.Ready)
        else
            wait(20)
        var content = rounded.img.parent
        var opacityMask = rounded.children[2]
        compare(content.visible, data.content, "content layer")
        tryCompare(opacityMask, "visible", data.mask, 1000, "opacity mask")
        compare(rounded.children[1].visible, false, "the mask rectangle is never drawn")
        compare(rounded.children[1].radius, data.radius)
    }

    function test_roundedImageBorder() {
        // Square corners, so that the content layer itself is drawn.
        var rounded = createTemporaryObject(roundedComponent, testCase,
                                            { source: green, radius: 0 })
        var border = rounded.img.parent.children[2]
        verify(!border.visible)
        rounded.border.width = 2
        rounded.border.color = "red"
        verify(border.visible)
        rounded.radius = 10
        compare(border.radius, 10)
        compare(border.border.color, Qt.color("red"))
    }

    function test_scaleFactorFromSource_data() {
        return [
            { tag: "+hd2", source: "data/+hd2/wide.png", factor: 0.25 },
            { tag: "+hd", source: "data/+hd/wide.png", factor: 0.5 },
            { tag: "plain", source: "data/wide.png", factor: 1 },
            { tag: "+hd2 in a query", source: "data/wide.png?v=+hd2", factor: 0.25 }
        ]
    }

    function test_scaleFactorFromSource(data) {
        var image = createTemporaryObject(multiComponent, testCase,
                                          { source: Qt.resolvedUrl(data.source) })
        compare(image.contentScaleFactor, data.factor)
        compare(image.image.scale, data.factor)
    }

    function test_defaultScaleFactorIsTheEngines() {
        var image = createTemporaryObject(multiComponent, testCase)
        compare(image.contentScaleFactor, internalContentScaleFactorForImages)
        compare(image.width, -1)
        compare(image.height, -1)
    }

    function test_logicalSize_data() {
        return [
            { tag: "+hd2, no size", source: "data/+hd2/wide.png", size: undefined,
              width: 100, height: 50, innerWidth: 400, innerHeight: 200 },
            { tag: "+hd2, width 200", source: "data/+hd2/wide.png", size: { width: 200 },
              width: 200, height: 50, innerWidth: 800, innerHeight: 200 },
            { tag: "+hd, no size", source: "data/+hd/wide.png", size: undefined,
              width: 100, height: 50, innerWidth: 200, innerHeight: 100 },
            { tag: "plain, no size", source: "data/wide.png", size: undefined,
              width: 100, height: 50, innerWidth: 100, innerHeight: 50 },
            { tag: "plain, width 0", source: "data/wide.png", size: { width: 0 },
              width: 0, height: 50, innerWidth: 0, innerHeight: 50 }
        ]
    }

    function test_logicalSize(data) {
        var properties = data.size ? data.size : {}
        properties.source = Qt.resolvedUrl(data.source)
        var image = createTemporaryObject(multiComponent, testCase, properties)
        tryCompare(image, "status", Image.Ready)
        compare(image.width, data.width)
        compare(image.height, data.height)
        compare(image.image.width, data.innerWidth)
        compare(image.image.height, data.innerHeight)
        compare(image.image.width * image.image.scale, data.width, "shown width")
    }

    function test_laterSourceKeepsTheLogicalSize() {
        var image = createTemporaryObject(multiComponent, testCase,
                                          { source: Qt.resolvedUrl("data/+hd2/wide.png") })
        tryCompare(image, "status", Image.Ready)
        compare(image.width, 100)
        image.source = Qt.resolvedUrl("data/square.png")
        tryCompare(image, "status", Image.Ready)
        compare(image.contentScaleFactor, 1)
        compare(image.width, 100)
        compare(image.height, 50)
        compare(image.image.width, 100)
        compare(image.image.height, 50)
    }

    function test_missingSourceDoesNotSize() {
        var image = createTemporaryObject(multiComponent, testCase, { source: missing })
        tryCompare(image, "status", Image.Error)
        compare(image.width, -1)
        compare(image.height, -1)
    }

    function test_mirroring() {
        var image = createTemporaryObject(multiComponent, testCase,
                                          { source: Qt.resolvedUrl("data/+hd2/wide.png") })
        tryCompare(image, "status", Image.Ready)
        compare(image.transform.length, 2)
        compare(image.transform[0].yScale, 1)
        compare(image.transform[1].y, 0)
        image.mirrorY = true
        compare(image.transform[0].xScale, 1)
        compare(image.transform[0].yScale, -1)
        compare(image.transform[1].y, 50)
        // Upside down in the same place: the top-left corner maps to the bottom-left.
        var corner = image.mapToItem(testCase, 0, 0)
        var origin = testCase.mapFromItem(image.parent, 0, 0)
        compare(corner.y - origin.y, 50)
        image.mirrorX = true
        verify(image.mirror)
        verify(image.image.mirror)
        image.mirror = false
        verify(!image.mirrorX)
    }

    function test_translateToCenterAnchor() {
        var image = createTemporaryObject(multiComponent, testCase,
                                          { source: Qt.resolvedUrl("data/wide.png") })
        tryCompare(image, "status", Image.Ready)
        compare(image.x, 0)
        compare(image.y, 0)
        image.translateToCenterAnchor = true
        compare(image.x, -50)
        compare(image.y, -25)
    }
}
