import QtQml
import QtTest
import Sarvo 4.0

// Request builders and verb methods, checked against what the server received.
TestCase {
    id: testCase
    name: "Request"

    QtObject { id: plainObject }

    function init() {
        server.clear()
    }

    // Sends the request and waits for its completion callback.
    function run(request) {
        var result = { done: false }
        request.end(function(err, res) {
            result.err = err
            result.res = res
            result.done = true
        })
        tryVerify(function() { return result.done }, 5000)
        return result
    }

    function received() {
        compare(server.count(), 1, "one request reached the server")
        return server.lastRequest()
    }

    function test_getMergesQuery_data() {
        return [
            { tag: "object data", url: "/echo?x=0", data: { a: 1 }, query: "x=0&a=1" },
            { tag: "string data", url: "/echo?x=0", data: "x=0", query: "x=0&x=0" },
            { tag: "encoded string", url: "/echo", data: "q=a%20b&r=1", query: "q=a%20b&r=1" },
            // An array's own keys end with its length.
            { tag: "array data", url: "/echo", data: ["p", "q"], query: "0=p&1=q&length=2" },
        ]
    }

    function test_getMergesQuery(row) {
        var result = { done: false }
        HttpRequest.get(server.url(row.url), row.data, function(err, res) {
            result.err = err
            result.res = res
            result.done = true
        })
        tryVerify(function() { return result.done }, 5000)
        compare(result.err, undefined)
        compare(result.res.status, 200)
        var request = received()
        compare(request.method, "GET")
        compare(request.query, row.query)
        compare(result.res.body.query, row.query, "the response is the server's echo")
    }

    function test_queryBuilderAppends() {
        var result = run(HttpRequest.get(server.url("/echo?a=1")).query({ a: 2, b: "x y" })
                         .query("c=3&c=4"))
        compare(result.err, undefined)
        compare(received().query, "a=1&a=2&b=x%20y&c=3&c=4")
    }

    function test_verbsWithBodies_data() {
        return [
            { tag: "post json", verb: "post", method: "POST", data: { a: 1, s: "t" },
              type: "application/json", body: '{"a":1,"s":"t"}' },
            { tag: "put json", verb: "put", method: "PUT", data: { list: [1, 2, { b: true }] },
              type: "application/json", body: '{"list":[1,2,{"b":true}]}' },
            { tag: "patch json", verb: "patch", method: "PATCH", data: { n: null },
              type: "application/json", body: '{"n":null}' },
            { tag: "post array", verb: "post", method: "POST", data: [1, undefined, 2],
              type: "application/json", body: "[1,2]" },
            { tag: "post form string", verb: "post", method: "POST", data: "a=1&b=2",
              type: "application/x-www-form-urlencoded", body: "a=1&b=2" },
            { tag: "patch form string", verb: "patch", method: "PATCH", data: "x=%20",
              type: "application/x-www-form-urlencoded", body: "x=%20" },
        ]
    }

    function test_verbsWithBodies(row) {
        var result = { done: false }
        HttpRequest[row.verb](server.url("/echo"), row.data, function(err, res) {
            result.err = err
            result.res = res
            result.done = true
        })
        tryVerify(function() { return result.done }, 5000)
        compare(result.err, undefined)
        var request = received()
        compare(request.method, row.method)
        compare(request.headers["content-type"], row.type)
        compare(request.body, row.body)
    }

    function test_formBodies_data() {
        return [
            { tag: "nested", data: { user: { name: "a b", tags: ["x", "y"] }, n: null },
              body: "user[name]=a%20b&user[tags][0]=x&user[tags][1]=y&n" },
            { tag: "delimiters stay in one pair", data: { q: "a&b=c#d", plus: "1+1" },
              body: "q=a%26b%3Dc%23d&plus=1%2B1" },
            { tag: "empty and undefined", data: { e: "", u: undefined, t: true, z: 0 },
              body: "e=&u=undefined&t=true&z=0" },
            { tag: "non-ASCII", data: { w: "\u00e4" }, body: "w=%C3%A4" },
            { tag: "toJSON", data: { o: { toJSON: function() { return "j" } } }, body: "o=j" },
        ]
    }

    function test_formBodies(row) {
        var result = run(HttpRequest.post(server.url("/echo")).type("form").send(row.data))
        compare(result.err, undefined)
        var request = received()
        compare(request.headers["content-type"], "application/x-www-form-urlencoded")
        compare(request.body, row.body)
    }

    // What the caller gives is what the server reads back, whichever standard reader it uses.
    function test_encodingRoundTrip_data() {
        return [
            { tag: "percent, plus, space, ampersand", value: "50%41 a+b c&d" },
            { tag: "equals and hash", value: "k=v#frag" },
            { tag: "escapes stay text", value: "%2B%20%25%" },
            { tag: "plus alone", value: "+" },
            { tag: "non-ASCII", value: "\u00e4\u20ac \ud83d\ude00" },
            { tag: "reserved characters", value: "a/b?c:d;e,f@g$h!i'j(k)l*m[n]o~p" },
            { tag: "empty", value: "" },
        ]
    }

    function test_encodingRoundTrip(row) {
        run(HttpRequest.get(server.url("/echo")).query({ "q+%": row.value }))
        var query = received().query
        server.clear()
        run(HttpRequest.post(server.url("/echo")).type("form").send({ "q+%": row.value }))
        var body = received().body
        var readers = [
            ["query, QUrlQuery", fixtures.queryItems(query)],
            ["query, form reader", fixtures.formItems(query)],
            ["body, QUrlQuery", fixtures.queryItems(body)],
            ["body, form reader", fixtures.formItems(body)],
        ]
        for (var i = 0; i < readers.length; ++i) {
            var items = readers[i][1]
            compare(items.length, 1, readers[i][0] + ": " + query + " / " + body)
            compare(items[0].name, "q+%", readers[i][0])
            compare(items[0].value, row.value, readers[i][0])
        }
    }

    function test_plusAndPercentAreEscaped() {
        run(HttpRequest.get(server.url("/echo")).query({ q: "50%41 a+b c&d" }))
        compare(received().query, "q=50%2541%20a%2Bb%20c%26d")
    }

    // A query string is already encoded: it reaches the server as written.
    function test_queryStringKeepsItsEscapes() {
        run(HttpRequest.get(server.url("/echo")).query("a=x%2By&b=1%252&c=d+e"))
        compare(received().query, "a=x%2By&b=1%252&c=d+e")
    }

    function test_bodyReferringToItself_data() {
        var loop = { name: "a" }
        loop.self = loop
        var deep = { list: [] }
        deep.list.push({ back: deep })
        var viaToJson = { inner: { toJSON: function() { return { again: viaToJson } } } }
        var shared = { n: 1 }
        return [
            { tag: "json object", type: "json", data: loop, fails: true },
            { tag: "json through array", type: "json", data: deep, fails: true },
            { tag: "json through toJSON", type: "json", data: viaToJson, fails: true },
            { tag: "form object", type: "form", data: loop, fails: true },
            { tag: "form through array", type: "form", data: deep, fails: true },
            { tag: "form through toJSON", type: "form", data: viaToJson, fails: true },
            // The same object twice is no loop.
            { tag: "json shared", type: "json", data: { a: shared, b: shared }, fails: false },
            { tag: "form shared", type: "form", data: { a: shared, b: shared }, fails: false },
        ]
    }

    function test_bodyReferringToItself(row) {
        var events = []
        var request = HttpRequest.post(server.url("/echo")).type(row.type).send(row.data)
            .on("end", function() { events.push("end") })
        var result = { done: false }
        request.end(function(err, res) {
            result.err = err
            result.res = res
            result.done = true
        })
        verify(!result.done, "the callback runs after end() returned")
        tryVerify(function() { return result.done }, 5000)
        if (!row.fails) {
            compare(result.err, undefined)
            compare(server.count(), 1)
            return
        }
        verify(result.err instanceof Error)
        compare(result.err.message, "Cannot encode a body that refers to itself")
        compare(result.res.status, 0)
        compare(result.res.body, undefined)
        compare(events, ["end"])
        wait(50)
        compare(server.count(), 0, "nothing was sent")
    }

    function test_bodyReferringToItselfRejectsPromise() {
        var loop = {}
        loop.loop = loop
        var result = { done: false }
        HttpRequest.put(server.url("/echo")).send(loop).then(function(res) {
            result.res = res
            result.done = true
        }).catch(function(err) {
            result.err = err
            result.done = true
        })
        tryVerify(function() { return result.done }, 5000)
        compare(result.err.message, "Cannot encode a body that refers to itself")
        compare(server.count(), 0)
    }

    function test_formDateUsesIsoText() {
        var date = new Date(Date.UTC(2024, 0, 2, 3, 4, 5))
        run(HttpRequest.post(server.url("/echo")).type("form").send({ d: date }))
        compare(received().body, "d=2024-01-02T03:04:05.000Z")
    }

    function test_jsonDropsWhatJsonCannotHold() {
        var nested = { toJSON: function() { return { replaced: 1 } } }
        run(HttpRequest.post(server.url("/echo")).send({
            f: function() {}, d: new Date(), e: new Error("x"), u: undefined,
            nested: nested, toJSON: function() { return "ignored at the top" } }))
        compare(received().body, '{"nested":{"replaced":1}}')
    }

    function test_sendMerging_data() {
        return [
            { tag: "objects merge", sends: [{ a: 1 }, { b: 2, a: 3 }], type: undefined,
              body: '{"a":3,"b":2}', contentType: "application/json" },
            { tag: "form strings join", sends: ["a=1", "b=2"], type: undefined,
              body: "a=1&b=2", contentType: "application/x-www-form-urlencoded" },
            { tag: "other type concatenates", sends: ["ab", "cd"], type: "text/plain",
              body: "abcd", contentType: "text/plain" },
            { tag: "string replaces object", sends: [{ a: 1 }, "raw"], type: undefined,
              body: "raw", contentType: "application/json" },
            { tag: "alias json", sends: ["{\"k\":1}"], type: "json",
              body: "{\"k\":1}", contentType: "application/json" },
        ]
    }

    function test_sendMerging(row) {
        var request = HttpRequest.post(server.url("/echo"))
        if (row.type !== undefined)
            request.type(row.type)
        for (var i = 0; i < row.sends.length; ++i)
            request.send(row.sends[i])
        run(request)
        var got = received()
        compare(got.body, row.body)
        compare(got.headers["content-type"], row.contentType)
    }

    function test_headers() {
        var request = HttpRequest.get(server.url("/echo"))
            .set("X-A", 1)
            .set({ "X-B": "two", "X-C": true })
            .unset("x-a")
            .unset("X-C")
            .accept("form-data")
        compare(request.headers["X-A"], "1")
        compare(request.headers["X-B"], "two")
        compare(request.headers["X-C"], undefined)
        run(request)
        var headers = received().headers
        compare(headers["x-a"], "1", "unset is case-sensitive")
        compare(headers["x-b"], "two")
        compare(headers["x-c"], undefined)
        compare(headers["accept"], "application/x-www-form-urlencoded")
    }

    function test_headerObjectOverridesBuilders() {
        run(HttpRequest.post(server.url("/echo")).accept("json").send("a=1")
            .set({ "accept": "text/csv", "content-type": "text/plain" }))
        var headers = received().headers
        compare(headers["accept"], "text/csv")
        compare(headers["content-type"], "text/plain")
    }

    function test_headersPropertyReplacesObject() {
        var request = HttpRequest.get(server.url("/echo")).set("X-Old", "1")
        request.headers = { "X-New": "2" }
        run(request)
        var headers = received().headers
        compare(headers["x-old"], undefined)
        compare(headers["x-new"], "2")
    }

    function test_typeAndAccept_data() {
        return [
            { tag: "alias json", value: "json", expected: "application/json" },
            { tag: "alias xml", value: "xml", expected: "application/xml" },
            { tag: "alias html", value: "html", expected: "text/html" },
            { tag: "alias form-data", value: "form-data",
              expected: "application/x-www-form-urlencoded" },
            { tag: "media type", value: "text/csv", expected: "text/csv" },
        ]
    }

    function test_typeAndAccept(row) {
        run(HttpRequest.post(server.url("/echo")).type(row.value).accept(row.value))
        var headers = received().headers
        compare(headers["content-type"], row.expected)
        compare(headers["accept"], row.expected)
    }

    function test_auth_data() {
        return [
            { tag: "ascii", user: "aladdin", password: "opensesame",
              header: "Basic YWxhZGRpbjpvcGVuc2VzYW1l" },
            { tag: "utf-8 with padding", user: "\u00fc", password: "p",
              header: "Basic w7w6cA==" },
        ]
    }

    function test_auth(row) {
        run(HttpRequest.get(server.url("/echo")).auth(row.user, row.password))
        compare(received().headers["authorization"], row.header)
    }

    function test_deleteHasNoBody() {
        var result = { done: false }
        HttpRequest.del(server.url("/echo"), function(err, res) {
            result.err = err
            result.done = true
        })
        tryVerify(function() { return result.done }, 5000)
        var request = received()
        compare(request.method, "DELETE")
        compare(request.bodyLength, 0)
    }

    function test_delIgnoresDataAndSendsNothing() {
        var request = HttpRequest.del(server.url("/echo"), { a: 1 })
        verify(request !== undefined)
        wait(100)
        compare(server.count(), 0)
        compare(request.data, undefined)
    }

    function test_headCarriesNoBody() {
        var result = run(HttpRequest.head(server.url("/echo")))
        compare(result.res.status, 200)
        compare(received().method, "HEAD")
        compare(result.res.text, "")
    }

    // Without data the client sends an empty body, never the text "undefined".
    function test_bodyWithoutData_data() {
        return [ { tag: "post", verb: "post" }, { tag: "put", verb: "put" },
                 { tag: "patch", verb: "patch" } ]
    }

    function test_bodyWithoutData(row) {
        var result = run(HttpRequest[row.verb](server.url("/echo")))
        compare(result.err, undefined)
        var request = received()
        compare(request.bodyLength, 0)
        compare(request.body, "")
    }

    // Two callbacks on a verb share one exchange instead of sending the request twice.
    function test_twoCallbacksSendOnce() {
        var calls = []
        HttpRequest.get(server.url("/echo"), function(err, res) { calls.push(["first", err, res]) },
                        function(err, res) { calls.push(["second", err, res]) })
        tryVerify(function() { return calls.length === 2 }, 5000)
        wait(50)
        compare(server.count(), 1)
        compare(calls[0][0], "first")
        compare(calls[1][0], "second")
        compare(calls[0][2].status, 200)
        verify(calls[0][2] === calls[1][2], "both see the same response")
    }

    function test_endTwiceWhilePendingSendsOnce() {
        var calls = 0
        var request = HttpRequest.get(server.url("/slow/100"))
        request.end(function() { ++calls })
        request.end(function() { ++calls })
        tryVerify(function() { return calls === 2 }, 5000)
        compare(server.count(), 1)
    }

    function test_endAfterCompletionSendsAgain() {
        var request = HttpRequest.get(server.url("/echo"))
        run(request)
        run(request)
        compare(server.count(), 2)
    }

    function test_methodProperty_data() {
        return [
            { tag: "padded lower case", value: " patch ", expected: "PATCH", warning: "" },
            { tag: "delete", value: "delete", expected: "DELETE", warning: "" },
            { tag: "unknown", value: "OPTIONS", expected: "GET",
              warning: "Invalid method: OPTIONS" },
        ]
    }

    function test_methodProperty(row) {
        var request = HttpRequest.get(server.url("/echo"))
        if (row.warning)
            ignoreWarning(row.warning)
        request.method = row.value
        compare(request.method, row.expected)
        run(request)
        compare(received().method, row.expected)
    }

    function test_urlProperty() {
        var request = HttpRequest.get(server.url("/first")).query({ q: 1 })
        request.url = server.url("/second?dropped=1")
        ignoreWarning(/^Invalid url: /)
        request.url = "http://[::1"
        verify(request.url.indexOf("/second") > 0)
        run(request)
        var got = received()
        compare(got.path, "/second")
        compare(got.query, "q=1", "the request's query items replace the URL's query")
    }

    function test_dataProperty() {
        var request = HttpRequest.post(server.url("/echo")).send({ a: 1 })
        request.data = { b: 2 }
        compare(request.data.b, 2)
        run(request)
        compare(received().body, '{"b":2}')
    }

    function test_builderMisuseWarns_data() {
        return [
            { tag: "query number", warning: "'query' expects an object or string",
              build: function(r) { r.query(5) } },
            { tag: "on without name", warning: "'on' expects a string as first argument",
              build: function(r) { r.on(5, function() {}) } },
            { tag: "on without function", warning: "'on' expects a function as second argument",
              build: function(r) { r.on("end", 5) } },
            { tag: "use without function", warning: "'use' expects a function",
              build: function(r) { r.use("x") } },
            { tag: "attach missing file", warning: "File does not exist",
              build: function(r) { r.attach("f", "/nonexistent/file.txt") } },
            { tag: "attach plain object", warning: "Object must subclass AbstractMultipartSource",
              build: function(r) { r.attach("f", plainObject) } },
        ]
    }

    function test_builderMisuseWarns(row) {
        var request = HttpRequest.get(server.url("/echo"))
        ignoreWarning(row.warning)
        row.build(request)
        var result = run(request)
        compare(result.err, undefined)
        var got = received()
        compare(got.query, "")
        compare(got.bodyLength, 0)
    }

    function test_callbackNotCallable() {
        var responses = []
        var request = HttpRequest.get(server.url("/echo"))
            .on("response", function(res) { responses.push(res) })
        ignoreWarning("notfn is not callable")
        request.end("notfn")
        tryVerify(function() { return responses.length === 1 }, 5000)
        compare(responses[0].status, 200)
    }

    function test_useCallsAtOnce() {
        var seen = null
        var request = HttpRequest.get(server.url("/echo"))
        var returned = request.use(function(r) { seen = r; r.set("X-Used", "yes") })
        verify(seen === request)
        verify(returned === request)
        ignoreWarning(/^Error: boom: .*tst_request\.qml \(\d+\)$/)
        request.use(function() { throw new Error("boom") })
        run(request)
        compare(received().headers["x-used"], "yes")
    }

    function test_eventsInOrder() {
        var log = []
        var startedCount = 0
        var request = HttpRequest.get(server.url("/echo"))
            .on("REQUEST", function(r) { log.push("request"); verify(r === request) })
            .on("end", function(arg) { log.push("end:" + arg) })
            .on("response", function(res) { log.push("response:" + res.status) })
            .on("response", function() { throw new Error("listener failed") })
        request.started.connect(function() { ++startedCount })
        ignoreWarning(/^Error: listener failed: .*tst_request\.qml \(\d+\)$/)
        var result = run(request)
        log.push("callback")
        compare(log, ["request", "end:undefined", "response:200", "callback"])
        compare(startedCount, 1)
        compare(result.res.status, 200)
    }

    // Event names are the script's own texts: names that objects know for themselves are
    // names like any other, and the listeners do not show among the request's properties.
    function test_listenersOfAnyName() {
        var log = []
        var request = HttpRequest.get(server.url("/echo"))
        var keysBefore = Object.keys(request)
        request.on("__proto__", function() { log.push("proto") })
            .on("constructor", function() { log.push("constructor") })
            .on("toString", function() { log.push("toString") })
            .on("end", function() { log.push("end") })
            .on("End", function() { log.push("End") })
        compare(Object.keys(request), keysBefore)
        run(request)
        compare(log, ["end", "End"])
    }

    // A verb method hands back its request every time, also while the collector runs at every
    // allocation (the suite runs so a second time).
    function test_everyVerbReturnsItsRequest() {
        var verbs = ["get", "head", "post", "put", "patch", "del"]
        for (var round = 0; round < 50; ++round) {
            for (var i = 0; i < verbs.length; ++i) {
                var request = HttpRequest[verbs[i]](server.url("/echo"))
                verify(request !== null, verbs[i] + " returned null")
                compare(request.auth("u", "p"), request)
            }
        }
        verify(HttpRequest.get(server.url("/echo")).query({ a: 1 }).set("X-A", "1")
               .on("end", function() {}) !== null)
    }

    function test_callbackThrowsIsLogged() {
        var called = false
        ignoreWarning(/^Error: callback failed: .*tst_request\.qml \(\d+\)$/)
        HttpRequest.get(server.url("/echo"), function() {
            called = true
            throw new Error("callback failed")
        })
        tryVerify(function() { return called }, 5000)
        wait(20)
    }

    function test_multipartFieldsAndFiles() {
        var result = run(HttpRequest.post(server.url("/echo"))
                         .field("name", "value 1")
                         .attach("upload", fixtures.textPath)
                         .attach("renamed", "file://" + fixtures.textPath, "other.txt"))
        compare(result.err, undefined)
        var got = received()
        verify(got.headers["content-type"].indexOf("multipart/form-data; boundary=") === 0)
        verify(got.body.indexOf('Content-Disposition: form-data; name="name";\r\n') >= 0, got.body)
        verify(got.body.indexOf("value 1") >= 0)
        verify(got.body.indexOf('form-data; name="upload"; filename="sample.txt"') >= 0, got.body)
        verify(got.body.indexOf('form-data; name="renamed"; filename="other.txt"') >= 0, got.body)
        verify(got.body.indexOf("Content-Type: text/plain") >= 0, got.body)
        verify(got.body.indexOf("hello upload") >= 0)
    }

    function test_withCredentialsChangesNothing() {
        var request = HttpRequest.get(server.url("/echo"))
        verify(request.withCredentials() === request)
        run(request)
        compare(received().headers["cookie"], undefined)
    }

    // Nobody keeps the request or its response; the garbage collector must not end either
    // before the callback ran, nor leave a dangling reply behind.
    function test_survivesGarbageCollection() {
        var result = { done: false }
        HttpRequest.get(server.url("/slow/100"), function(err, res) {
            result.status = res.status
            result.done = true
        })
        gc()
        tryVerify(function() { return result.done }, 5000)
        compare(result.status, 200)

        var request = HttpRequest.get(server.url("/echo"))
        var response = run(request).res
        response = null
        result = null
        gc()
        wait(10)
        request.abort()
        compare(request.method, "GET")
    }

    function test_scalarJsonBodyIsEmpty() {
        var request = HttpRequest.post(server.url("/echo")).type("json")
        request.data = 5
        run(request)
        compare(received().bodyLength, 0)
    }
}
