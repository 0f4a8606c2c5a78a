// Per-instance state of one Storage object: every importing document gets its own copy.
//
// What is on disk when a call returns. Each call returns its outcome, { result, failure }:
// `result` is what the document hands on (1 for a write that is stored, the value read), and
// `failure`, when the store itself failed, is { reason, detail } (reasons as
// StorageFiles.classify gives them). Nothing here throws into the caller but a key that
// cannot be made text.
// - A write (setData, setValues, clearValue, clearAll, the table's creation) is one
//   transaction that StorageFiles.write commits on the local storage's own connection, where
//   the commit's result is seen. Without a failure the transaction is on disk; with one,
//   nothing of it is: the database's first error is the detail.
// - A write in the background (setValuesInBackground) is the same transaction, run on a thread
//   of StorageFiles while the caller goes on; its outcome comes later (takeBackgroundOutcomes).
//   Every later write and move aside of the same database waits for it first, so that the
//   store's writes reach the disk in the order they were asked for, and so does a read of a
//   key it writes, so that the read sees what was asked to be written; nothing else waits
//   for it.
// - A member change (setValues' `members`) changes the row in place, in one statement of up to
//   720 members. A stored value that is not JSON
//   fails it as "failed": SQLite's "malformed JSON" is the value's fault, not the file's, and
//   moves nothing aside.
// - A store another process holds (a reader in the middle of a transaction, another writer)
//   is waited for up to StorageFiles.busyWaitMs (2 s); then the call fails as "locked".
// - A value refused before the store is reached (one JSON cannot encode, a cycle, a setValues
//   argument that is not a plain map) writes nothing; the outcome has no result and no
//   failure, since the store is not at fault.
// - A store that cannot be read is moved aside and started afresh with what could still be
//   read of it; the call then runs once more on the fresh store.
.import QtQuick.LocalStorage as Sql
.import SarvoInternal 4.0 as Internal

var _initialized = false
var _databaseName
var _database = null
// The files' generation the handle belongs to: another instance that moved a damaged store
// aside leaves this handle on the old files.
var _generation = 0

// Where a damaged store was moved in this process ("" while it was not).
var movedAsidePath = ""

var _createStatement = "CREATE TABLE IF NOT EXISTS settings(setting TEXT UNIQUE, value TEXT)"
var _writeStatement = "INSERT OR REPLACE INTO settings VALUES (?,?);"
var _deleteStatement = "DELETE FROM settings WHERE setting=?;"

function _log(enabled, parts) {
    if (enabled)
        console.debug(parts.join(" "))
}

function _files() {
    return Internal.StorageFiles
}

// The name the instance uses, or would use at its first access.
function _nameOf(databaseName) {
    if (_databaseName !== undefined)
        return _databaseName
    var identifier = (typeof system !== "undefined" && system)
            ? system.getConfigValue("identifier") : undefined
    return String(identifier) + "-" + databaseName
}

