import QtQuick
import QtQuick.LocalStorage
import Qt.labs.settings

// Client of the Infinario event-analytics service. Events and customer updates become
// commands that are queued in a local database and posted in batches to the bulk endpoint.
// Sessions are kept by a ping every second: a session whose last ping is older than the
// timeout has ended.
Item {
    id: root

    property string target: _service.infinarioUrl
    property string token
    property bool automaticFlushing: true
    property string registered
    property string cookie
    property string sdk: "Sarvo"

    function track(type, properties, timestamp) {
        if (!_identified)
            identify()
        if (typeof properties === "number") {
            timestamp = properties
            properties = {}
        }
        if (properties === undefined || properties === null)
            properties = {}
        if (timestamp === undefined || timestamp === null)
            timestamp = Math.floor(Date.now() / 1000)
        _schedule({
            name: "crm/events",
            data: {
                customer_ids: { registered: registered, cookie: cookie },
                properties: properties,
                type: type,
                age: timestamp
            }
        })
        if (automaticFlushing)
            _delayedFlush()
    }

    function update(properties) {
        if (!_identified)
            identify()
        _schedule({
            name: "crm/customers",
            data: {
                ids: { registered: registered, cookie: cookie },
                properties: properties === undefined || properties === null ? {} : properties
            }
        })
        if (automaticFlushing)
            _delayedFlush()
    }

    function identify(customer, properties) {
        if (typeof customer === "string")
            customer = { registered: customer }
        else if (customer === undefined || customer === null)
            customer = {}
        var swapIds = function() {
            if (customer.registered !== undefined)
                registered = customer.registered
            var stored = _readPreferences().cookie
            if (!stored) {
                stored = _generateCookie()
                _writePreference("cookie", stored)
            }
            cookie = stored
        }
        if (!_identified) {
            swapIds()
            _identified = true
        } else {
            _sessionPing(true, swapIds)
        }
        update(properties)
    }

    function flush() {
        _flushAttempt(1)
    }

    function disableAutomaticFlushing() {
        automaticFlushing = false
        _automaticFlusher.stop()
    }

    function enableAutomaticFlushing() {
        automaticFlushing = true
        _automaticFlusher.restart()
    }

    function _clear() {
        _database().transaction(function(tx) {
            tx.executeSql("DELETE FROM commands")
            tx.executeSql("DELETE FROM preferences")
        })
    }

    readonly property int _queueMaxRetries: 20
    readonly property int _batchLimit: 50
    readonly property string _bulkUrl: "/bulk"
    readonly property int _maxBatchAttempts: 20
    readonly property int _sessionPingInterval: 1000
    readonly property int _sessionTimeout: 20000
    readonly property int _delayedFlushInterval: 10000
    readonly property int _automaticFlushInterval: 3600000
    readonly property int _flushCounter: 50

    property bool _identified: false
    property int _counter: _flushCounter
    // Batches posted and not yet answered: their rows stay queued until the answer settles
    // them, but a flush that overlaps must not send them a second time. A batch that has had
    // no answer for _batchTimeout is given up, so that its rows are sent again.
    property var _batchesInFlight: []
    readonly property int _batchTimeout: 60000

    function _database() {
        var db = LocalStorage.openDatabaseSync("InfinarioDB", "1.0",
                                               "Infinario events temporary store", 1000000)
        db.transaction(function(tx) {
            tx.executeSql("CREATE TABLE IF NOT EXISTS commands(id INTEGER PRIMARY KEY "
                          + "AUTOINCREMENT, command TEXT NOT NULL, retries INTEGER NOT NULL "
                          + "DEFAULT 0)")
            tx.executeSql("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, "
                          + "value TEXT NOT NULL)")
        })
        return db
    }

    // The project token is not written to the queue; it is added when a batch is sent.
    function _schedule(command) {
        _database().transaction(function(tx) {
            tx.executeSql("INSERT INTO commands(command) VALUES(?)", [JSON.stringify(command)])
        })
    }

    function _inFlightIds() {
        var ids = []
        _batchesInFlight.forEach(function(batch) { ids = ids.concat(batch.ids) })
        return ids
    }

    // The condition and arguments that leave out the rows of batches in flight.
    function _notInFlight() {
        var ids = _inFlightIds()
        if (ids.length === 0)
            return { where: "", args: [] }
        var marks = ids.map(function() { return "?" }).join(",")
        return { where: " WHERE id NOT IN (" + marks + ")", args: ids }
    }

    function _pop(limit) {
        var popped = []
        var filter = _notInFlight()
        _database().readTransaction(function(tx) {
            var rows = tx.executeSql("SELECT id, command FROM commands" + filter.where
                                     + " ORDER BY id ASC LIMIT ?",
                                     filter.args.concat([limit === undefined ? _batchLimit
                                                                             : limit])).rows
            for (var i = 0; i < rows.length; ++i)
                popped.push({ id: rows.item(i).id, command: JSON.parse(rows.item(i).command) })
        })
        return popped
    }

    // Whether no queued command waits to be sent (rows in flight are not waiting).
    function _isEmpty() {
        var empty = true
        var filter = _notInFlight()
        _database().readTransaction(function(tx) {
            empty = tx.executeSql("SELECT COUNT(*) AS n FROM commands" + filter.where,
                                  filter.args).rows.item(0).n === 0
        })
        return empty
    }

    function _giveUpLostBatches() {
        var now = Date.now()
        var lost = _batchesInFlight.filter(function(batch) {
            return now - batch.sentAt >= _batchTimeout
        })
        if (lost.length === 0)
            return
        _batchesInFlight = _batchesInFlight.filter(function(batch) {
            return lost.indexOf(batch) < 0
        })
        lost.forEach(function(batch) {
            batch.abandoned = true
            batch.request.abort()
        })
    }

    function _landed(batch) {
        _batchesInFlight = _batchesInFlight.filter(function(other) { return other !== batch })
    }

    function _clearAfterAnswer(successfulIds, failedIds) {
        _database().transaction(function(tx) {
            successfulIds.forEach(function(id) {
                tx.executeSql("DELETE FROM commands WHERE id = ?", [id])
            })
            failedIds.forEach(function(id) {
                tx.executeSql("UPDATE commands SET retries = retries + 1 WHERE id = ?", [id])
            })
            tx.executeSql("DELETE FROM commands WHERE retries > ?", [_queueMaxRetries])
        })
    }

    function _readPreferences() {
        var preferences = {}
        _database().readTransaction(function(tx) {
            var rows = tx.executeSql("SELECT key, value FROM preferences").rows
            for (var i = 0; i < rows.length; ++i)
                preferences[rows.item(i).key] = rows.item(i).value
        })
        return preferences
    }

    function _writePreference(key, value) {
        _database().transaction(function(tx) {
            tx.executeSql("INSERT OR REPLACE INTO preferences(key, value) VALUES(?, ?)",
                          [key, String(value)])
        })
    }

    function _generateCookie() {
        var digits = function() {
            return (Math.random().toString(16).substring(2) + "00000000").substring(0, 8)
        }
        var first = digits(), second = digits(), third = digits(), fourth = digits()
        return first + "-" + second.substring(0, 4) + "-" + second.substring(4, 8) + "-"
                + third.substring(0, 4) + "-" + third.substring(4, 8) + fourth
    }

    // The command as the service receives it: the token added, the event time as an age.
    function _wireCommand(command, nowSeconds) {
        var data = command.data
        if (command.name === "crm/events") {
            return {
                name: command.name,
                data: {
                    customer_ids: data.customer_ids,
                    project_id: token,
                    properties: data.properties,
                    type: data.type,
                    age: data.age ? nowSeconds - data.age : data.age
                }
            }
        }
        return {
            name: command.name,
            data: { ids: data.ids, project_id: token, properties: data.properties }
        }
    }

    function _sendBatch(done) {
        _giveUpLostBatches()
        var rows = _pop(_batchLimit)
        if (rows.length === 0) {
            done(false)
            return
        }
        var nowSeconds = Math.floor(Date.now() / 1000)
        var commands = rows.map(function(row) { return _wireCommand(row.command, nowSeconds) })
        var request = new XMLHttpRequest()
        var batch = { ids: rows.map(function(row) { return row.id }), sentAt: Date.now(),
                      request: request, abandoned: false }
        request.onreadystatechange = function() {
            if (request.readyState !== XMLHttpRequest.DONE || batch.abandoned)
                return
            _landed(batch)
            var answer
            try {
                answer = JSON.parse(request.responseText)
            } catch (error) {
                return
            }
            var failed = rows.map(function() { return true })
            var successful = []
            var results = answer !== null && typeof answer === "object" ? answer.results : undefined
            if (Array.isArray(results)) {
                for (var i = 0; i < results.length && i < rows.length; ++i) {
                    var status = results[i] && results[i].status !== undefined
                            ? String(results[i].status).toLowerCase() : ""
                    if (status === "ok") {
                        successful.push(rows[i].id)
                        failed[i] = false
                    } else if (status === "retry") {
                        failed[i] = false
                    }
                }
            }
            var failedIds = rows.filter(function(row, index) { return failed[index] })
                                .map(function(row) { return row.id })
            _clearAfterAnswer(successful, failedIds)
            console.debug("Infinario: sent commands; " + successful.length + " successful, "
                          + failedIds.length + " failed out of " + rows.length)
            done(successful.length + failedIds.length > 0)
        }
        _batchesInFlight = _batchesInFlight.concat([batch])
        request.open("POST", target + _bulkUrl)
        request.setRequestHeader("Content-Type", "application/json")
        request.setRequestHeader("Accept", "application/json")
        request.send(JSON.stringify({ commands: commands }))
    }

    function _flushAttempt(attempt) {
        _sendBatch(function(settled) {
            if (!settled && attempt < _maxBatchAttempts && !_isEmpty())
                _flushAttempt(attempt + 1)
        })
    }

    function _delayedFlush() {
        if (_counter > 0) {
            _counter -= 1
            _delayedFlusher.restart()
        } else {
            _counter = _flushCounter
            _delayedFlusher.stop()
            flush()
        }
    }

    function _sessionProperties() {
        return { sdk: sdk, platform: Qt.platform.os }
    }

    // With a session-end step, the current session is closed under the old ids, the step
    // runs, and the new session opens under the new ones. Without a stored session the step
    // still runs, so that a repeated identification always swaps the ids.
    function _sessionPing(forceRestart, sessionEndStep) {
        var preferences = _readPreferences()
        var now = Date.now()
        var start = preferences.sessionStart !== undefined ? Number(preferences.sessionStart)
                                                           : undefined
        var end = Number(preferences.sessionEnd)
        if (start === undefined) {
            if (sessionEndStep)
                sessionEndStep()
            start = now
            end = now
            track("session_start", _sessionProperties())
        } else if (end + _sessionTimeout < now || forceRestart) {
            var properties = _sessionProperties()
            properties.duration = Math.round((end - start) / 1000)
            track("session_end", properties)
            if (sessionEndStep)
                sessionEndStep()
            start = now
            end = now
            track("session_start", _sessionProperties())
        } else {
            end = now
        }
        _writePreference("sessionStart", start)
        _writePreference("sessionEnd", end)
    }

    Settings {
        id: _service
        category: "Services"
        property string infinarioUrl: "https://api.infinario.com"
    }

    Timer {
        id: _delayedFlusher
        interval: root._delayedFlushInterval
        repeat: false
        onTriggered: root.flush()
    }

    Timer {
        id: _automaticFlusher
        interval: root._automaticFlushInterval
        repeat: true
        running: root.automaticFlushing
        onTriggered: root.flush()
    }

    Timer {
        id: _sessionPinger
        interval: root._sessionPingInterval
        repeat: true
        running: true
        onTriggered: root._sessionPing(false)
    }
}
