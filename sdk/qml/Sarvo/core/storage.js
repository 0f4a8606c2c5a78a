// Per-instance state of one Storage object: every importing document gets its own copy.
.import QtQuick.LocalStorage as Sql

var _initialized = false
var _databaseName
var _database = null

function _log(enabled, parts) {
    if (enabled)
        console.debug(parts.join(" "))
}

function _openDatabase(databaseName) {
    if (_database)
        return _database
    if (_databaseName === undefined) {
        var identifier = (typeof system !== "undefined" && system)
                ? system.getConfigValue("identifier") : undefined
        _databaseName = String(identifier) + "-" + databaseName
    }
    // The handle is kept so that writes still work while the application is torn down.
    _database = Sql.LocalStorage.openDatabaseSync(_databaseName, "1.0", "StorageDatabase", 100000)
    return _database
}

function initialize(databaseName, logEnabled, dbID) {
    _log(logEnabled, ["Storage: initialize called for dbID", dbID])
    if (_initialized)
        return
    var db = _openDatabase(databaseName)
    db.transaction(function (tx) {
        tx.executeSql("CREATE TABLE IF NOT EXISTS settings(setting TEXT UNIQUE, value TEXT)")
    })
    _initialized = true
    _log(logEnabled, ["Storage: end of initialize for dbID", dbID])
}

// Returns the decoded value, or undefined when none is stored.
function getData(databaseName, logEnabled, key) {
    initialize(databaseName, logEnabled)
    var setting = key.toString()
    var text
    _database.transaction(function (tx) {
        var rs = tx.executeSql("SELECT value FROM settings WHERE setting=?;", [setting])
        if (rs.rows.length > 0)
            text = rs.rows.item(0).value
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
    initialize(databaseName, logEnabled, dbID)
    var setting = key.toString()
    var encoded = JSON.stringify(value)
    _log(logEnabled, ["Storage: setData for key:", key, ", value:", encoded,
                      ", optional dbID:", dbID])
    var affected = 0
    if (encoded !== undefined) {
        _database.transaction(function (tx) {
            var rs = tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);",
                                   [setting, encoded])
            affected = rs.rowsAffected
        })
    }
    if (affected > 0)
        return 1
    console.debug("ERROR: Storage: call of Storage.setData() was not successful for key " + key)
    return undefined
}

function clearValue(databaseName, logEnabled, key) {
    initialize(databaseName, logEnabled)
    var setting = key.toString()
    _database.transaction(function (tx) {
        tx.executeSql("DELETE FROM settings WHERE setting=?;", [setting])
    })
}

function clearAll(databaseName, logEnabled) {
    initialize(databaseName, logEnabled)
    _database.transaction(function (tx) {
        tx.executeSql("DROP TABLE settings")
    })
    _initialized = false
    initialize(databaseName, logEnabled)
}
