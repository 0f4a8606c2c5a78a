import QtQml
import QtTest
import Sarvo 4.0

// The client's own promises, alone and on requests.
TestCase {
    name: "Promise"

    function init() {
        server.clear()
    }

    function settledValue(p) {
        var out = { state: "pending" }
        p.then(function(v) { out.state = "fulfilled"; out.value = v },
               function(r) { out.state = "rejected"; out.value = r })
        return out
    }

    function test_thenOnSettledRunsAtOnce() {
        var ran = false
        Promise.resolve(1).then(function() { ran = true })
        verify(ran)
    }

    function test_stateProperties() {
        var pending = Promise.create()
        verify(pending.isPending)
        var fulfilled = Promise.resolve(1)
        verify(fulfilled.isFulfilled && !fulfilled.isPending && !fulfilled.isRejected)
        var rejected = Promise.reject(1)
        verify(rejected.isRejected)
        compare(rejected.length, 1)
    }

    function test_settlesOnce() {
        var p = Promise.create()
        var out = settledValue(p)
        p.fulfill(1)
        p.fulfill(2)
        p.reject(3)
        compare(out.state, "fulfilled")
        compare(out.value, 1)
    }

    function test_handlerResults_data() {
        return [
            { tag: "value", handler: function() { return 5 }, state: "fulfilled", value: 5 },
            { tag: "throws", handler: function() { throw new Error("t") }, state: "rejected",
              message: "t" },
            { tag: "returns error", handler: function() { return new Error("r") },
              state: "rejected", message: "r" },
            { tag: "number handler", handler: 5, state: "fulfilled", value: 5 },
            { tag: "undefined handler", handler: undefined, state: "fulfilled", value: "v" },
            { tag: "promise", handler: function() { return Promise.resolve(7) },
              state: "fulfilled", value: 7 },
            { tag: "thenable", handler: function() {
                return { then: function(ok) { ok(8) } } }, state: "fulfilled", value: 8 },
            { tag: "plain object", handler: function() { return { x: 1 } },
              state: "fulfilled", value: { x: 1 } },
        ]
    }

    function test_handlerResults(row) {
        var out = settledValue(Promise.resolve("v").then(row.handler))
        compare(out.state, row.state)
        if (row.message !== undefined)
            compare(out.value.message, row.message)
        else
            compare(out.value, row.value)
    }

    function test_handlerReturningItsOwnPromise() {
        var p = Promise.create()
        var derived = p.then(function() { return derived })
        var out = settledValue(derived)
        p.fulfill(1)
        compare(out.state, "rejected")
        verify(out.value instanceof TypeError)
    }

    function test_pendingChainSettlesLater() {
        var inner = Promise.create()
        var outer = Promise.create()
        var out = settledValue(outer.then(function() { return inner }))
        outer.fulfill(1)
        compare(out.state, "pending")
        inner.fulfill(9)
        compare(out.state, "fulfilled")
        compare(out.value, 9)
    }

    function test_catch() {
        var seen = null
        var out = settledValue(Promise.resolve(3).catch(function() { seen = "wrong" }))
        compare(out.value, 3)
        compare(seen, null)
        Promise.reject("why").catch(function(r) { seen = r })
        compare(seen, "why")
    }

    function test_resolveKeepsPromiseAsValue() {
        var inner = Promise.resolve(1)
        var value = null
        Promise.resolve(inner).then(function(v) { value = v })
        verify(value === inner)
    }

    function test_executor() {
        var out = settledValue(Promise.create(function(resolve, reject) { resolve(4) }))
        compare(out.value, 4)
        out = settledValue(Promise.create(function(resolve, reject) { reject("no") }))
        compare(out.state, "rejected")
        out = settledValue(Promise.create(function() { throw new Error("x") }))
        compare(out.state, "pending")
    }

    function test_all_data() {
        return [
            { tag: "values", input: [1, "a"], state: "fulfilled", value: [1, "a"] },
            { tag: "empty", input: [], state: "fulfilled", value: [] },
            { tag: "not an array", input: 5, state: "rejected",
              value: "Argument passed to Promise.all was not iterable" },
        ]
    }

    function test_all(row) {
        var out = settledValue(Promise.all(row.input))
        compare(out.state, row.state)
        compare(out.value, row.value)
    }

    function test_allWaitsInIndexOrder() {
        var p = Promise.create()
        var q = Promise.create()
        var out = settledValue(Promise.all([1, p, q]))
        q.fulfill("q")
        compare(out.state, "pending")
        p.fulfill("p")
        compare(out.state, "fulfilled")
        compare(out.value, [1, "p", "q"])
    }

    function test_allRejectsOnFirst() {
        var p = Promise.create()
        var q = Promise.create()
        var out = settledValue(Promise.all([p, q]))
        q.reject("bad")
        compare(out.state, "rejected")
        compare(out.value, "bad")
        p.fulfill(1)
        compare(out.value, "bad")
    }

    function test_race() {
        var p = Promise.create()
        var q = Promise.create()
        var out = settledValue(Promise.race([p, q]))
        q.fulfill("q")
        p.reject("p")
        compare(out.state, "fulfilled")
        compare(out.value, "q")
        compare(settledValue(Promise.race([])).state, "pending")
        out = settledValue(Promise.race("x"))
        compare(out.state, "rejected")
        compare(out.value, "Argument passed to Promise.race was not iterable")
    }

    function test_requestsAll() {
        var out = settledValue(Promise.all([
            HttpRequest.get(server.url("/slow/80")).query({ n: 1 }).then(),
            HttpRequest.get(server.url("/echo")).query({ n: 2 }).then(),
            "plain"
        ]))
        tryVerify(function() { return out.state !== "pending" }, 5000)
        compare(out.state, "fulfilled")
        compare(out.value[0].body.query, "n=1")
        compare(out.value[1].body.query, "n=2")
        compare(out.value[2], "plain")
        compare(server.count(), 2)
    }

    function test_requestsAllRejects() {
        var out = settledValue(Promise.all([
            HttpRequest.get(server.url("/slow/50")).then(),
            HttpRequest.get(server.url("/status/404")).then()
        ]))
        tryVerify(function() { return out.state !== "pending" }, 5000)
        compare(out.state, "rejected")
        compare(out.value.status, 404)
    }

    function test_requestsRace() {
        var out = settledValue(Promise.race([
            HttpRequest.get(server.url("/slow/1000")).then(),
            HttpRequest.get(server.url("/echo")).query({ fast: 1 }).then()
        ]))
        tryVerify(function() { return out.state !== "pending" }, 5000)
        compare(out.state, "fulfilled")
        compare(out.value.body.query, "fast=1")
    }

    function test_requestThenCatch() {
        var caught = null
        var after = null
        HttpRequest.get(server.url("/status/401"))
            .then(function() { return "not reached" })
            .catch(function(err) { caught = err; return "recovered" })
            .then(function(v) { after = v })
        tryVerify(function() { return after !== null }, 5000)
        compare(caught.status, 401)
        compare(after, "recovered")
    }

    function test_endThenThenSendsOnce() {
        var calls = 0
        var fulfilled = null
        var request = HttpRequest.get(server.url("/slow/50"))
        request.end(function() { ++calls })
        request.then(function(res) { fulfilled = res })
        tryVerify(function() { return fulfilled !== null && calls === 1 }, 5000)
        compare(fulfilled.status, 200)
        compare(server.count(), 1)
    }
}
