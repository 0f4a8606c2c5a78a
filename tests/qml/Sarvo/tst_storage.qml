import QtQuick
import QtQuick.LocalStorage
import QtTest
import Sarvo 4.0
import SarvoInternal 4.0 as Internal
import SarvoStoreTest 1.0

// Storage: JSON values in SQLite through Qt's local storage, failures reported through
// storageError with fixed objects.
TestCase {
    id: testCase
    name: "Storage"

    property int _created: 0

    Component {
        id: storageComponent
        Storage {}
    }

    SignalSpy {
        id: errorSpy
        signalName: "storageError"
    }

    StoreCommits { id: commits }

    function createStorage(properties) {
        var storage = createTemporaryObject(storageComponent, testCase, properties || {})
        errorSpy.target = storage
        errorSpy.clear()
        return storage
    }

    // Write transactions committed to the store's database, as its file shows them.
    function committed(storage) {
        return commits.count("net.sarvo.qmltests-" + storage.databaseName)
    }

    // A database of its own for every test.
    function freshStorage() {
        ++_created
        return createStorage({ databaseName: "fresh" + _created })
    }

    function test_missingKey() {
        var storage = freshStorage()
        var called = false
        compare(storage.getValue("missing"), undefined)
        compare(storage.getValue("missing", function () { called = true }), undefined)
        verify(!called)
        compare(errorSpy.count, 2)
        compare(errorSpy.signalArguments[0][0],
                { code: 10, message: "getValue for key 'missing' failed", requestType: "getValue" })
    }

    function test_roundTrip_data() {
        return [
            { tag: "zero", value: 0 },
            { tag: "empty text", value: "" },
            { tag: "null", value: null },
            { tag: "false", value: false },
            { tag: "true", value: true },
            { tag: "negative real", value: -2.5 },
            { tag: "text", value: "Grüße, 'quoted' \"text\"; DROP TABLE settings" },
            { tag: "array", value: [1, "two", null, { three: 3 }] },
            { tag: "object", value: { a: { b: [1, 2] }, c: "" } },
        ]
    }

    function test_roundTrip(data) {
        var storage = freshStorage()
        compare(storage.setValue("key", data.value), 1)
        compare(storage.getValue("key"), data.value)
        var received
        compare(storage.getValue("key", function (value) { received = value }), undefined)
        compare(received, data.value)
        compare(errorSpy.count, 0)
    }

    function test_dateReadsBackAsIsoText() {
        var storage = freshStorage()
        var date = new Date(Date.UTC(2024, 1, 29, 13, 45, 30, 250))
        compare(storage.setValue("date", date), 1)
        var value = storage.getValue("date")
        compare(typeof value, "string")
        compare(value, "2024-02-29T13:45:30.250Z")
    }

    function test_keysAreText() {
        var storage = freshStorage()
        storage.setValue(5, "x")
        compare(storage.getValue("5"), "x")
        storage.setValue("5", "y")
        compare(storage.getValue(5), "y")
        storage.setValue(123, 1)
        compare(storage.getValue("123"), 1)
    }

    function test_replaceAndClearValue() {
        var storage = freshStorage()
        storage.setValue("k", 1)
        storage.setValue("k", 2)
        compare(storage.getValue("k"), 2)
        compare(storage.clearValue("k"), undefined)
        compare(storage.getValue("k"), undefined)
        storage.clearValue("never written")
        compare(errorSpy.count, 1)
    }

    // undefined cannot be encoded as JSON: nothing is written and the write is reported as
    // failed, rather than told as saved and read back as missing.
    function test_undefinedIsNotStored() {
        var storage = freshStorage()
        compare(storage.setValue("u", undefined), undefined)
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0],
                { code: 11, message: "setValue for key 'u' and value 'undefined' failed",
                  requestType: "setValue" })
        compare(storage.getValue("u"), undefined)
        compare(errorSpy.signalArguments[1][0].code, 10)

        storage.setValue("kept", "before")
        compare(storage.setValue("kept", undefined), undefined)
        compare(storage.getValue("kept"), "before")
    }

    function test_clearAll() {
        var storage = freshStorage()
        storage.setValue("a", 1)
        storage.setValue("b", 2)
        storage.clearAll()
        compare(storage.getValue("a"), undefined)
        compare(storage.getValue("b"), undefined)
        compare(storage.setValue("c", 3), 1)
        compare(storage.getValue("c"), 3)
    }

    // Several keys in one transaction: written together, a key given undefined removed.
    function test_setValuesWritesInOneTransaction() {
        var storage = freshStorage()
        storage.setValue("gone", "before")
        var transactions = committed(storage)
        compare(storage.setValues({ a: 1, b: { list: [2] }, gone: undefined }), 1)
        compare(committed(storage), transactions + 1)
        compare(storage.getValue("a"), 1)
        compare(storage.getValue("b"), { list: [2] })
        compare(storage.getValue("gone"), undefined)
        compare(errorSpy.count, 1, "only the read of the removed key")
    }

    // Members of a stored map change in place, in the same transaction as the values: the
    // map reads back with them set and removed, text in any script included. A key that holds
    // no map fails the whole call; members that are no digits are refused.
    function test_setValuesChangesMembersInPlace() {
        var storage = freshStorage()
        storage.setValue("map", { "1": { c: "one" }, "2": { c: "two" }, "30": [3] })
        var transactions = committed(storage)
        compare(storage.setValues({ other: 5 }, {
            map: { set: { "2": { c: "zwei – ü ✓ \"q\"" }, "4": { c: "vier" } },
                   remove: ["1", "99"] } }), 1)
        compare(committed(storage), transactions + 1)
        compare(storage.getValue("map"), { "2": { c: "zwei – ü ✓ \"q\"" }, "30": [3],
                                           "4": { c: "vier" } })
        compare(storage.getValue("other"), 5)
        var many = { set: {}, remove: [] }
        for (var i = 100; i < 600; ++i)
            many.set[String(i)] = i
        compare(storage.setValues({}, { map: many }), 1)
        compare(Object.keys(storage.getValue("map")).length, 503)

        storage.setValue("text", "no map")
        errorSpy.clear()
        compare(storage.setValues({ other: 6 }, { text: { set: { "1": 1 } } }), undefined)
        compare(errorSpy.count, 1)
        compare(storage.setValues({ other: 6 }, { missing: { set: { "1": 1 } } }), undefined)
        compare(storage.getValue("other"), 5)
        compare(storage.getValue("text"), "no map")
        transactions = committed(storage)
        compare(storage.setValues({ other: 7 }, { map: { set: { "a\"b": 1 } } }), undefined)
        compare(storage.setValues({ other: 7 }, { map: { remove: ["$.x"] } }), undefined)
        compare(committed(storage), transactions)
        compare(storage.getValue("other"), 5)
    }

    // A row the database refuses in the middle of the write rolls back the rows written
    // before it in the same call: a crash or failure never leaves half of them.
    function test_setValuesIsAllOrNothing() {
        var storage = createStorage({ databaseName: "allornothing" })
        storage.setValue("a", "old a")
        storage.setValue("c", "old c")
        var db = LocalStorage.openDatabaseSync("net.sarvo.qmltests-allornothing", "1.0",
                                               "StorageDatabase", 100000)
        db.transaction(function (tx) {
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse BEFORE INSERT ON settings "
                          + "WHEN NEW.setting = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END")
        })
        var transactions = committed(storage)
        compare(storage.setValues({ a: "new a", b: "new b", c: undefined }), undefined)
        compare(committed(storage), transactions)
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0].requestType, "setValues")
        compare(storage.getValue("a"), "old a")
        compare(storage.getValue("c"), "old c")
        // Nothing JSON cannot represent is half written either.
        compare(storage.setValues({ a: "newer a", f: function () {} }), undefined)
        compare(storage.getValue("a"), "old a")
        db.transaction(function (tx) { tx.executeSql("DROP TRIGGER refuse") })
    }

    function database(name) {
        return LocalStorage.openDatabaseSync("net.sarvo.qmltests-" + name, "1.0",
                                             "StorageDatabase", 100000)
    }

    // What is not a map of values, or holds a value JSON cannot encode, is refused whole:
    // nothing is written, nothing throws, and the refusal names no fault of the store.
    function test_refusedWritesWriteNothing_data() {
        var cycle = { name: "cycle" }
        cycle.self = cycle
        var bare = Object.create(null)
        bare.self = bare
        return [
            { tag: "setValues(null)", call: function (s) { return s.setValues(null) } },
            { tag: "setValues(undefined)", call: function (s) { return s.setValues(undefined) } },
            { tag: "setValues(text)", call: function (s) { return s.setValues("ab") } },
            { tag: "setValues(array)", call: function (s) { return s.setValues(["x", "y"]) } },
            { tag: "setValues(number)", call: function (s) { return s.setValues(5) } },
            { tag: "setValues(date)", call: function (s) { return s.setValues(new Date(0)) } },
            { tag: "setValues(storage)", call: function (s) { return s.setValues(s) } },
            { tag: "cyclic value", call: function (s) { return s.setValue("k", cycle) } },
            { tag: "cyclic value without prototype",
              call: function (s) { return s.setValue("k", bare) } },
            { tag: "cyclic value among values",
              call: function (s) { return s.setValues({ k: "x", c: cycle }) } },
            { tag: "function among values",
              call: function (s) { return s.setValues({ k: "x", f: function () {} }) } },
        ]
    }

    function test_refusedWritesWriteNothing(data) {
        var storage = freshStorage()
        storage.setValue("k", "before")
        var before = committed(storage)
        errorSpy.clear()
        var result = "not returned"
        try {
            result = data.call(storage)
        } catch (error) {
            fail("threw " + error)
        }
        compare(result, undefined)
        compare(errorSpy.count, 1)
        var error = errorSpy.signalArguments[0][0]
        compare(error.code, 11)
        verify(error.requestType === "setValue" || error.requestType === "setValues")
        verify(!error.hasOwnProperty("reason"))
        compare(storage.writeFailure, "")
        compare(committed(storage), before)
        compare(storage.getValue("k"), "before")
        compare(storage.getValue("0"), undefined)
    }

    // Each call reports its own outcome: a refusal after a failed write does not repeat that
    // failure, and a write on disk clears it.
    function test_eachCallReportsItsOwnOutcome() {
        var storage = createStorage({ databaseName: "outcomes" })
        var db = database("outcomes")
        storage.setValue("a", 1)
        db.transaction(function (tx) {
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse BEFORE INSERT ON settings "
                          + "WHEN NEW.setting = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END")
        })
        var refusals = [function () { return storage.setValues({ f: function () {} }) },
                        function () { return storage.setValues(null) },
                        function () { return storage.setValue("u", undefined) }]
        for (var i = 0; i < refusals.length; ++i) {
            errorSpy.clear()
            compare(storage.setValues({ a: 2, b: 2 }), undefined)
            compare(storage.writeFailure, "failed")
            compare(errorSpy.signalArguments[0][0].reason, "failed")
            compare(refusals[i](), undefined, "refusal " + i)
            compare(storage.writeFailure, "", "refusal " + i)
            compare(errorSpy.count, 2)
            verify(!errorSpy.signalArguments[1][0].hasOwnProperty("reason"), "refusal " + i)
        }
        db.transaction(function (tx) { tx.executeSql("DROP TRIGGER refuse") })
        compare(storage.setValues({ a: 3, b: 3 }), 1)
        compare(storage.writeFailure, "")
        compare(storage.getValue("a"), 3)
    }

    // A full disk: SQLite ends the transaction itself, and its reason is what the caller
    // hears, not the complaint of a rollback that finds nothing left to roll back.
    function test_fullDiskKeepsItsReason() {
        var storage = createStorage({ databaseName: "full" })
        compare(storage.setValue("a", "old a"), 1)
        var db = database("full")
        var pages
        db.transaction(function (tx) {
            pages = tx.executeSql("PRAGMA page_count").rows.item(0).page_count
            tx.executeSql("PRAGMA max_page_count = " + pages)
        })
        var big = new Array(20000).join("full ")
        var writes = [function () { return storage.setValues({ a: "new a", big: big }) },
                      function () { return storage.setValue("big", big) }]
        for (var i = 0; i < writes.length; ++i) {
            errorSpy.clear()
            compare(writes[i](), undefined, "write " + i)
            compare(storage.writeFailure, "full", "write " + i)
            compare(errorSpy.count, 1)
            compare(errorSpy.signalArguments[0][0].reason, "full")
            compare(storage.getValue("a"), "old a")
        }
        db.transaction(function (tx) { tx.executeSql("PRAGMA max_page_count = 1073741823") })
        compare(storage.setValues({ a: "new a", big: big }), 1)
        compare(storage.writeFailure, "")
        compare(storage.getValue("big"), big)
    }

    // Each write is one transaction on disk, whatever its text; reads write nothing.
    function test_eachWriteCommitsOnce() {
        var storage = freshStorage()
        storage.setValue("first", 1)
        var before = committed(storage)
        verify(before > 0)
        storage.getValue("first")
        storage.getValue("nothing")
        compare(committed(storage), before)
        storage.setValue("k", "Grüße €")
        compare(committed(storage), before + 1)
        storage.setValues({ k: "x", l: [1] })
        compare(committed(storage), before + 2)
        storage.clearValue("l")
        compare(committed(storage), before + 3)
        compare(storage.getValue("k"), "x")
    }

    SignalSpy {
        id: endedSpy
        signalName: "backgroundWriteEnded"
    }

    // A write in the background ends once, on disk or with nothing of it there, and keeps its
    // place among the store's writes: a read after it sees it, a write asked after it wins,
    // and another store object of the same name waits for it too.
    function test_writeInBackground() {
        var storage = freshStorage()
        var other = createStorage({ databaseName: storage.databaseName })
        errorSpy.target = storage
        endedSpy.target = storage
        endedSpy.clear()
        storage.setValue("map", { "1": "one", "2": "two" })
        var before = committed(storage)
        var first = storage.setValuesInBackground({ a: "background", b: "Grüße ✓" },
                                                  { map: { set: { "3": "drei" },
                                                           remove: ["1"] } })
        verify(first > 0)
        compare(storage.setValue("a", "asked after"), 1)
        compare(other.getValue("b"), "Grüße ✓")
        compare(storage.getValue("a"), "asked after")
        compare(storage.getValue("map"), { "2": "two", "3": "drei" })
        compare(committed(storage), before + 2)
        tryCompare(endedSpy, "count", 1)
        compare(endedSpy.signalArguments[0][0], first)
        compare(endedSpy.signalArguments[0][1], "")

        // A write the database refuses ends as a failure, with nothing of it on disk.
        var db = database(storage.databaseName)
        db.transaction(function (tx) {
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse BEFORE INSERT ON settings "
                          + "WHEN NEW.setting = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END")
        })
        endedSpy.clear()
        errorSpy.clear()
        var second = storage.setValuesInBackground({ a: "refused", b: "refused" })
        verify(second > first)
        storage.waitForBackgroundWrites()
        compare(endedSpy.count, 1, "told as the wait ends")
        compare(endedSpy.signalArguments[0][0], second)
        compare(endedSpy.signalArguments[0][1], "failed")
        compare(storage.writeFailure, "failed")
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0].requestType, "setValuesInBackground")
        compare(storage.getValue("a"), "asked after")
        compare(storage.getValue("b"), "Grüße ✓")
        db.transaction(function (tx) { tx.executeSql("DROP TRIGGER refuse") })
        wait(0)
        compare(endedSpy.count, 1, "each is told once")

        // Refused before the store is reached, as setValues refuses.
        errorSpy.clear()
        compare(storage.setValuesInBackground({ f: function () {} }), undefined)
        compare(storage.setValuesInBackground(null), undefined)
        compare(errorSpy.count, 2)
        compare(storage.writeFailure, "")
        storage.waitForBackgroundWrites()
        compare(endedSpy.count, 1)
    }

    // A write in the background held before it begins (StoreCommits.holdWriter) lets go as
    // soon as a call begins to wait for it: calls that must wait for it count one wait and
    // see it on disk when they return, calls that must not count none and find it held.
    property string _heldName: ""
    property int _awaited: 0

    Connections {
        target: Internal.StorageFiles
        function onBackgroundWriteAwaited(databaseName) {
            if (databaseName !== testCase._heldName)
                return
            ++testCase._awaited
            commits.releaseWriter()
        }
    }

    function holdWriter(storage) {
        _heldName = "net.sarvo.qmltests-" + storage.databaseName
        _awaited = 0
        commits.holdWriter(_heldName)
    }

    function cleanup() {
        commits.releaseWriter()
        _heldName = ""
    }

    // A read right after a write in the background, with nothing between, sees what was asked
    // to be written, through the store object that asked or another one of the same name.
    function test_readSeesWriteInBackground_data() {
        return [
            { tag: "value", values: { a: "new" }, key: "a", expected: "new" },
            { tag: "removal", values: { a: undefined }, key: "a", expected: undefined },
            { tag: "member change", values: {},
              members: { map: { set: { "2": "zwei" }, remove: ["1"] } }, key: "map",
              expected: { "2": "zwei" } },
            { tag: "another object of the name", values: { a: "new" }, key: "a",
              expected: "new", other: true },
        ]
    }

    function test_readSeesWriteInBackground(data) {
        var storage = freshStorage()
        storage.setValue("a", "old")
        storage.setValue("map", { "1": "one" })
        var reader = data.other ? createStorage({ databaseName: storage.databaseName })
                                : storage
        var before = committed(storage)
        holdWriter(storage)
        verify(storage.setValuesInBackground(data.values, data.members) > 0)
        compare(reader.getValue(data.key), data.expected)
        compare(_awaited, 1)
        verify(!commits.heldOut())
        compare(committed(storage), before + 1)
        storage.waitForBackgroundWrites()
    }

    // A call waits for writes in the background only where their order requires it: a later
    // write of the same database waits, a read of another key and anything of another
    // database go on while the write is held.
    function test_callsWaitOnlyWhereOrderRequires() {
        var storage = freshStorage()
        var another = freshStorage()
        storage.setValue("k", "old")
        storage.setValue("j", "untouched")
        another.setValue("x", 1)
        var before = committed(storage)
        holdWriter(storage)
        var ticket = storage.setValuesInBackground({ k: "in the background" })
        verify(ticket > 0)

        compare(storage.getValue("j"), "untouched")
        compare(another.setValue("x", 2), 1)
        compare(another.getValue("x"), 2)
        verify(another.setValuesInBackground({ y: 3 }) > 0)
        another.waitForBackgroundWrites()
        compare(another.getValue("y"), 3)
        compare(_awaited, 0)
        verify(!commits.heldOut())
        compare(committed(storage), before, "the held write is not on disk")

        compare(storage.setValue("k", "asked after"), 1)
        compare(_awaited, 1)
        compare(committed(storage), before + 2)
        compare(storage.getValue("k"), "asked after")
        verify(!commits.heldOut())
    }

    SignalSpy {
        id: resetSpy
        signalName: "storageReset"
    }

    // A member change of a stored value that is not JSON fails that call as "failed": the
    // file is sound, nothing is moved aside, and every row stays as it was.
    function test_memberChangeOfValueNotJson_data() {
        return [ { tag: "setValues", background: false },
                 { tag: "setValuesInBackground", background: true } ]
    }

    function test_memberChangeOfValueNotJson(data) {
        var storage = freshStorage()
        resetSpy.target = storage
        resetSpy.clear()
        endedSpy.target = storage
        endedSpy.clear()
        storage.setValue("kept", { "1": "one" })
        var db = database(storage.databaseName)
        db.transaction(function (tx) {
            tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);", ["map", "{not json"])
        })
        errorSpy.clear()
        var change = { map: { set: { "2": "two" } }, kept: { set: { "2": "two" } } }
        if (data.background) {
            verify(storage.setValuesInBackground({ other: 1 }, change) > 0)
            storage.waitForBackgroundWrites()
            compare(endedSpy.count, 1)
            compare(endedSpy.signalArguments[0][1], "failed")
        } else {
            compare(storage.setValues({ other: 1 }, change), undefined)
        }
        compare(storage.writeFailure, "failed")
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0].reason, "failed")
        compare(resetSpy.count, 0)
        compare(storage.storageResetPath, "")
        compare(storage.getValue("kept"), { "1": "one" })
        compare(storage.getValue("other"), undefined)
        var text
        db.readTransaction(function (tx) {
            text = tx.executeSql("SELECT value FROM settings WHERE setting='map'")
                    .rows.item(0).value
        })
        compare(text, "{not json")
        compare(storage.setValues({ other: 2 }, { kept: { set: { "2": "two" } } }), 1)
        compare(storage.writeFailure, "")
        compare(storage.getValue("kept"), { "1": "one", "2": "two" })
    }

    function test_sharedByName() {
        var a1 = createStorage({ databaseName: "a" })
        var a2 = createStorage({ databaseName: "a" })
        var b = createStorage({ databaseName: "b" })
        a1.setValue("shared", "from a1")
        compare(a2.getValue("shared"), "from a1")
        compare(b.getValue("shared"), undefined)
    }

    function test_nameFixedAtFirstAccess() {
        var storage = createStorage({ databaseName: "first" })
        storage.setValue("where", "first")
        storage.databaseName = "second"
        compare(storage.getValue("where"), "first")
        var second = createStorage({ databaseName: "second" })
        compare(second.getValue("where"), undefined)
    }

    // The database is named after the configured identifier, a hyphen and databaseName, and
    // holds one row per key with the JSON text of the value.
    function test_databaseLayout() {
        var storage = createStorage({ databaseName: "layout" })
        storage.setValue(7, { v: [1] })
        var db = LocalStorage.openDatabaseSync("net.sarvo.qmltests-layout", "1.0",
                                               "StorageDatabase", 100000)
        var rows = []
        db.readTransaction(function (tx) {
            var rs = tx.executeSql("SELECT setting, value FROM settings")
            for (var i = 0; i < rs.rows.length; ++i)
                rows.push([rs.rows.item(i).setting, rs.rows.item(i).value])
        })
        compare(rows, [["7", "{\"v\":[1]}"]])
    }

    // A row the store did not write itself (cut short, or written by another program) reads
    // as missing: the caller goes on with its default instead of failing.
    function test_damagedValueReadsAsMissing_data() {
        return [ { tag: "cut short", text: "{\"width\": 600," },
                 { tag: "bare word", text: "tru" },
                 { tag: "string literal cut short", text: "\"{\\\"x\\\": 1" } ]
    }

    function test_damagedValueReadsAsMissing(data) {
        var storage = createStorage({ databaseName: "damaged" })
        storage.setValue("sound", true)
        var db = LocalStorage.openDatabaseSync("net.sarvo.qmltests-damaged", "1.0",
                                               "StorageDatabase", 100000)
        db.transaction(function (tx) {
            tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);", ["record", data.text])
        })
        errorSpy.clear()
        ignoreWarning("Storage: ignoring the stored value of key 'record', it is not valid JSON")
        compare(storage.getValue("record"), undefined)
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0],
                { code: 10, message: "getValue for key 'record' failed", requestType: "getValue" })
        var called = false
        ignoreWarning("Storage: ignoring the stored value of key 'record', it is not valid JSON")
        compare(storage.getValue("record", function () { called = true }), undefined)
        verify(!called)
        // The other rows are untouched and the damaged one can be written again.
        compare(storage.getValue("sound"), true)
        compare(storage.setValue("record", { x: 1 }), 1)
        compare(storage.getValue("record"), { x: 1 })
    }

    function test_invalidKeysThrow_data() {
        return [ { tag: "undefined", key: undefined }, { tag: "null", key: null } ]
    }

    function test_invalidKeysThrow(data) {
        var storage = freshStorage()
        var calls = [function () { storage.getValue(data.key) },
                     function () { storage.setValue(data.key, 1) },
                     function () { storage.clearValue(data.key) }]
        for (var i = 0; i < calls.length; ++i) {
            var thrown = false
            try {
                calls[i]()
            } catch (error) {
                thrown = true
            }
            verify(thrown, "call " + i)
        }
        compare(errorSpy.count, 0)
    }

    function test_clearAllAtStartup() {
        var first = createStorage({ databaseName: "startup" })
        first.setValue("old", 1)
        var second = createStorage({ databaseName: "startup", clearAllAtStartup: true })
        compare(second.getValue("old"), undefined)
        compare(first.getValue("old"), undefined)
    }

    function test_cacheEnabledIsRefused() {
        ignoreWarning("WARNING: setting Storage::cacheEnabled to true is not supported in "
                      + "Tundo 2.0 yet")
        var storage = createStorage({ databaseName: "cache", cacheEnabled: true })
        compare(storage.cacheEnabled, false)
        storage.setValue("direct", 1)
        compare(createStorage({ databaseName: "cache" }).getValue("direct"), 1)
    }
}
