import QtQuick

// An image whose logical size stays the same whichever density variant of its file ("+hd",
// "+hd2" subfolders) the engine's URL interception has loaded. Width and height of -1 mean
// that the user has set no size.
Item {
    id: multiResolutionImage

    property alias source: image.source
    property real contentScaleFactor: internalContentScaleFactorForImages
    readonly property alias image: image

    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    property alias fillMode: image.fillMode
    property alias horizontalAlignment: image.horizontalAlignment
    property alias verticalAlignment: image.verticalAlignment
    property alias paintedWidth: image.paintedWidth
    property alias paintedHeight: image.paintedHeight
    property alias progress: image.progress
    property alias smooth: image.smooth
    property alias sourceSize: image.sourceSize
    property alias status: image.status
    property alias mirror: image.mirror
    property alias mirrorX: image.mirror
    property bool mirrorY: false
    property bool translateToCenterAnchor: false

    width: -1
    height: -1
    x: translateToCenterAnchor ? -width / 2 : 0
    y: translateToCenterAnchor ? -height / 2 : 0

    transform: [
        Scale {
            xScale: 1
            yScale: multiResolutionImage.mirrorY ? -1 : 1
        },
        Translate {
            y: multiResolutionImage.mirrorY ? multiResolutionImage.height : 0
        }
    ]

    // "+hd" is a part of "+hd2", so the longer name is tested first.
    function scaleFactorForSource(url) {
        var text = url.toString()
        if (text.indexOf("+hd2") >= 0)
            return 0.25
        if (text.indexOf("+hd") >= 0)
            return 0.5
        return 1
    }

    function updateImageWidth() {
        if (width !== -1 && width !== image.width * contentScaleFactor)
            image.width = width / contentScaleFactor
    }

    function updateImageHeight() {
        if (height !== -1 && height !== image.height * contentScaleFactor)
            image.height = height / contentScaleFactor
    }

    onSourceChanged: {
        contentScaleFactor = scaleFactorForSource(source)
        updateImageWidth()
        updateImageHeight()
    }
    onWidthChanged: updateImageWidth()
    onHeightChanged: updateImageHeight()

    Image {
        id: image

        transformOrigin: Item.TopLeft
        scale: multiResolutionImage.contentScaleFactor
        antialiasing: multiResolutionImage.antialiasing

        onWidthChanged: {
            if (multiResolutionImage.width === -1)
                multiResolutionImage.width = width * multiResolutionImage.contentScaleFactor
            else
                width = multiResolutionImage.width / multiResolutionImage.contentScaleFactor
        }
        onHeightChanged: {
            if (multiResolutionImage.height === -1)
                multiResolutionImage.height = height * multiResolutionImage.contentScaleFactor
            else
                height = multiResolutionImage.height / multiResolutionImage.contentScaleFactor
        }
    }
}
