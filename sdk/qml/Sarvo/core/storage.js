// Per-instance state of one Storage object: every importing document gets its own copy.
.import QtQuick.LocalStorage as Sql
.import SarvoInternal 4.0 as Internal

var _initialized = false
var _databaseName
var _database = null
// The files' generation the handle belongs to: another instance that moved a damaged store
// aside leaves this handle on the old files.
var _generation = 0

// What went wrong in the last operation ({ reason, detail }), or null when it succeeded. The
// document reads it after each call; nothing here throws into the caller.
var lastFailure = null
// Where a damaged store was moved in this process ("" while it was not).
var movedAsidePath = ""

function _log(enabled, parts) {
    if (enabled)
        console.debug(parts.join(" "))
}

function _files() {
    return Internal.StorageFiles
}

function _determineName(databaseName) {
    if (_databaseName === undefined) {
        var identifier = (typeof system !== "undefined" && system)
                ? system.getConfigValue("identifier") : undefined
        _databaseName = String(identifier) + "-" + databaseName
    }
    return _databaseName
}

function _openDatabase(databaseName) {
    var name = _determineName(databaseName)
    if (_database && _files().generation(name) === _generation)
        return _database
    _database = null
    _initialized = false
    _files().protect(name)
    _generation = _files().generation(name)
    movedAsidePath = _files().movedAsidePath(name)
    // The handle is kept so that writes still work while the application is torn down.
    _database = Sql.LocalStorage.openDatabaseSync(name, "1.0", "StorageDatabase", 100000)
    return _database
}

function _createTable(db) {
    db.transaction(function (tx) {
        tx.executeSql("CREATE TABLE IF NOT EXISTS settings(setting TEXT UNIQUE, value TEXT)")
    })
}

function initialize(databaseName, logEnabled, dbID) {
    _log(logEnabled, ["Storage: initialize called for dbID", dbID])
    var db = _openDatabase(databaseName)
    if (_initialized)
        return
    _createTable(db)
    // The files exist only now; the store holds the user's data.
    _files().protect(_databaseName)
    _initialized = true
    _log(logEnabled, ["Storage: end of initialize for dbID", dbID])
}

function _errorText(error) {
    if (error && error.message !== undefined)
        return String(error.message)
    return String(error)
}

// A store that cannot be read is moved aside, a fresh one started, and what could still be
// read of the old one written into it. False when there was nothing to move.
function _startAfresh(databaseName, logEnabled) {
    _database = null
    _initialized = false
    var moved = _files().moveAside(_databaseName)
    if (!moved)
        return false
    initialize(databaseName, logEnabled)
    var rows = _files().readableRows(moved)
    var kept = 0
    _database.transaction(function (tx) {
        for (var key in rows) {
            try {
                JSON.parse(rows[key])
            } catch (error) {
                continue
            }
            tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);", [key, rows[key]])
            ++kept
        }
    })
    console.warn("Storage: the database " + _databaseName + " could not be read; it was moved "
                 + "to " + moved + " and a fresh one started with the " + kept
                 + " values that could still be read")
    return true
}

// Runs one operation on the store. A store found damaged is started afresh and the operation
// runs once more on the fresh one; any other failure is noted in lastFailure.
function _guarded(databaseName, logEnabled, operation) {
    lastFailure = null
    var recovered = false
    for (;;) {
        var failure
        try {
            initialize(databaseName, logEnabled)
            return operation()
        } catch (error) {
            failure = error
        }
        var detail = _errorText(failure)
        var reason = _databaseName !== undefined
                ? _files().classify(_databaseName, detail) : "failed"
        if (reason === "damaged" && !recovered) {
            recovered = true
            try {
                if (_startAfresh(databaseName, logEnabled))
                    continue
            } catch (recoveryError) {
                detail = _errorText(recoveryError)
                reason = _files().classify(_databaseName, detail)
            }
        }
        _database = null
        _initialized = false
        lastFailure = { reason: reason, detail: detail }
        console.warn("Storage: " + (_databaseName !== undefined ? _databaseName : databaseName)
                     + ": " + detail)
        return undefined
    }
}

