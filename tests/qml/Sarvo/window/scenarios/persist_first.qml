import QtQuick
import Sarvo 4.0

// First run: changes size, position, scale and the theme through the debug menu.
App {
    id: app

    function themeAction(text) {
        var menu = menuBar.menuAt(2)
        for (var i = 0; i < menu.count; ++i) {
            if (menu.actionAt(i).text === text)
                return menu.actionAt(i)
        }
        return null
    }

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            probe.pause(4),
            function () {
                app.uiScale = 1.5
                app.x = 30
                app.y = 40
                app.width = 600
                app.height = 700
                app.themeAction("Android").trigger()
            },
            function () {
                var r = probe.record()
                return r !== undefined && r.width === 600 && r.height === 700 && r.x === 30
                        && r.y === 40 && r.uiScale === 1.5 && r.platform === "android"
            },
            function () { probe.report({ record: probe.record() }) }
        ]
    }
}
