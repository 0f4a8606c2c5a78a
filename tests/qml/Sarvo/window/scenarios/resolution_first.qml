import QtQuick
import Sarvo 4.0

// First run: chooses "2436 x 1125 (iPhone X/XS/11 Pro)", the fifth entry of the menu.
App {
    id: app

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            probe.pause(4),
            function () { app.menuBar.resolutionMenu.actionAt(4).trigger() },
            function () { return app.menuBar.resolutionMenu.actionAt(4).checked },
            probe.pause(6),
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
