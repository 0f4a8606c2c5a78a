import QtQuick
import QtQuick.Controls
import "../styles"
import "../styles/effects"

// A slider with two knobs that select a range: the themed track, a tinted segment between the
// knobs and two AppSliderHandle knobs. The second knob looks like the first unless styled.
RangeSlider {
    id: slider

    property color trackColor: Theme.colors.controlBackgroundColor
    property color tintedTrackColor: Theme.tintColor
    property bool firstKnobShadow: !Theme.isAndroid
    property color firstKnobColor: Theme.isAndroid ? Theme.tintColor : "white"
    property color firstKnobBorderColor: firstKnobColor
    property real firstKnobBorderWidth: 0
    property bool secondKnobShadow: firstKnobShadow
    property color secondKnobColor: firstKnobColor
    property color secondKnobBorderColor: firstKnobBorderColor
    property real secondKnobBorderWidth: firstKnobBorderWidth

    padding: Math.round(dp(6))
    Component.onCompleted: background._bindGeometry() // qmllint disable type
    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            first.handle ? first.handle.implicitWidth : 0,
                            second.handle ? second.handle.implicitWidth : 0)
                   + leftPadding + rightPadding
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             first.handle ? first.handle.implicitHeight : 0,
                             second.handle ? second.handle.implicitHeight : 0)
                    + topPadding + bottomPadding

    first.handle: AppSliderHandle {
        x: slider.leftPadding + (horizontal ? slider.first.visualPosition
                                              * (slider.availableWidth - width)
                                            : (slider.availableWidth - width) / 2)
        y: slider.topPadding + (horizontal ? (slider.availableHeight - height) / 2
                                           : slider.first.visualPosition
                                             * (slider.availableHeight - height))
        value: slider.first.value
        handlePressed: slider.first.pressed
        handleHasFocus: activeFocus
        dropShadow: slider.firstKnobShadow
        knobColor: slider.firstKnobColor
        knobBorderColor: slider.firstKnobBorderColor
        knobBorderWidth: slider.firstKnobBorderWidth
    }

    second.handle: AppSliderHandle {
        x: slider.leftPadding + (horizontal ? slider.second.visualPosition
                                              * (slider.availableWidth - width)
                                            : (slider.availableWidth - width) / 2)
        y: slider.topPadding + (horizontal ? (slider.availableHeight - height) / 2
                                           : slider.second.visualPosition
                                             * (slider.availableHeight - height))
        value: slider.second.value
        handlePressed: slider.second.pressed
        handleHasFocus: activeFocus
        dropShadow: slider.secondKnobShadow
        knobColor: slider.secondKnobColor
        knobBorderColor: slider.secondKnobBorderColor
        knobBorderWidth: slider.secondKnobBorderWidth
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
        scale: horizontal && slider.mirrored ? -1 : 1

        // The selected range on the track, from the first knob's position to the second's.
        Rectangle {
            readonly property real span: Math.max(0, slider.second.position
                                                     - slider.first.position)

            x: track.horizontal ? slider.first.position * track.width : 0
            y: track.horizontal ? 0 : slider.second.visualPosition * track.height
            width: track.horizontal ? span * track.width : track.width
            height: track.horizontal ? track.height : span * track.height
            color: slider.tintedTrackColor
        }
    }

    RippleEffect {
        mousePressed: slider.first.pressed
        fixedPosition: false
        touchPoint: slider.first.handle
                    ? Qt.point(slider.first.handle.x + slider.first.handle.width * 0.5,
                               slider.first.handle.y + slider.first.handle.height * 0.5)
                    : Qt.point(0, 0)

        onMousePressedChanged: {
            if (mousePressed)
                running = true
            else
                stopEffect()
        }
    }

    RippleEffect {
        mousePressed: slider.second.pressed
        fixedPosition: false
        touchPoint: slider.second.handle
                    ? Qt.point(slider.second.handle.x + slider.second.handle.width * 0.5,
                               slider.second.handle.y + slider.second.handle.height * 0.5)
                    : Qt.point(0, 0)

        onMousePressedChanged: {
            if (mousePressed)
                running = true
            else
                stopEffect()
        }
    }
}
