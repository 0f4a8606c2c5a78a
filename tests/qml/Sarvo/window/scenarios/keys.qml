import QtQuick
import Sarvo 4.0

// Reports the global key signals the window emits for the key the probe types.
App {
    id: app

    property var seen: []

    onKeyPressedGlobally: event => seen.push({ signal: "key", key: event.key,
                                               accepted: event.accepted })
    onBackButtonPressedGlobally: event => seen.push({ signal: "back", key: event.key,
                                                      accepted: event.accepted })

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.seen.length > 0 },
            probe.pause(4),
            function () {
                probe.report({ seen: app.seen, menuBar: app.menuBar !== null,
                               menuBarSarvoEnabled: app.menuBarSarvoEnabled,
                               storeWindowGeometry: app.storeWindowGeometry,
                               shutdownAppWithEscapeKeyEnabled:
                                   app.shutdownAppWithEscapeKeyEnabled,
                               title: app.title, record: probe.record() === undefined
                                                         ? null : probe.record() })
            }
        ]
    }
}
