import QtQuick
import Sarvo 4.0

// A later run: the stored resolution is chosen again 100 ms after start.
App {
    id: app

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            function () { return app.menuBar.resolutionMenu.actionAt(4).checked },
            probe.pause(2),
            function () {
                var action = app.menuBar.resolutionMenu.actionAt(4)
                probe.report({ text: action.text, checked: action.checked,
                               width: app.contentItem.width, height: app.contentItem.height,
                               uiScale: app.uiScale, insets: probe.insets(),
                               record: probe.record() })
            }
        ]
    }
}
