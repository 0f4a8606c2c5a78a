import QtQml
import QtTest
import Sarvo 4.0

// Response objects decoded from what the server really sent.
TestCase {
    name: "Response"

    function init() {
        server.clear()
    }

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

    function content(type, body) {
        var url = "/content?"
        if (type !== undefined)
            url += "type=" + encodeURIComponent(type) + "&"
        return run(HttpRequest.get(server.url(url + "body=" + encodeURIComponent(body)))).res
    }

    function test_jsonBodies_data() {
        return [
            { tag: "array", body: "[1,2]", expected: [1, 2] },
            { tag: "object keys sorted", body: '{"b":1,"a":2}', expected: { a: 2, b: 1 },
              keys: ["a", "b"] },
            { tag: "nested", body: '{"o":{"l":[true,null,"s"]}}',
              expected: { o: { l: [true, null, "s"] } } },
            { tag: "last repeated key wins", body: '{"k":1,"k":2}', expected: { k: 2 } },
            { tag: "empty", body: "", expected: null },
            { tag: "broken", body: '{"a":', expected: null },
            { tag: "bare number", body: "5", expected: null },
            { tag: "bare string", body: '"s"', expected: null },
        ]
    }

    function test_jsonBodies(row) {
        var res = content("application/json", row.body)
        compare(res.body, row.expected)
        compare(res.text, row.body)
        if (row.keys)
            compare(Object.keys(res.body), row.keys)
    }

    // "__proto__" in an answer is a member like any other, as the engine's JSON.parse makes it:
    // it neither replaces the body's prototype nor hides a member.
    function test_protoKeyIsOrdinaryMember_data() {
        return [
            { tag: "object", body: '{"__proto__":{"polluted":true},"a":1}' },
            { tag: "nested", body: '{"o":{"__proto__":{"x":1}}}' },
            { tag: "in array", body: '[{"__proto__":[1,2]}]' },
            { tag: "scalar", body: '{"__proto__":5}' },
        ]
    }

    function test_protoKeyIsOrdinaryMember(row) {
        var body = content("application/json", row.body).body
        var expected = JSON.parse(row.body)
        compare(JSON.stringify(body), JSON.stringify(expected))
        var object = body.o || (Array.isArray(body) ? body[0] : body)
        verify(Object.prototype.hasOwnProperty.call(object, "__proto__"))
        verify(Object.getPrototypeOf(object) === Object.prototype
               || Object.getPrototypeOf(object) === Object.getPrototypeOf({}))
        compare(object.polluted, undefined)
        compare(object.x, undefined)
        compare(JSON.stringify(object["__proto__"]),
                JSON.stringify((expected.o || (Array.isArray(expected) ? expected[0] : expected))
                               ["__proto__"]))
        compare(({}).polluted, undefined)
    }

    // A JSON body is a new, plain script object for every reply, which the caller may keep and
    // change: writes stay, and reach no other reply's body, however alike the answers are.
    function test_jsonBodyIsTheCallersOwn_data() {
        return [
            { tag: "object", body: '{"w":{"id":"1","author":{"name":"a"}},"l":[{"n":1}]}' },
            { tag: "array", body: '[{"id":"1","author":{"name":"a"}},{"id":"2"}]' },
        ]
    }

    function test_jsonBodyIsTheCallersOwn(row) {
        var first = content("application/json", row.body)
        var second = content("application/json", row.body)
        var body = first.body
        verify(body !== second.body)
        verify(first.body === body, "the reply hands out the same body on every read")
        var item = Array.isArray(body) ? body[0] : body.w
        verify(Object.getPrototypeOf(body) === (Array.isArray(body) ? Array.prototype
                                                                    : Object.prototype))
        verify(Object.isExtensible(body) && !Object.isFrozen(item))

        // What the data model does to a worklog it keeps.
        item.tracking = false
        item.author.name = "changed"
        delete item.id
        body.added = [1]

        var again = Array.isArray(first.body) ? first.body[0] : first.body.w
        compare(again.tracking, false)
        compare(again.author.name, "changed")
        verify(!again.hasOwnProperty("id"))
        compare(first.body.added, [1])
        compare(second.body, JSON.parse(row.body))
    }

    function test_capitalisedJsonTypeIsText() {
        var res = content("Application/JSON", "[1]")
        compare(res.body, "[1]")
    }

    function test_jsonWithCharsetParameter() {
        var res = content("application/json; charset=utf-8", '{"a":"\u00e4"}')
        compare(res.body.a, "\u00e4")
        compare(res.charset, "utf-8")
    }

    function test_charsets_data() {
        return [
            // The byte 0xE9 is "e acute" in Latin-1 and no valid UTF-8.
            { tag: "latin-1", type: "text/plain; Charset=ISO-8859-1", b64: "6Q==",
              charset: "ISO-8859-1", text: "\u00e9" },
            { tag: "utf-8", type: "text/plain; charset=utf-8", b64: "w6k=",
              charset: "utf-8", text: "\u00e9" },
            { tag: "further parameter", type: "text/plain; charset=utf-8; format=flowed",
              b64: "w6k=", charset: "utf-8; format=flowed", text: "\u00e9" },
            { tag: "none", type: "text/plain", b64: "w6k=", charset: "", text: "\u00e9" },
        ]
    }

    function test_charsets(row) {
        var res = run(HttpRequest.get(server.url("/content?type=" + encodeURIComponent(row.type)
                                                 + "&b64=" + encodeURIComponent(row.b64)))).res
        compare(res.charset, row.charset)
        compare(res.text, row.text)
        compare(res.body, row.text)
    }

    function test_image() {
        var res = run(HttpRequest.get(server.url("/image"))).res
        verify(res.body.indexOf("data:image/png;base64,iVBORw0KGgo") === 0, res.body.substr(0, 40))
    }

    function test_pdfIsArrayBuffer() {
        var res = run(HttpRequest.get(server.url("/content?type=application/pdf&b64=JVBERi0x"))).res
        verify(res.body instanceof ArrayBuffer)
        compare(res.body.byteLength, 6)
        compare(new Uint8Array(res.body)[0], 0x25)
    }

    function test_noContent() {
        var res = run(HttpRequest.get(server.url("/status/204"))).res
        verify(res.noContent)
        verify(res.ok)
        compare(res.text, "")
        compare(res.body, "")
    }

    function test_headersInLowerCase() {
        var res = content("text/plain", "x")
        compare(res.header["content-type"], "text/plain")
        compare(res.header["content-length"], "1")
        compare(res.header["Content-Type"], undefined)
    }

    function test_predicates_data() {
        return [
            { tag: "200", status: 200, yes: ["ok"], type: 2 },
            { tag: "202", status: 202, yes: ["ok", "accepted"], type: 2 },
            { tag: "400", status: 400, yes: ["clientError", "error", "badRequest"], type: 4 },
            { tag: "401", status: 401, yes: ["clientError", "error", "unauthorized"], type: 4 },
            { tag: "403", status: 403, yes: ["clientError", "error", "forbidden"], type: 4 },
            { tag: "404", status: 404, yes: ["clientError", "error", "notFound"], type: 4 },
            { tag: "406", status: 406, yes: ["clientError", "error", "notAcceptable"], type: 4 },
            { tag: "500", status: 500, yes: ["serverError", "error"], type: 5 },
            { tag: "503", status: 503, yes: ["serverError", "error"], type: 5 },
        ]
    }

    function test_predicates(row) {
        var res = run(HttpRequest.get(server.url("/content?status=" + row.status))).res
        var names = ["info", "ok", "clientError", "serverError", "error", "accepted",
                     "noContent", "badRequest", "unauthorized", "notAcceptable", "notFound",
                     "forbidden", "fromCache"]
        for (var i = 0; i < names.length; ++i)
            compare(res[names[i]], row.yes.indexOf(names[i]) >= 0, names[i])
        compare(res.status, row.status)
        compare(res.statusType, row.type)
    }

    function test_noStatusWithoutResponse() {
        var res = run(HttpRequest.get(fixtures.refusedUrl)).res
        compare(res.status, 0)
        compare(res.statusType, 0)
        compare(res.text, "")
        compare(res.body, undefined)
        var names = ["info", "ok", "clientError", "serverError", "error", "accepted",
                     "noContent", "badRequest", "unauthorized", "notAcceptable", "notFound",
                     "forbidden", "fromCache"]
        for (var i = 0; i < names.length; ++i)
            compare(res[names[i]], false, names[i])
    }
}
