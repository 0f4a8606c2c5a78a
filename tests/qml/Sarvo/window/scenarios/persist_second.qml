import QtQuick
import Sarvo 4.0

// Any later run: reports the geometry, scale and theme the window started with.
App {
    id: app

    property var atInitTheme: ({})

    function resolutionChecked() {
        var menu = app.menuBar ? app.menuBar.resolutionMenu : null
        for (var i = 0; menu && i < menu.count; ++i) {
            if (menu.actionAt(i).checked)
                return true
        }
        return false
    }

    onInitTheme: atInitTheme = { platform: Theme.platform, uiScale: uiScale, visible: visible }

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            probe.pause(6),
            function () {
                probe.report({ width: app.width, height: app.height, x: app.x, y: app.y,
                               uiScale: app.uiScale, platform: Theme.platform,
                               visibility: app.visibility, visible: app.visible,
                               atInitTheme: app.atInitTheme,
                               record: probe.record(),
                               resolutionChecked: app.resolutionChecked() })
            }
        ]
    }
}
