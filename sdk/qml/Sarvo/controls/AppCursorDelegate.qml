import QtQuick
import "../styles"

// The blinking cursor of the library's text inputs. It stays solid while the cursor moves and
// blinks again half a flash period after the last move.
Rectangle {
    id: cursor

    property Item input: parent
    property color cursorColor: Theme.inputCursorColor

    // A flash time of 0 means the platform wants a cursor that does not blink; a timer of
    // interval 0 would instead toggle it on every turn of the event loop.
    readonly property bool _blinks: Qt.styleHints.cursorFlashTime > 0 // qmllint disable type

    width: Theme.isIos ? dp(2) : dp(1)
    height: input ? input.cursorRectangle.height : 0 // qmllint disable type
    color: cursorColor
    antialiasing: false
    visible: !!input && input.activeFocus && input.selectionStart === input.selectionEnd // qmllint disable type

    state: "on"
    states: [
        State { name: "on"; PropertyChanges { target: cursor; opacity: 1 } },
        State { name: "off"; PropertyChanges { target: cursor; opacity: 0 } }
    ]
    transitions: Transition {
        from: "on"
        to: "off"
        NumberAnimation { property: "opacity"; duration: 150 }
    }

    // Not a binding: a move of the cursor restarts the timer even while the cursor is hidden,
    // and only the next change of visibility stops it again.
    onVisibleChanged: {
        if (visible && _blinks)
            blinkTimer.restart()
        else
            blinkTimer.stop()
    }
    Component.onCompleted: blinkTimer.running = visible && _blinks

    Connections {
        target: cursor.input
        ignoreUnknownSignals: true

        function onCursorPositionChanged() {
            cursor.state = "on"
            if (cursor._blinks)
                blinkTimer.restart()
        }
    }

    Timer {
        id: blinkTimer

        interval: Qt.styleHints.cursorFlashTime / 2 // qmllint disable type
        repeat: true
        onTriggered: cursor.state = cursor.state === "on" ? "off" : "on"
    }
}