function _determineName(databaseName) {
    _databaseName = _nameOf(databaseName)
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

// Runs `statements` ({ sql, values, changesRow }) in one transaction; throws the database's
// words when it is not on disk.
function _write(statements) {
    var failure = _files().write(_databaseName, statements)
    if (failure !== "")
        throw new Error(failure)
}

function _storeRow(key, text) {
    return { sql: _writeStatement, values: [key, text], changesRow: true }
}

function _deleteRow(key) {
    return { sql: _deleteStatement, values: [key] }
}

// The JSON text of `value`; undefined where JSON cannot encode it (undefined, a function, a
// cycle, a toJSON that throws).
function _encode(value) {
    try {
        return JSON.stringify(value)
    } catch (error) {
        return undefined
    }
}

// Members changed per call of a JSON function: SQLite takes at most 127 arguments to a
// function, and each member set takes two. The calls of one statement nest, two per chunk of
// members at most: SQLite's parser takes a few dozen nested calls, not many more.
var _membersPerCall = 60
var _chunksPerStatement = 12

// The statements that change the members of the map stored under `key` (see setValues);
// undefined for a change that is not one. Each changes the row in place, with every member of
// its share in one statement: SQLite writes the new value into the pages the last one left
// free, which need no journal, so that a change costs about the value once; the file keeps
// room for two values.
function _memberStatements(key, change) {
    if (!isMap(change))
        return undefined
    var set = change.set === undefined ? {} : change.set
    var remove = change.remove === undefined ? [] : change.remove
    if (!isMap(set) || !Array.isArray(remove))
        return undefined
    var edits = []
    for (var i = 0; i < remove.length; ++i)
        edits.push({ member: String(remove[i]) })
    for (var member in set) {
        var encoded = _encode(set[member])
        if (encoded === undefined)
            return undefined
        edits.push({ member: member, encoded: encoded })
    }
    var statements = []
    var perStatement = _membersPerCall * _chunksPerStatement
    for (var first = 0; first < edits.length; first += perStatement) {
        var expression = "value"
        var values = []
        var last = Math.min(edits.length, first + perStatement)
        for (var start = first; start < last; start += _membersPerCall) {
            var removed = []
            var written = []
            var chunk = edits.slice(start, Math.min(last, start + _membersPerCall))
            for (var j = 0; j < chunk.length; ++j) {
                if (!/^[0-9]+$/.test(chunk[j].member))
                    return undefined
                var path = "$.\"" + chunk[j].member + "\""
                if (chunk[j].encoded === undefined)
                    removed.push(path)
                else
                    written.push(path, chunk[j].encoded)
            }
            // The arguments bind in the order of the text: those of the inner call first.
            if (removed.length > 0) {
                expression = "json_remove(" + expression
                        + new Array(removed.length + 1).join(", ?") + ")"
                values = values.concat(removed)
            }
            if (written.length > 0) {
                expression = "json_set(" + expression
                        + new Array(written.length / 2 + 1).join(", ?, json(?)") + ")"
                values = values.concat(written)
            }
        }
        statements.push({ sql: "UPDATE settings SET value = " + expression
                               + " WHERE setting=? AND json_type(value)='object';",
                          values: values.concat([key]), changesRow: true })
    }
    return statements
}

function isMap(values) {
    if (values === null || typeof values !== "object" || Array.isArray(values))
        return false
    var prototype = Object.getPrototypeOf(values)
    return prototype === Object.prototype || prototype === null
}

function _refused() {
    return { result: undefined, failure: null }
}

function initialize(databaseName, logEnabled, dbID) {
    _log(logEnabled, ["Storage: initialize called for dbID", dbID])
    _openDatabase(databaseName)
    if (_initialized)
        return
    _write([{ sql: _createStatement }])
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
    var statements = []
    for (var key in rows) {
        try {
            JSON.parse(rows[key])
        } catch (error) {
            continue
        }
        statements.push(_storeRow(key, rows[key]))
    }
    _write(statements)
    var kept = statements.length
    console.warn("Storage: the database " + _databaseName + " could not be read; it was moved "
                 + "to " + moved + " and a fresh one started with the " + kept
                 + " values that could still be read")
    return true
}

// Runs one operation on the store. A store found damaged is started afresh and the operation
// runs once more on the fresh one. Returns the outcome: the operation's result, or its failure.
function _guarded(databaseName, logEnabled, operation) {
    var recovered = false
    for (;;) {
        var failure
        try {
            initialize(databaseName, logEnabled)
            return { result: operation(), failure: null }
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
        console.warn("Storage: " + (_databaseName !== undefined ? _databaseName : databaseName)
                     + ": " + detail)
        return { result: undefined, failure: { reason: reason, detail: detail } }
    }
}

// The outcome's result is the decoded value, or undefined when none is stored or it cannot be
// read.
function getData(databaseName, logEnabled, key) {
    var setting = key.toString()
    var outcome = _guarded(databaseName, logEnabled, function () {
        // What was asked to be written before is read back: a write in the background of
        // this key is waited for, one of other keys is not.
        _files().waitForBackgroundWritesOf(_databaseName, setting)
        var found
        _database.transaction(function (tx) {
            var rs = tx.executeSql("SELECT value FROM settings WHERE setting=?;", [setting])
            if (rs.rows.length > 0)
                found = rs.rows.item(0).value
        })
        return found
    })
    var text = outcome.result
    outcome.result = undefined
    _log(logEnabled, ["Storage: getData", databaseName, ", key:", key, ", value:", text])
    if (text === undefined || text === null || text === "")
        return outcome
    // The store itself only writes JSON, but a row cut short by a crash or written by another
    // program must not take the caller down: start-up code reads its records this way.
    try {
        outcome.result = JSON.parse(text)
    } catch (error) {
        console.warn("Storage: ignoring the stored value of key '" + setting
                     + "', it is not valid JSON")
    }
    return outcome
}

// The outcome's result is 1 when the row is on disk. A value that JSON cannot represent
// (undefined, a function, a cycle) is not written: storing it would leave a row that reads
// back as missing while the caller was told it had been saved.
function setData(databaseName, logEnabled, key, value, dbID) {
    var setting = key.toString()
    var encoded = _encode(value)
    _log(logEnabled, ["Storage: setData for key:", key, ", value:", encoded,
                      ", optional dbID:", dbID])
    var outcome = _refused()
    if (encoded !== undefined) {
        outcome = _guarded(databaseName, logEnabled, function () {
            _write([_storeRow(setting, encoded)])
            return 1
        })
    }
    if (outcome.result !== 1)
        console.debug("ERROR: Storage: call of Storage.setData() was not successful for key "
                      + key)
    return outcome
}

function clearValue(databaseName, logEnabled, key) {
    var setting = key.toString()
    return _guarded(databaseName, logEnabled, function () {
        _write([_deleteRow(setting)])
    })
}

function clearAll(databaseName, logEnabled) {
    return _guarded(databaseName, logEnabled, function () {
        _write([{ sql: "DROP TABLE settings" }])
        _initialized = false
        initialize(databaseName, logEnabled)
    })
}

// Writes every key of the map `values` in one transaction, so that either all of them are
// stored or none is; a key whose value is undefined is removed. The outcome's result is 1
// once the transaction is on disk. A value JSON cannot represent (a function, a cycle), or
// `values` not being a plain map, writes nothing. `members` (optional) changes stored maps
// in place in the same transaction, without writing them whole: key to { set: member to
// value, remove: [members] }, members being texts of digits; a key whose stored value is no
// JSON object fails the transaction.
function setValues(databaseName, logEnabled, values, members) {
    var statements = _valuesStatements(logEnabled, values, members)
    if (statements === undefined)
        return _refused()
    return _guarded(databaseName, logEnabled, function () {
        _write(statements)
        return 1
    })
}

// The statements of setValues, or undefined where it refuses them (told on the console).
function _valuesStatements(logEnabled, values, members) {
    if (!isMap(values) || (members !== undefined && !isMap(members))) {
        console.debug("ERROR: Storage: setValues() takes a map of keys to values")
        return undefined
    }
    var statements = []
    for (var key in members) {
        var changed = _memberStatements(key, members[key])
        if (changed === undefined) {
            console.debug("ERROR: Storage: setValues() cannot change the members of key " + key)
            return undefined
        }
        statements = statements.concat(changed)
    }
    var keys = Object.keys(values)
    for (var i = 0; i < keys.length; ++i) {
        var value = values[keys[i]]
        var encoded = value === undefined ? undefined : _encode(value)
        if (value !== undefined && encoded === undefined) {
            console.debug("ERROR: Storage: setValues() cannot encode the value of key "
                          + keys[i])
            return undefined
        }
        _log(logEnabled, ["Storage: setData for key:", keys[i], ", value:", encoded])
        statements.push(encoded === undefined ? _deleteRow(keys[i])
                                              : _storeRow(keys[i], encoded))
    }
    return statements
}

// The tickets of this document's writes in the background whose outcomes were not taken yet.
var _backgroundTickets = []

// setValues' transaction, written in the background (StorageFiles.writeInBackground): the
// values are encoded now, and the outcome's result is the write's ticket once it is queued.
function setValuesInBackground(databaseName, logEnabled, values, members) {
    var statements = _valuesStatements(logEnabled, values, members)
    if (statements === undefined)
        return _refused()
    var keys = Object.keys(values).concat(Object.keys(members === undefined ? {} : members))
    var outcome = _guarded(databaseName, logEnabled, function () {
        return _files().writeInBackground(_databaseName, statements, keys)
    })
    if (outcome.result !== undefined)
        _backgroundTickets.push(outcome.result)
    return outcome
}

// Waits for this process's writes in the background of this document's database to end.
function waitForBackgroundWrites(databaseName) {
    _files().waitForBackgroundWrites(_nameOf(databaseName))
}

// The outcomes of this document's writes in the background that ended since the last call,
// in the order they were asked for: [{ ticket, failure }], failure as _guarded gives it. One
// still under way holds back those asked for after it, which it precedes.
var _endedTexts = ({})

function takeBackgroundOutcomes() {
    if (_backgroundTickets.length === 0)
        return []
    var ended = _files().takeBackgroundOutcomes(_backgroundTickets)
    for (var text in ended)
        _endedTexts[text] = ended[text]
    var outcomes = []
    while (_backgroundTickets.length > 0
           && _endedTexts.hasOwnProperty(String(_backgroundTickets[0]))) {
        var ticket = _backgroundTickets.shift()
        var detail = _endedTexts[String(ticket)]
        delete _endedTexts[String(ticket)]
        var failure = null
        if (detail !== "") {
            failure = { reason: _files().classify(_databaseName, detail), detail: detail }
            console.warn("Storage: " + _databaseName + ": " + detail)
        }
        outcomes.push({ ticket: ticket, failure: failure })
    }
    return outcomes
}
