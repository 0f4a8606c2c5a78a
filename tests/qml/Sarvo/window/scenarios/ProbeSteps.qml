import QtQuick

// Runs the scenario's steps one after the other on the event loop: a step that returns
// false is polled again 50 ms later; after the last step the process quits.
Timer {
    id: runner

    property var steps: []
    property int _current: 0
    property int _polls: 0

    readonly property string recordKey: "__tnd_debug_window_geometry_" + getApplication().title

    function report(values) {
        console.warn("RESULT " + JSON.stringify(values) + " END")
    }

    function record() {
        var text = getApplication().settings.getValue(recordKey)
        try {
            return JSON.parse(text)
        } catch (error) {
            return undefined
        }
    }

    // Waits the given number of polls.
    function pause(polls) {
        return function () {
            if (++runner._polls < polls)
                return false
            runner._polls = 0
            return true
        }
    }

    function insets() {
        if (typeof nativeUtils === "undefined" || !nativeUtils)
            return null
        var i = nativeUtils.safeAreaInsets
        return { top: i.top, left: i.left, bottom: i.bottom, right: i.right }
    }

    interval: 50
    repeat: true
    running: true

    onTriggered: {
        if (_current >= steps.length) {
            stop()
            Qt.quit()
            return
        }
        if (steps[_current]() !== false)
            ++_current
    }
}
