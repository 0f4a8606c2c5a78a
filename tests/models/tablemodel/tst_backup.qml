import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: testCase
    name: "DynamicTableModelBackup"

    function warning(text) {
        return new RegExp(": " + text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "$")
    }

    readonly property string inProgressWarning: "backup(): can not perform backup because a "
                                                + "previous backup is still in progress."
    readonly property string noFileWarning: "backup(): can not perform backup when no backupFile "
                                            + "is set."
    readonly property string existsWarning: "backup(): can not perform backup because the file "
                                            + "already exists. Use the replaceExistingBackup "
                                            + "parameter to overwrite the previous backup."

    Component {
        id: modelComponent

        DynamicTableModel {
            property var events: []

            onBackupInProgressChanged: events.push(backupInProgress ? "started" : "finished")
            onBackupFailed: path => events.push("failed " + path)
            onBackupFileChanged: events.push("file")
            onBackupLocationChanged: events.push("location")
            onBackupPathChanged: events.push("path")

            DynamicTableModelColumn { display: "name" }
            DynamicTableModelColumn { display: "hours" }
            rows: [ { name: "PROJ-1", hours: 1.5 }, { name: "PROJ-2", hours: 3 } ]
        }
    }

    function createModel(file) {
        var model = createTemporaryObject(modelComponent, testCase)
        verify(model)
        if (file !== undefined) {
            model.backupFile = file
            model.events = []
        }
        return model
    }

    function readBackup(model) {
        verify(FileUtils.existsFile(model.backupPath), model.backupPath)
        return JSON.parse(FileUtils.readFile(model.backupPath))
    }

    function test_pathFollowsLocationAndFile() {
        var model = createModel()
        compare(model.backupLocation, FileUtils.AppDataLocation)
        compare(model.backupPath, FileUtils.storageLocation(FileUtils.AppDataLocation))
        model.backupFile = "tables/worklogs.json"
        compare(model.events, ["file", "path"])
        compare(model.backupPath,
                FileUtils.storageLocation(FileUtils.AppDataLocation) + "tables/worklogs.json")
        model.backupFile = "tables/worklogs.json"
        compare(model.events, ["file", "path"], "the same name again changes nothing")
        model.backupLocation = FileUtils.CacheLocation
        compare(model.events, ["file", "path", "location", "path"])
        compare(model.backupPath,
                FileUtils.storageLocation(FileUtils.CacheLocation) + "tables/worklogs.json")
        model.backupLocation = FileUtils.CacheLocation
        compare(model.events.length, 4)
    }

    function test_noBackupFile() {
        var model = createModel()
        ignoreWarning(warning(noFileWarning))
        model.backup(0, "name", true, false)
        compare(model.events, [])
        verify(!FileUtils.existsFile(model.backupPath + "undefined"))
    }

    function test_inlineBackup_data() {
        return [
            { tag: "rows", clear: false, modelData: [ { name: "PROJ-1", hours: 1.5 },
                                                      { name: "PROJ-2", hours: 3 } ] },
            { tag: "no rows", clear: true, modelData: [] },
        ]
    }

    function test_inlineBackup(row) {
        var model = createModel("inline-" + row.tag + ".json")
        if (row.clear)
            model.clear()
        var before = new Date()
        model.backup(1, "hours", true, false)
        compare(model.events, ["started", "finished"])
        compare(model.backupInProgress, false)
        var text = FileUtils.readFile(model.backupPath)
        verify(text.indexOf("{\"currentField\":\"hours\",\"currentRow\":1,\"modelData\":[") === 0,
               text)
        var backup = JSON.parse(text)
        compare(backup.modelData, row.modelData)
        compare(Object.keys(backup), ["currentField", "currentRow", "modelData", "timestamp"])
        verify(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/.test(backup.timestamp), backup.timestamp)
        verify(new Date(backup.timestamp).getTime() >= before.getTime() - 1)
    }

    function test_existingFile() {
        var model = createModel("existing.json")
        model.backup(0, "name", true, false)
        model.events = []
        ignoreWarning(warning(existsWarning))
        model.backup(5, "hours", false, false)
        compare(model.events, [])
        compare(readBackup(model).currentRow, 0)

        model.backup(5, "hours")
        tryCompare(model, "backupInProgress", false)
        compare(model.events, ["started", "finished"])
        compare(readBackup(model).currentRow, 5)
    }

    function test_asyncBackupRefusesASecondOne() {
        var model = createModel("async.json")
        model.backup(3, "name")
        compare(model.backupInProgress, true)
        ignoreWarning(warning(inProgressWarning))
        model.backup(4, "name")
        ignoreWarning(warning(inProgressWarning))
        model.backup(4, "name", true, false)
        compare(model.events, ["started"])
        tryCompare(model, "backupInProgress", false)
        compare(readBackup(model).currentRow, 3)

        model.backup(4, "hours", true)
        compare(model.backupInProgress, true)
        tryCompare(model, "backupInProgress", false)
        compare(model.events, ["started", "finished", "started", "finished"])
        compare(readBackup(model).currentField, "hours")
    }

    function test_failedWriteIsReported_data() {
        return [
            { tag: "inline", asynchronous: false },
            { tag: "thread pool", asynchronous: true },
        ]
    }

    function test_failedWriteIsReported(row) {
        var model = createModel("blocker")
        FileUtils.writeFile(model.backupPath, "not a directory")
        model.backupFile = "blocker/table.json"
        model.events = []
        model.backup(0, "name", true, row.asynchronous)
        tryCompare(model, "backupInProgress", false)
        compare(model.events, ["started", "finished", "failed " + model.backupPath])
        verify(!FileUtils.existsFile(model.backupPath))
        compare(FileUtils.readFile(model.backupPath.replace("/table.json", "")), "not a directory")
    }
}
