import QtQuick
import Sarvo 4.0

// Replaces the stored window-geometry record with the text in the environment variable
// PROBE_RECORD, once the window has stored its own.
App {
    id: app

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            function () { return probe.record() !== undefined },
            probe.pause(6),
            function () {
                app.storeWindowGeometry = false
                // The environment map holds JSON texts parsed; the record is stored as text.
                var value = system.env["PROBE_RECORD"]
                app.settings.setValue(probe.recordKey,
                                      typeof value === "string" ? value : JSON.stringify(value))
                probe.report({ stored: app.settings.getValue(probe.recordKey) })
            }
        ]
    }
}
