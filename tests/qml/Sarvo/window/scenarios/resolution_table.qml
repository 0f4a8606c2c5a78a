import QtQuick
import QtQuick.Window
import Sarvo 4.0

// Chooses every resolution of the menu in table order and reports scale, content size and
// simulated safe-area insets of each.
App {
    id: app

    property int row: 0
    property var rows: []

    function action(index) {
        var menu = app.menuBar.resolutionMenu
        return menu.actionAt(menu.count - 1 - index)
    }

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            probe.pause(4),
            function () {
                if (app.row >= 19)
                    return true
                var current = app.action(app.row)
                if (app.activeResolutionChoice !== current) {
                    app.activeResolutionChoice = current
                    current.trigger()
                }
                if (!current.checked)
                    return false
                app.rows.push({ row: app.row, text: current.text, uiScale: app.uiScale,
                                width: app.contentItem.width,
                                height: app.contentItem.height,
                                windowScale: current.windowScale,
                                insets: probe.insets() })
                ++app.row
                return false
            },
            function () {
                probe.report({ screen: { availableWidth: Screen.desktopAvailableWidth,
                                         availableHeight: Screen.desktopAvailableHeight,
                                         devicePixelRatio: Screen.devicePixelRatio,
                                         screenDpi: screenDpi },
                               rows: app.rows })
            }
        ]
    }

    property var activeResolutionChoice: null
}