// Returns the decoded value, or undefined when none is stored or it cannot be read.
function getData(databaseName, logEnabled, key) {
    var setting = key.toString()
    var text = _guarded(databaseName, logEnabled, function () {
        var found
        _database.transaction(function (tx) {
            var rs = tx.executeSql("SELECT value FROM settings WHERE setting=?;", [setting])
            if (rs.rows.length > 0)
                found = rs.rows.item(0).value
        })
        return found
    })
    _log(logEnabled, ["Storage: getData", databaseName, ", key:", key, ", value:", text])
    if (text === undefined || text === null || text === "")
        return undefined
    // The store itself only writes JSON, but a row cut short by a crash or written by another
    // program must not take the caller down: start-up code reads its records this way.
    try {
        return JSON.parse(text)
    } catch (error) {
        console.warn("Storage: ignoring the stored value of key '" + setting
                     + "', it is not valid JSON")
        return undefined
    }
}

// Returns 1 when a row was written, otherwise undefined. A value that JSON cannot
// represent (undefined, a function) is not written: storing it would leave a row that
// reads back as missing while the caller was told it had been saved.
function setData(databaseName, logEnabled, key, value, dbID) {
    var setting = key.toString()
    var encoded = JSON.stringify(value)
    _log(logEnabled, ["Storage: setData for key:", key, ", value:", encoded,
                      ", optional dbID:", dbID])
    // A value refused before the store is reached says nothing about the store: it must not
    // carry the reason of an earlier operation.
    lastFailure = null
    var affected = 0
    if (encoded !== undefined) {
        affected = _guarded(databaseName, logEnabled, function () {
            var rows = 0
            _database.transaction(function (tx) {
                var rs = tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);",
                                       [setting, encoded])
                rows = rs.rowsAffected
            })
            return rows
        })
    }
    if (affected > 0)
        return 1
    console.debug("ERROR: Storage: call of Storage.setData() was not successful for key " + key)
    return undefined
}

function clearValue(databaseName, logEnabled, key) {
    var setting = key.toString()
    _guarded(databaseName, logEnabled, function () {
        _database.transaction(function (tx) {
            tx.executeSql("DELETE FROM settings WHERE setting=?;", [setting])
        })
    })
}

function clearAll(databaseName, logEnabled) {
    _guarded(databaseName, logEnabled, function () {
        _database.transaction(function (tx) {
            tx.executeSql("DROP TABLE settings")
        })
        _initialized = false
        initialize(databaseName, logEnabled)
    })
}

// Writes every key of `values` in one transaction, so that either all of them are stored or
// none is; a key whose value is undefined is removed. Returns 1 when the transaction was
// committed, otherwise undefined. A value JSON cannot represent (a function) writes nothing.
function setValues(databaseName, logEnabled, values) {
    var rows = []
    for (var key in values) {
        var encoded = values[key] === undefined ? undefined : JSON.stringify(values[key])
        if (values[key] !== undefined && encoded === undefined) {
            console.debug("ERROR: Storage: setValues() cannot encode the value of key " + key)
            return undefined
        }
        _log(logEnabled, ["Storage: setData for key:", key, ", value:", encoded])
        rows.push([String(key), encoded])
    }
    var written = _guarded(databaseName, logEnabled, function () {
        _database.transaction(function (tx) {
            // Qt's local storage commits what a transaction did before a statement failed:
            // the rows go back to where they were before the error is passed on.
            tx.executeSql("SAVEPOINT setvalues")
            try {
                for (var i = 0; i < rows.length; ++i) {
                    if (rows[i][1] === undefined) {
                        tx.executeSql("DELETE FROM settings WHERE setting=?;", [rows[i][0]])
                        continue
                    }
                    var rs = tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);",
                                           rows[i])
                    if (rs.rowsAffected < 1)
                        throw new Error("no row written for key " + rows[i][0])
                }
            } catch (error) {
                tx.executeSql("ROLLBACK TO setvalues")
                tx.executeSql("RELEASE setvalues")
                throw error
            }
            tx.executeSql("RELEASE setvalues")
        })
        return true
    })
    return written ? 1 : undefined
}
