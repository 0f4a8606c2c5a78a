import QtQuick
import Sarvo 4.0

// Pause and resume: another process's window takes the focus (the test's), then this window
// takes it back.
App {
    id: app

    property var events: []
    property var eventsAtStart: []

    onApplicationPaused: events.push("paused")
    onApplicationResumed: events.push("resumed")

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            function () { app.requestActivate() },
            function () { return Qt.application.state === Qt.ApplicationActive },
            function () {
                app.eventsAtStart = app.events.slice()
                console.warn("READY")
            },
            function () { return app.events.length > 0 },
            // The X server ignores a focus request older than the last focus change; a
            // property change brings the client a fresh server time.
            function () { app.title = app.title + " (paused)" },
            probe.pause(2),
            function () { app.requestActivate() },
            function () { return app.events.length > 1 },
            function () {
                probe.report({ eventsAtStart: app.eventsAtStart, events: app.events })
            }
        ]
    }
}
