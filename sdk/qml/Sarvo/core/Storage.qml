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

    // Why the last write failed: "full" (no space left), "readonly" (the store's folder cannot
    // be written), "damaged" (the store cannot be read), "locked" (another program holds the
    // store while it writes) or "failed"; "" once a write succeeds.
    readonly property alias writeFailure: storage._writeFailure
    // Where a store found damaged was moved in this run ("" while none was); a fresh store took
    // its place with whatever could still be read of it.
    readonly property alias storageResetPath: storage._storageResetPath

    signal storageError(var errorData)
    // The store could not be read: it was moved aside to `movedTo` and a fresh one started.
    signal storageReset(string movedTo)

    function getValue(key, callback) {
        var value = StorageScript.getData(databaseName, logOutputStorageEnabled, key)
        _noteOutcome(false)
        if (value === undefined) {
            storageError(_withFailure({ code: 10, message: "getValue for key '" + key + "' failed",
                                        requestType: "getValue" }))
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
        _noteOutcome(true)
        if (result === undefined) {
            storageError(_withFailure({ code: 11,
                                        message: "setValue for key '" + key + "' and value '"
                                                 + value + "' failed",
                                        requestType: "setValue" }))
        }
        return result
    }

    // Stores every key of `values` (a key whose value is undefined is removed) in one
    // transaction: after a crash either all of them are on disk or none is. Returns 1 on
    // success; otherwise emits `storageError` with code 11 and returns undefined.
    function setValues(values) {
        var result = StorageScript.setValues(databaseName, logOutputStorageEnabled, values)
        _noteOutcome(true)
        if (result === undefined) {
            storageError(_withFailure({ code: 11,
                                        message: "setValues for keys '"
                                                 + Object.keys(values).join("', '") + "' failed",
                                        requestType: "setValues" }))
        }
        return result
    }

    function clearValue(key) {
        StorageScript.clearValue(databaseName, logOutputStorageEnabled, key)
        _reportWriteFailure("clearValue", "clearValue for key '" + key + "' failed")
    }

    function clearAll() {
        StorageScript.clearAll(databaseName, logOutputStorageEnabled)
        _reportWriteFailure("clearAll", "clearAll failed")
    }

    property string _writeFailure: ""
    property string _storageResetPath: ""

    // A failure of the store itself adds its reason and the database's own words to the
    // error object; a key that is merely missing keeps the plain object.
    function _withFailure(errorData) {
        var failure = StorageScript.lastFailure
        if (failure) {
            errorData.reason = failure.reason
            errorData.detail = failure.detail
        }
        return errorData
    }

    function _noteOutcome(wasWrite) {
        var moved = StorageScript.movedAsidePath
        if (moved && moved !== _storageResetPath) {
            _storageResetPath = moved
            storageReset(moved)
        }
        if (wasWrite)
            _writeFailure = StorageScript.lastFailure ? StorageScript.lastFailure.reason : ""
    }

    // Deleting is writing as well: a failure is reported with the write's code.
    function _reportWriteFailure(requestType, message) {
        _noteOutcome(true)
        if (StorageScript.lastFailure) {
            storageError(_withFailure({ code: 11, message: message,
                                        requestType: requestType }))
        }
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
