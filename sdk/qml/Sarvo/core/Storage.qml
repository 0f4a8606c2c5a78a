import QtQuick
import SarvoInternal 4.0 as Internal
import "storage.js" as StorageScript

// A persistent key/value store: JSON-encoded values in an SQLite database of Qt's local
// storage, named after the configured identifier and databaseName.
//
// What is on disk when a call returns: after setValue or setValues returned 1, and after a
// clearValue or clearAll that emitted no storageError, the whole write; after a write that
// returned undefined (or emitted storageError), nothing of it: `writeFailure` says why the
// store failed, or is "" where the value was refused before the store was reached (one JSON
// cannot encode, a setValues argument that is not a plain map). No call throws but one whose
// key cannot be made text. (storage.js tells how.) A write in the background
// (setValuesInBackground) is on disk, or failed with nothing of it on disk, when its
// `backgroundWriteEnded` comes. A call waits only for writes in the background of its own
// database, and only where their order requires it: every later write of the database waits
// for them, a read of a key for those that write the key; a write or read of another database,
// or a read of another key, does not wait for them (SQLite itself holds a read of the same
// database back while a write commits).
//
// The outcomes of the writes are reported in the order they were asked for, each on its own:
// one in the background that ended before a later write of the store returns is reported (its
// `backgroundWriteEnded`, and writeFailure) before that write's own outcome, so that
// writeFailure ends up telling of the last write asked for.
Item {
    id: storage

    property string databaseName: ""
    // Accepted for compatibility; the store always reads and writes the database.
    property bool cacheEnabled: false
    property bool logOutputStorageEnabled: false
    property bool clearAllAtStartup: false

    // Why the last write reported is not on disk: "full" (no space left), "readonly" (the
    // store's folder cannot be written), "damaged" (the store cannot be read), "locked"
    // (another program held the store, reading or writing, longer than the store waits for
    // it) or "failed" (a member change of a stored value that is not JSON, among others); ""
    // once a write is on disk, and after a value refused before the store was reached.
    readonly property alias writeFailure: storage._writeFailure
    // Where a store found damaged was moved in this run ("" while none was); a fresh store took
    // its place with whatever could still be read of it.
    readonly property alias storageResetPath: storage._storageResetPath

    signal storageError(var errorData)
    // The write in the background `ticket` ended: on disk when `failure` is "", otherwise
    // nothing of it is, and `failure` says why (as writeFailure does, which it sets, with
    // storageError).
    signal backgroundWriteEnded(int ticket, string failure)
    // The store could not be read: it was moved aside to `movedTo` and a fresh one started.
    signal storageReset(string movedTo)

    function getValue(key, callback) {
        var outcome = StorageScript.getData(databaseName, logOutputStorageEnabled, key)
        _noteReset()
        if (outcome.result === undefined) {
            storageError(_withFailure({ code: 10, message: "getValue for key '" + key + "' failed",
                                        requestType: "getValue" }, outcome.failure))
            return undefined
        }
        if (callback) {
            callback(outcome.result)
            return undefined
        }
        return outcome.result
    }

    // Returns 1 once the value is on disk; otherwise emits `storageError` with code 11 and
    // returns undefined.
    function setValue(key, value) {
        var outcome = StorageScript.setData(databaseName, logOutputStorageEnabled, key, value)
        _noteWrite(outcome)
        if (outcome.result === undefined) {
            storageError(_withFailure({ code: 11,
                                        message: "setValue for key '" + key + "' and value '"
                                                 + _asText(value) + "' failed",
                                        requestType: "setValue" }, outcome.failure))
        }
        return outcome.result
    }

    // Stores every key of the map `values` (a key whose value is undefined is removed) in one
    // transaction: after a crash either all of them are on disk or none is. Returns 1 once
    // they are on disk; otherwise emits `storageError` with code 11 and returns undefined, as
    // for anything but a plain map.
    function setValues(values, members) {
        var outcome = StorageScript.setValues(databaseName, logOutputStorageEnabled, values,
                                              members)
        _noteWrite(outcome)
        if (outcome.result === undefined) {
            var keys = StorageScript.isMap(values) ? Object.keys(values) : []
            storageError(_withFailure({ code: 11,
                                        message: "setValues for keys '" + keys.join("', '")
                                                 + "' failed",
                                        requestType: "setValues" }, outcome.failure))
        }
        return outcome.result
    }

    // setValues' transaction, run in the background while the caller goes on: returns its
    // ticket (a number above 0) once the values are encoded and the write is queued, or, as
    // setValues, emits `storageError` and returns undefined. Its outcome comes with
    // `backgroundWriteEnded`, as the event loop runs or in waitForBackgroundWrites.
    function setValuesInBackground(values, members) {
        var outcome = StorageScript.setValuesInBackground(databaseName, logOutputStorageEnabled,
                                                          values, members)
        if (outcome.result === undefined) {
            _noteWrite(outcome)
            var keys = StorageScript.isMap(values) ? Object.keys(values) : []
            storageError(_withFailure({ code: 11,
                                        message: "setValuesInBackground for keys '"
                                                 + keys.join("', '") + "' failed",
                                        requestType: "setValuesInBackground" },
                                      outcome.failure))
        }
        return outcome.result
    }

    // Returns once every write in the background of this store's database asked for before
    // has ended, after emitting `backgroundWriteEnded` for each of this store's that did not
    // have it yet.
    function waitForBackgroundWrites() {
        StorageScript.waitForBackgroundWrites(databaseName)
        _takeBackgroundOutcomes()
    }

    function clearValue(key) {
        _reportWriteFailure(StorageScript.clearValue(databaseName, logOutputStorageEnabled, key),
                            "clearValue", "clearValue for key '" + key + "' failed")
    }

    function clearAll() {
        _reportWriteFailure(StorageScript.clearAll(databaseName, logOutputStorageEnabled),
                            "clearAll", "clearAll failed")
    }

    property string _writeFailure: ""
    property string _storageResetPath: ""

    // A failure of the store itself adds its reason and the database's own words to the
    // error object; a key that is merely missing, or a value refused, keeps the plain object.
    function _withFailure(errorData, failure) {
        if (failure) {
            errorData.reason = failure.reason
            errorData.detail = failure.detail
        }
        return errorData
    }

    // A value as string concatenation shows it; one that cannot be shown so (an object
    // without a prototype) as its kind.
    function _asText(value) {
        try {
            return "" + value
        } catch (error) {
            return Object.prototype.toString.call(value)
        }
    }

    function _noteReset() {
        var moved = StorageScript.movedAsidePath
        if (moved && moved !== _storageResetPath) {
            _storageResetPath = moved
            storageReset(moved)
        }
    }

    // The outcome of a write, reported after those of this store's writes in the background
    // asked for before it: a write that reached the store waited for them, and one that failed
    // on the way waits for them here. (A value refused before the store was reached does not
    // wait: a write in the background still under way is reported when it ends.)
    function _noteWrite(outcome) {
        if (outcome.failure)
            StorageScript.waitForBackgroundWrites(databaseName)
        _takeBackgroundOutcomes()
        _noteReset()
        _writeFailure = outcome.failure ? outcome.failure.reason : ""
    }

    // Deleting is writing as well: a failure is reported with the write's code.
    function _reportWriteFailure(outcome, requestType, message) {
        _noteWrite(outcome)
        if (outcome.failure) {
            storageError(_withFailure({ code: 11, message: message,
                                        requestType: requestType }, outcome.failure))
        }
    }

    function _takeBackgroundOutcomes() {
        var outcomes = StorageScript.takeBackgroundOutcomes()
        for (var i = 0; i < outcomes.length; ++i) {
            var failure = outcomes[i].failure
            _writeFailure = failure ? failure.reason : ""
            if (failure) {
                storageError(_withFailure({ code: 11,
                                            message: "setValuesInBackground failed",
                                            requestType: "setValuesInBackground" }, failure))
            }
            backgroundWriteEnded(outcomes[i].ticket, failure ? failure.reason : "")
        }
    }

    Connections {
        target: Internal.StorageFiles
        function onBackgroundWritesEnded() { storage._takeBackgroundOutcomes() }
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
