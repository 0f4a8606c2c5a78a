import QtQuick
import QtQuick.Controls
import "../styles"
import "../styles/effects"

// A slider with a themed track, a tinted part from the start to the knob, and the knob of
// AppSliderHandle. Value, range, stepping and input are the base type's.
Slider {
    id: slider

    property color trackColor: Theme.controlBackgroundColor
    property color tintedTrackColor: Theme.tintColor
    property bool knobShadow: !Theme.isAndroid
    property color knobColor: Theme.isAndroid ? Theme.tintColor : "white"
    property color knobBorderColor: knobColor
    property real knobBorderWidth: 0

    padding: Math.round(dp(6))
    Component.onCompleted: background._bindGeometry() // qmllint disable type
    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            handle ? handle.implicitWidth : 0) + leftPadding + rightPadding
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             handle ? handle.implicitHeight : 0) + topPadding + bottomPadding

    handle: AppSliderHandle {
        x: slider.leftPadding + (horizontal ? slider.visualPosition * (slider.availableWidth - width)
                                            : (slider.availableWidth - width) / 2)
        y: slider.topPadding + (horizontal ? (slider.availableHeight - height) / 2
                                           : slider.visualPosition
                                             * (slider.availableHeight - height))
        value: slider.value
        handlePressed: slider.pressed
        handleHasFocus: slider.activeFocus
        dropShadow: slider.knobShadow
        knobColor: slider.knobColor
        knobBorderColor: slider.knobBorderColor
        knobBorderWidth: slider.knobBorderWidth
    }

    background: Rectangle { // qmllint disable deferred-property-id
        id: track

        readonly property bool horizontal: slider.orientation === Qt.Horizontal

        readonly property real _width: horizontal ? slider.availableWidth : implicitWidth
        readonly property real _height: horizontal ? implicitHeight : slider.availableHeight
        readonly property real _x: slider.leftPadding
                                   + (horizontal ? 0 : (slider.availableWidth - _width) / 2)
        readonly property real _y: slider.topPadding
                                   + (horizontal ? (slider.availableHeight - _height) / 2 : 0)

        // The control moves a background that stands at x 0 to its own left inset, which
        // drops a binding that had not been evaluated yet; the slider binds again once done.
        function _bindGeometry() {
            x = Qt.binding(function () { return track._x })
            y = Qt.binding(function () { return track._y })
            width = Qt.binding(function () { return track._width })
            height = Qt.binding(function () { return track._height })
        }

        implicitWidth: horizontal ? dp(200) : dp(3)
        implicitHeight: horizontal ? dp(3) : dp(200)
        width: _width
        height: _height
        x: _x
        y: _y
        color: slider.trackColor
        // Computed left to right; the scale mirrors it for right-to-left layouts.
        scale: horizontal && slider.mirrored ? -1 : 1

        Rectangle {
            x: 0
            y: track.horizontal ? 0 : track.height - height
            width: track.horizontal ? slider.position * track.width : dp(3)
            height: track.horizontal ? dp(3) : slider.position * track.height
            color: slider.tintedTrackColor
        }
    }

    RippleEffect {
        id: ripple

        mousePressed: slider.pressed
        fixedPosition: false
        touchPoint: slider.handle ? Qt.point(slider.handle.x + slider.handle.width * 0.5,
                                             slider.handle.y + slider.handle.height * 0.5)
                                  : Qt.point(0, 0)

        onMousePressedChanged: {
            if (mousePressed)
                running = true
            else
                stopEffect()
        }
    }
}
