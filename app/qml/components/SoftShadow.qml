import QtQuick

// The soft drop shadow of an item, blurred once on the CPU and drawn as a picture. A blurring
// shader effect would look the same, but a software OpenGL renderer needs about a third of a
// second to compile its shaders the first time a page shows one. Place it beside the item,
// before it, so that the item covers it.
Canvas {
    id: shadow

    // The item that casts the shadow; the shadow takes its place and size.
    property Item source: null
    property real horizontalOffset: 0
    property real verticalOffset: 0
    // How far the blur reaches beyond the outline.
    property real radius: 0
    property color color: "black"

    // The handler fills the source's outline on the context, in the source's coordinates.
    signal drawShape(var context)

    readonly property real _margin: Math.ceil(radius + Math.max(Math.abs(horizontalOffset),
                                                                Math.abs(verticalOffset)))

    x: source ? source.x - _margin : 0
    y: source ? source.y - _margin : 0
    width: source ? source.width + 2 * _margin : 0
    height: source ? source.height + 2 * _margin : 0
    visible: source !== null && source.visible

    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onSourceChanged: requestPaint()
    onHorizontalOffsetChanged: requestPaint()
    onVerticalOffsetChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        var context = getContext("2d")
        context.reset()
        if (!source || width <= 0 || height <= 0)
            return
        // The outline is filled far to the left, outside the picture; only its shadow, moved
        // back by the same distance, falls on it. The canvas blur of 0.4 times a radius
        // matches a Gaussian blur reaching that radius.
        var away = width + 2 * _margin + 100
        context.shadowColor = color
        context.shadowBlur = radius * 0.4
        context.shadowOffsetX = away + horizontalOffset
        context.shadowOffsetY = verticalOffset
        context.fillStyle = "black"
        context.translate(_margin - away, _margin)
        drawShape(context)
    }
}
