import QtQuick
import QtQuick.LocalStorage
import Sarvo 4.0

// Leaves a window-geometry record cut short in the settings database, as a crash in the
// middle of a write would, past the store's own encoding.
App {
    id: app

    storeWindowGeometry: false

    ProbeSteps {
        id: probe
        steps: [
            function () { return app.isCompleted },
            function () {
                var db = LocalStorage.openDatabaseSync(
                            system.getConfigValue("identifier") + "-settings", "1.0",
                            "StorageDatabase", 100000)
                db.transaction(function (tx) {
                    tx.executeSql("CREATE TABLE IF NOT EXISTS settings(setting TEXT UNIQUE, "
                                  + "value TEXT)")
                    tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);",
                                  [probe.recordKey, "\"{\\\"width\\\":600,\\\"hei"])
                })
                probe.report({ written: true })
            }
        ]
    }
}
