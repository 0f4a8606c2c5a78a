import QtQuick
import "storage.js" as StorageScript

// A persistent key/value store: JSON-encoded values in an SQLite database of Qt's local
// storage, named after the configured identifier and databaseName.
Item {
    id: storage

    property string databaseName: ""
    // Accepted for compatibility; the store always reads and writes the database.
    property bool cacheEnabled: false
    property bool logOutputStorageEnabled: false
    property bool clearAllAtStartup: false

    signal storageError(var errorData)

    function getValue(key, callback) {
        var value = StorageScript.getData(databaseName, logOutputStorageEnabled, key)
        if (value === undefined) {
            storageError({ code: 10, message: "getValue for key '" + key + "' failed",
                           requestType: "getValue" })
            return undefined
        }
        if (callback) {
            callback(value)
            return undefined
        }
        return value
    }

    function setValue(key, value) {
        var result = StorageScript.setData(databaseName, logOutputStorageEnabled, key, value)
        if (result === undefined) {
            storageError({ code: 11,
                           message: "setValue for key '" + key + "' and value '" + value
                                    + "' failed",
                           requestType: "setValue" })
        }
        return result
    }

    function clearValue(key) {
        StorageScript.clearValue(databaseName, logOutputStorageEnabled, key)
    }

    function clearAll() {
        StorageScript.clearAll(databaseName, logOutputStorageEnabled)
    }

    property bool _storageCompleted: false

    // Runs once; documents built on Storage call it before their own completion steps.
    function _completeStorage() {
        if (_storageCompleted)
            return
        _storageCompleted = true
        if (cacheEnabled) {
            console.warn("WARNING: setting Storage::cacheEnabled to true is not supported in "
                         + "Tundo 2.0 yet")
            cacheEnabled = false
        }
        if (clearAllAtStartup)
            clearAll()
    }

    onStorageError: errorData => {
        if (!errorData)
            console.debug("ERROR: Storage.onStorageError called without errorData")
    }

    Component.onCompleted: _completeStorage()
}
