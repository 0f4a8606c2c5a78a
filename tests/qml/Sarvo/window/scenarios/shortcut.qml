import QtQuick
import Sarvo 4.0

// Reports the resolution and theme chosen by the keyboard shortcut the probe types.
App {
    id: app

    function checkedResolution() {
        var menu = app.menuBar.resolutionMenu
        for (var i = 0; i < menu.count; ++i) {
            if (menu.actionAt(i).checked)
                return menu.actionAt(i).text
        }
        return ""
    }

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            function () { return app.checkedResolution() !== "" || Theme.platform !== "linux" },
            probe.pause(4),
            function () {
                probe.report({ resolution: app.checkedResolution(), platform: Theme.platform,
                               record: probe.record() })
            }
        ]
    }
}
