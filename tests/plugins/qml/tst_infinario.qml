import QtQuick
import QtQuick.LocalStorage
import QtTest
import SarvoPlugins.infinario 1.0
import PluginTests 1.0

// The event-analytics document: its queue, batches, answers and sessions, against a server on
// 127.0.0.1.
TestCase {
    id: testCase
    name: "Infinario"

    LoopbackServer { id: server }

    Component {
        id: infinarioComponent
        Infinario { token: "project-token" }
    }

    property var item: null

    function okAnswer(count) {
        var results = []
        for (var i = 0; i < count; ++i)
            results.push({ status: "ok" })
        return JSON.stringify({ results: results })
    }

    // A fresh item on an empty database with a running session, so that the pings add nothing.
    function init() {
        server.clear()
        server.hanging = false
        server.setDefaultAnswer(200, okAnswer(50))
        item = createTemporaryObject(infinarioComponent, testCase, { target: server.baseUrl })
        verify(item)
        item._clear()
        item.disableAutomaticFlushing()
        startSession(Date.now(), Date.now())
    }

    function startSession(start, end) {
        item._writePreference("sessionStart", start)
        item._writePreference("sessionEnd", end)
    }

    function rows() {
        var result = []
        var db = LocalStorage.openDatabaseSync("InfinarioDB", "1.0",
                                               "Infinario events temporary store", 1000000)
        db.readTransaction(function(tx) {
            var found = tx.executeSql("SELECT id, command, retries FROM commands ORDER BY id").rows
            for (var i = 0; i < found.length; ++i) {
                result.push({ id: found.item(i).id, text: found.item(i).command,
                              command: JSON.parse(found.item(i).command),
                              retries: found.item(i).retries })
            }
        })
        return result
    }

    function posted(index) {
        tryVerify(function() { return server.count > index }, 10000)
        var request = server.request(index)
        compare(request.method, "POST")
        compare(request.path, "/bulk")
        verify(request.headers["content-type"].indexOf("application/json") === 0)
        compare(request.headers["accept"], "application/json")
        return JSON.parse(request.body).commands
    }

    function test_firstTrackIdentifiesAndSends() {
        item.track("purchase", { price: 3 })
        var queued = rows()
        compare(queued.length, 2)
        compare(queued[0].command.name, "crm/customers")
        compare(queued[1].command.name, "crm/events")
        verify(queued[1].text.indexOf("project-token") < 0, "the token is not stored")

        item.flush()
        var commands = posted(0)
        compare(commands.length, 2)
        compare(commands[0], { name: "crm/customers",
                               data: { ids: { registered: "", cookie: item.cookie },
                                       project_id: "project-token", properties: {} } })
        compare(commands[1].name, "crm/events")
        compare(Object.keys(commands[1].data),
                ["customer_ids", "project_id", "properties", "type", "age"])
        compare(commands[1].data.project_id, "project-token")
        compare(commands[1].data.properties, { price: 3 })
        compare(commands[1].data.type, "purchase")
        verify(commands[1].data.age >= 0 && commands[1].data.age <= 5)
        tryCompare(item, "_identified", true)
        tryVerify(function() { return rows().length === 0 }, 10000)
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(item.cookie))
    }

    function test_timestampArgument() {
        item.track("numbered", 1000)
        var stored = rows()[1].command.data
        compare(stored.properties, {})
        compare(stored.age, 1000)

        var past = Math.floor(Date.now() / 1000) - 30
        item.track("past", {}, past)
        compare(rows()[2].command.data.age, past)
        item.flush()
        var commands = posted(0)
        verify(Math.abs(commands[2].data.age - 30) <= 1, "age " + commands[2].data.age)
    }

    function test_answers_data() {
        return [
            { tag: "two results for three", answer: '{"results":[{"status":"ok"},{"status":"retry"}]}',
              left: 2, retries: [0, 1] },
            { tag: "capital letters", answer: '{"results":[{"status":"OK"},{"status":"RETRY"},{"status":"Retry"}]}',
              left: 2, retries: [0, 0] },
            { tag: "failure texts", answer: '{"results":[{"status":"error"},{},{"status":"ok"}]}',
              left: 2, retries: [1, 1] },
            { tag: "no results", answer: '{"accepted":true}', left: 3, retries: [1, 1, 1] },
            { tag: "not json", answer: "<html>busy</html>", left: 3, retries: [0, 0, 0] },
            { tag: "empty", answer: "", left: 3, retries: [0, 0, 0] }
        ]
    }

    function test_answers(row) {
        item.identify("someone")
        item.track("a")
        item.track("b")
        compare(rows().length, 3)
        server.queueAnswer(200, row.answer)
        server.setDefaultAnswer(200, okAnswer(0))
        item.flush()
        posted(0)
        tryVerify(function() {
            return rows().length === row.left
                    && JSON.stringify(rows().map(function(r) { return r.retries }))
                       === JSON.stringify(row.retries)
        }, 10000)
        wait(100)
        compare(rows().map(function(r) { return r.retries }), row.retries)
    }

    function test_commandDroppedAfterTwentyOneFailures() {
        item.identify("someone")
        var db = LocalStorage.openDatabaseSync("InfinarioDB", "1.0",
                                               "Infinario events temporary store", 1000000)
        db.transaction(function(tx) { tx.executeSql("UPDATE commands SET retries = 20") })
        server.setDefaultAnswer(200, '{"results":[{"status":"failed"}]}')
        item.flush()
        posted(0)
        tryVerify(function() { return rows().length === 0 }, 10000)
    }

    function test_retryAnswersFlushAgain() {
        item.identify("someone")
        server.setDefaultAnswer(200, '{"results":[{"status":"retry"}]}')
        item.flush()
        tryCompare(server, "count", 20, 20000)
        wait(200)
        compare(server.count, 20)
        compare(rows().length, 1)
        compare(rows()[0].retries, 0)
    }

    function test_batchesOfFifty() {
        item.identify("someone")
        for (var i = 0; i < 59; ++i)
            item.track("e" + i)
        item.flush()
        compare(posted(0).length, 50)
        tryVerify(function() { return rows().length === 10 }, 10000)
        wait(100)
        compare(server.count, 1, "a settled batch ends the flush")
    }

    function test_unansweredBatchKeepsRows() {
        item.identify("someone")
        server.hanging = true
        item.flush()
        posted(0)
        compare(rows().length, 1)
        compare(rows()[0].retries, 0)
    }

    function test_overlappingFlushesSendEachRowOnce() {
        item.identify("someone")
        item.track("a")
        server.hanging = true
        item.flush()
        compare(posted(0).length, 2)
        item.track("b")
        item.flush()
        var second = posted(1)
        compare(second.length, 1, "rows of the unanswered batch are not sent again")
        compare(second[0].data.type, "b")
        compare(rows().length, 3)
    }

    function test_answeredBatchReleasesItsRows() {
        item.identify("someone")
        server.queueAnswer(200, '{"results":[{"status":"retry"}]}')
        server.setDefaultAnswer(200, okAnswer(1))
        item.flush()
        posted(0)
        tryVerify(function() { return rows().length === 0 }, 10000)
        compare(posted(1).length, 1, "a row answered with retry goes out with the next batch")
        compare(item._batchesInFlight.length, 0)
    }

    function test_lostBatchIsSentAgain() {
        item.identify("someone")
        server.hanging = true
        item.flush()
        posted(0)
        compare(item._batchesInFlight.length, 1)
        // A batch unanswered for longer than the time-out is given up at the next flush.
        item._batchesInFlight[0].sentAt -= item._batchTimeout
        item.flush()
        compare(posted(1).length, 1)
        compare(item._batchesInFlight.length, 1)
    }

    function test_delayedFlushCounter() {
        item.identify("someone")
        item.enableAutomaticFlushing()
        item._counter = item._flushCounter
        for (var i = 0; i < 50; ++i)
            item.track("quiet" + i)
        wait(200)
        compare(server.count, 0, "the first 50 commands wait for the quiet time")
        item.track("loud")
        compare(posted(0).length, 50)
    }

    function test_sessionEndsAfterTimeout() {
        var now = Date.now()
        startSession(now - 60000, now - 30000)
        tryVerify(function() {
            return rows().some(function(r) { return r.command.data.type === "session_start" })
        }, 10000)
        var events = rows().filter(function(r) { return r.command.name === "crm/events" })
        compare(events[0].command.data.type, "session_end")
        compare(events[0].command.data.properties,
                { sdk: "Sarvo", platform: Qt.platform.os, duration: 30 })
        compare(events[1].command.data.properties, { sdk: "Sarvo", platform: Qt.platform.os })
        var preferences = item._readPreferences()
        verify(Number(preferences.sessionStart) >= now)
    }

    function test_sessionContinuesWithinTimeout() {
        var now = Date.now()
        startSession(now - 60000, now - 5000)
        tryVerify(function() { return Number(item._readPreferences().sessionEnd) >= now }, 10000)
        compare(rows().length, 0)
        compare(Number(item._readPreferences().sessionStart), now - 60000)
    }

    function test_reidentificationRestartsTheSession() {
        item.identify("old")
        item.identify("new", { plan: "pro" })
        var commands = rows().map(function(r) { return r.command })
        compare(commands.length, 4)
        compare(commands[1].data.type, "session_end")
        compare(commands[1].data.customer_ids.registered, "old")
        compare(commands[2].data.type, "session_start")
        compare(commands[2].data.customer_ids.registered, "new")
        compare(commands[3].name, "crm/customers")
        compare(commands[3].data.ids.registered, "new")
        compare(commands[3].data.properties, { plan: "pro" })
    }

    function test_cookieSurvivesARestart() {
        item.identify()
        var cookie = item.cookie
        var restarted = createTemporaryObject(infinarioComponent, testCase,
                                              { target: server.baseUrl, cookie: "set-by-hand" })
        restarted.disableAutomaticFlushing()
        restarted.update({ a: 1 })
        compare(restarted.cookie, cookie)
    }

    function test_clearStartsANewSession() {
        item.identify("someone")
        item._clear()
        compare(rows().length, 0)
        compare(item._readPreferences(), {})
        tryVerify(function() {
            return rows().some(function(r) { return r.command.data.type === "session_start" })
        }, 10000)
    }
}
