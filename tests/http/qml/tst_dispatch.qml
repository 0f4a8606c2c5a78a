import QtQml
import QtTest
import Sarvo 4.0

// Sending, redirects, time-outs and errors, checked against what the servers received.
TestCase {
    id: testCase
    name: "Dispatch"

    function init() {
        server.clear()
        otherServer.clear()
        tlsServer.clear()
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

    function test_success() {
        var result = run(HttpRequest.get(server.url("/echo")))
        compare(result.err, undefined)
        compare(result.res.status, 200)
        verify(result.res.ok)
    }

    function test_statusErrors_data() {
        return [
            // QNetworkReply::ContentNotFoundError, InternalServerError, ContentAccessDenied...
            { tag: "404", status: 404, code: 203 },
            { tag: "403", status: 403, code: 201 },
            { tag: "400", status: 400, code: 302 },
            { tag: "500", status: 500, code: 401 },
        ]
    }

    function test_statusErrors(row) {
        var result = run(HttpRequest.get(server.url("/status/" + row.status)))
        verify(result.err instanceof Error)
        compare(result.err.status, row.status)
        compare(result.err.code, row.code)
        verify(result.err.message.length > 0)
        compare(result.res.status, row.status)
        compare(result.res.body.message, "status " + row.status, "the error body is decoded")
    }

    function test_connectionRefused() {
        var result = run(HttpRequest.get(fixtures.refusedUrl))
        verify(result.err instanceof Error)
        compare(result.err.code, 1) // ConnectionRefusedError
        compare(result.err.status, undefined)
        verify(!result.err.hasOwnProperty("status"))
        compare(result.res.status, 0)
        compare(result.res.statusType, 0)
        compare(result.res.body, undefined)
    }

    function test_unusableUrls_data() {
        return [
            { tag: "no scheme", url: "not a url" },
            { tag: "undefined", url: undefined },
            { tag: "unknown scheme", url: "gopher://127.0.0.1/x" },
        ]
    }

    function test_unusableUrls(row) {
        var result = run(HttpRequest.get(row.url))
        verify(result.err instanceof Error)
        compare(result.err.code, 301) // ProtocolUnknownError
        compare(result.res.status, 0)
    }

    function test_timeout() {
        var result = run(HttpRequest.get(server.url("/hang")).timeout(100))
        verify(result.err instanceof Error)
        compare(result.err.message, "Timeout of 100 ms exceeded")
        verify(!result.err.hasOwnProperty("code"))
        verify(!result.err.hasOwnProperty("status"))
        compare(result.res.status, 0)
    }

    function test_clearTimeout() {
        var result = run(HttpRequest.get(server.url("/slow/150")).timeout(50).clearTimeout())
        compare(result.err, undefined)
        compare(result.res.status, 200)
    }

    function test_abort() {
        var request = HttpRequest.get(server.url("/hang"))
        var result = { done: false }
        request.end(function(err, res) { result.err = err; result.res = res; result.done = true })
        tryVerify(function() { return server.count() === 1 }, 5000)
        request.abort()
        tryVerify(function() { return result.done }, 5000)
        compare(result.err.code, 5) // OperationCanceledError
        compare(result.res.status, 0)
        request.abort() // nothing runs any more
    }

    // However the reply ends, the callback runs exactly once; whatever follows sees no second
    // end (the server's next answer is a turn of the event loop later).
    function test_abortEndsOnce_data() {
        return [
            { tag: "waiting for the answer", path: "/hang", during: "request" },
            { tag: "twice while waiting", path: "/hang", during: "request", twice: true },
            { tag: "in the callback", path: "/echo", during: "callback" },
        ]
    }

    function test_abortEndsOnce(row) {
        var request = HttpRequest.get(server.url(row.path))
        var ends = []
        var aborted = false
        var abortNow = function () {
            if (aborted)
                return
            aborted = true
            request.abort()
            if (row.twice)
                request.abort()
        }
        request.end(function (err, res) {
            ends.push(res.status)
            if (row.during === "callback")
                abortNow()
        })
        if (row.during === "request") {
            tryVerify(function () { return server.count() === 1 }, 5000)
            abortNow()
        }
        tryVerify(function () { return ends.length > 0 }, 5000)
        compare(run(HttpRequest.get(server.url("/echo"))).res.status, 200)
        compare(ends.length, 1)
        verify(aborted)
    }

    // A time-out that fires while the answer arrives ends the request once, whichever of the
    // two comes first.
    function test_timeoutRacingTheAnswerEndsOnce() {
        var ends = []
        var requests = []
        for (var i = 0; i < 20; ++i) {
            var request = HttpRequest.post(server.url("/slow/" + (40 + i))).timeout(50)
                .send({ i: i })
            requests.push(request)
            request.end((function (index) {
                return function (err, res) {
                    ends.push(index)
                    verify(res.status === 200
                           || (err && err.message === "Timeout of 50 ms exceeded"), String(err))
                }
            })(i))
        }
        tryVerify(function () { return ends.length >= 20 }, 10000)
        compare(run(HttpRequest.get(server.url("/echo"))).res.status, 200)
        compare(ends.length, 20)
        for (var j = 0; j < 20; ++j)
            compare(ends.filter(function (index) { return index === j }).length, 1)
    }

    // A server that closes the connection after reading a request may have done its work.
    // Qt's network layer would send the request again by itself; a request with a body goes
    // out once and ends as a closed connection, so that a POST never creates twice.
    function test_closedConnectionSendsOnce_data() {
        return [
            { tag: "POST", verb: "post", body: { a: 1 } },
            { tag: "POST without body", verb: "post" },
            { tag: "PUT", verb: "put", body: { a: 1 } },
            { tag: "PATCH", verb: "patch", body: { a: 1 } },
            { tag: "POST on a kept-alive connection", verb: "post", body: { a: 1 },
              keptAlive: true },
        ]
    }

    function test_closedConnectionSendsOnce(row) {
        if (row.keptAlive)
            compare(run(HttpRequest.get(server.url("/echo"))).res.status, 200)
        var before = server.count()
        var request = HttpRequest[row.verb](server.url("/close"))
        if (row.body)
            request.send(row.body)
        var result = run(request)
        verify(result.err instanceof Error)
        compare(result.err.code, 2) // RemoteHostClosedError
        compare(result.err.message, "Connection closed")
        compare(result.res.status, 0)
        compare(server.requestsTo("/close").length, 1, "sent once")
        compare(server.count(), before + 1)
        // The next write goes out normally.
        var next = run(HttpRequest[row.verb](server.url("/echo")).send({ b: 2 }))
        compare(next.res.status, 200)
        compare(next.res.body.body, '{"b":2}')
    }

    function test_redirectMethods_data() {
        return [
            { tag: "POST 301", verb: "post", status: 301, method: "GET", body: "" },
            { tag: "POST 302", verb: "post", status: 302, method: "GET", body: "" },
            { tag: "POST 303", verb: "post", status: 303, method: "GET", body: "" },
            { tag: "POST 307", verb: "post", status: 307, method: "POST", body: '{"a":1}' },
            { tag: "POST 308", verb: "post", status: 308, method: "POST", body: '{"a":1}' },
            { tag: "PUT 302", verb: "put", status: 302, method: "GET", body: "" },
            { tag: "PUT 307", verb: "put", status: 307, method: "PUT", body: '{"a":1}' },
            { tag: "PATCH 301", verb: "patch", status: 301, method: "GET", body: "" },
            { tag: "PATCH 308", verb: "patch", status: 308, method: "PATCH", body: '{"a":1}' },
            { tag: "DELETE 302", verb: "del", status: 302, method: "GET", body: "" },
            { tag: "DELETE 307", verb: "del", status: 307, method: "DELETE", body: "" },
            { tag: "HEAD 301", verb: "head", status: 301, method: "HEAD", body: "" },
            { tag: "HEAD 302", verb: "head", status: 302, method: "HEAD", body: "" },
            { tag: "HEAD 303", verb: "head", status: 303, method: "GET", body: "" },
            { tag: "GET 308", verb: "get", status: 308, method: "GET", body: "" },
        ]
    }

    function test_redirectMethods(row) {
        var request = HttpRequest[row.verb](server.url("/redirect/" + row.status + "/1"))
        if (row.verb !== "del" && row.verb !== "get" && row.verb !== "head")
            request.send({ a: 1 })
        var result = run(request)
        compare(result.err, undefined)
        compare(result.res.status, 200)
        compare(server.count(), 2)
        var first = server.requests()[0]
        var second = server.requests()[1]
        compare(first.path, "/redirect/" + row.status + "/1")
        compare(second.path, "/redirect/" + row.status + "/0")
        compare(second.method, row.method)
        compare(second.body, row.body)
        compare(request.method, row.method)
    }

    function test_redirectLimit_data() {
        return [
            { tag: "five followed", hops: 5, limit: undefined, error: undefined, requests: 6,
              status: 200 },
            { tag: "sixth fails", hops: 6, limit: undefined, error: "Too many redirects",
              requests: 6, status: 302 },
            { tag: "limit 0", hops: 1, limit: 0, error: "Too many redirects", requests: 1,
              status: 302 },
            { tag: "limit 2", hops: 3, limit: 2, error: "Too many redirects", requests: 3,
              status: 302 },
            { tag: "negative limit", hops: 1, limit: -1, error: "Too many redirects",
              requests: 1, status: 302 },
        ]
    }

    function test_redirectLimit(row) {
        var request = HttpRequest.get(server.url("/redirect/302/" + row.hops))
        if (row.limit !== undefined)
            request.redirects(row.limit)
        var result = run(request)
        compare(result.err === undefined ? undefined : result.err.message, row.error)
        if (row.error)
            verify(!result.err.hasOwnProperty("code"))
        compare(result.res.status, row.status)
        compare(server.count(), row.requests)
    }

    function test_redirectSendsAgain() {
        var events = 0
        var started = 0
        var request = HttpRequest.get(server.url("/redirect/307/2")).timeout(2000)
            .on("request", function() { ++events })
        request.started.connect(function() { ++started })
        var result = run(request)
        compare(result.err, undefined)
        compare(events, 3)
        compare(started, 3)
    }

    function test_redirectRestartsTimeout() {
        // Three answers of 400 ms each: every hop stays within the time-out, all together not.
        var result = run(HttpRequest.get(server.url("/slowredirect/400/2")).timeout(1000))
        compare(result.err, undefined)
        compare(result.res.status, 200)
        compare(server.count(), 3)
    }

    // Only http and https are followed; a server cannot send the client to local files,
    // resources or content of its own making.
    function test_redirectToOtherScheme_data() {
        return [
            { tag: "file", to: "file:///etc/passwd", status: 302 },
            { tag: "qrc", to: "qrc:/qml/Main.qml", status: 302 },
            { tag: "qrc short", to: "qrc:///qt-project.org/qmldir", status: 307 },
            { tag: "data", to: "data:text/plain,injected", status: 301 },
            { tag: "ftp", to: "ftp://127.0.0.1/file", status: 303 },
            { tag: "upper-case FILE", to: "FILE:///etc/passwd", status: 308 },
        ]
    }

    function test_redirectToOtherScheme(row) {
        ignoreWarning("Invalid redirect URL scheme")
        var result = run(HttpRequest.get(server.url("/redirect-to/" + row.status + "?to=" +
                                                    encodeURIComponent(row.to))))
        compare(result.err.message, "Invalid redirect URL scheme")
        compare(result.res.status, row.status)
        compare(server.count(), 1)
    }

    function test_redirectToOtherWebSchemeIsFollowed() {
        var result = run(HttpRequest.get(server.url("/redirect-to/302?to=" +
                                                    encodeURIComponent(otherServer.url("/echo")))))
        compare(result.err, undefined)
        compare(result.res.status, 200)
        compare(otherServer.lastRequest().path, "/echo")
    }

    // Qt names a redirection target only for 301, 302, 303, 307 and 308; any other 3xx
    // with a Location is an ordinary response.
    function test_otherRedirectStatusIsAResponse_data() {
        return [ { tag: "300", status: 300 }, { tag: "305", status: 305 } ]
    }

    function test_otherRedirectStatusIsAResponse(row) {
        var result = run(HttpRequest.get(server.url("/redirect/" + row.status + "/1")))
        compare(result.err, undefined)
        compare(result.res.status, row.status)
        compare(server.count(), 1)
    }

    function test_sameOriginRedirectKeepsCredentials() {
        run(HttpRequest.get(server.url("/setcookie?c=" + encodeURIComponent("sid=abc; Path=/"))))
        server.clear()
        var result = run(HttpRequest.get(server.url("/redirect/302/1")).auth("u", "p")
                         .set("X-Keep", "1"))
        compare(result.err, undefined)
        var followed = server.lastRequest()
        compare(followed.path, "/redirect/302/0")
        compare(followed.headers["authorization"], "Basic dTpw")
        compare(followed.headers["cookie"], "sid=abc")
        compare(followed.headers["x-keep"], "1")
    }

    // Another origin (another port, another host name) gets neither the Authorization header
    // nor cookies.
    function test_crossOriginRedirectDropsCredentials_data() {
        var auth = function(r) { r.auth("u", "p") }
        var headers = function(r) { r.set({ "authorization": "Bearer t", "Cookie": "manual=1" }) }
        var otherPort = function() { return otherServer.url("/echo") }
        var otherHost = function() { return "http://localhost:" + server.port + "/echo" }
        return [
            { tag: "auth builder", build: auth, target: otherPort, at: "other" },
            { tag: "header object", build: headers, target: otherPort, at: "other" },
            { tag: "other host name", build: auth, target: otherHost, at: "same" },
            { tag: "other host name, header object", build: headers, target: otherHost,
              at: "same" },
        ]
    }

    function test_crossOriginRedirectDropsCredentials(row) {
        run(HttpRequest.get(server.url("/setcookie?c=" + encodeURIComponent("sid=abc; Path=/"))))
        server.clear()
        var request = HttpRequest.get(server.url("/redirect-to/307?to=" +
                                                 encodeURIComponent(row.target())))
            .set("X-Keep", "1")
        row.build(request)
        var result = run(request)
        compare(result.err, undefined)
        compare(result.res.status, 200)
        var first = server.requests()[0]
        verify(first.headers["authorization"] !== undefined)
        var landed = row.at === "other" ? otherServer : server
        compare(landed.requestsTo("/redirect-to").length, row.at === "other" ? 0 : 1)
        compare(landed.count(), row.at === "other" ? 1 : 2)
        var followed = landed.lastRequest()
        compare(followed.headers["authorization"], undefined)
        compare(followed.headers["cookie"], undefined)
        compare(followed.headers["x-keep"], "1")
    }

    function test_httpsToHttpRedirectDropsCredentials() {
        var result = run(HttpRequest.get(tlsServer.url("/redirect-to/302?to=" +
                                                       encodeURIComponent(server.url("/echo"))))
                         .setCertificatePath(fixtures.certificatePath)
                         .auth("u", "p"))
        compare(result.err, undefined)
        compare(tlsServer.lastRequest().headers["authorization"], "Basic dTpw")
        compare(server.count(), 1)
        compare(server.lastRequest().headers["authorization"], undefined)
    }

    // Where each sending of a redirected request goes, and with what. A finished request keeps
    // its state, the URL a redirect led it to included, for a later sending; its credentials
    // and query items still belong to the origin the script named, on every sending. A target
    // keeps its own query. Once an exchange has left the origin, its credentials stay behind
    // even where it returns.
    function test_redirectTable_data() {
        var to = function(target) {
            return server.url("/redirect-to/302?to=" + encodeURIComponent(target))
        }
        var bearer = function(r) { r.set("Authorization", "Bearer t") }
        var basic = function(r) { r.auth("u", "p") }
        var returning = to(otherServer.url("/redirect-to/302?to=" +
                                           encodeURIComponent(server.url("/echo?back=1"))))
        return [
            { tag: "second sending, header object", url: to(otherServer.url("/echo")),
              build: bearer, sends: 2, site: ["Bearer t"], other: [undefined, undefined] },
            { tag: "second sending, auth builder", url: to(otherServer.url("/echo")),
              build: basic, sends: 2, site: ["Basic dTpw"], other: [undefined, undefined] },
            { tag: "second sending, query items", url: to(otherServer.url("/echo")),
              build: function(r) { bearer(r); r.query({ token: "secret" }) }, sends: 2,
              site: ["Bearer t"], other: [undefined, undefined], otherQuery: "" },
            { tag: "target's own query", url: to(otherServer.url("/echo?own=1")),
              build: function(r) { bearer(r); r.query({ token: "secret" }) }, sends: 1,
              site: ["Bearer t"], other: [undefined], otherQuery: "own=1" },
            { tag: "chain that returns to the site", url: returning, build: bearer, sends: 1,
              site: ["Bearer t", undefined], other: [undefined], siteLast: "/echo",
              siteQuery: "back=1" },
            { tag: "chain that returns, second sending", url: returning, build: bearer,
              sends: 2, site: ["Bearer t", undefined, "Bearer t"], other: [undefined],
              siteLast: "/echo", siteQuery: "back=1" },
        ]
    }

    function test_redirectTable(row) {
        var request = HttpRequest.get(row.url)
        row.build(request)
        for (var i = 0; i < row.sends; ++i) {
            var result = run(request)
            compare(result.err, undefined)
            compare(result.res.status, 200)
        }
        var check = function(landed, expected) {
            var requests = landed.requests()
            compare(requests.length, expected.length)
            for (var j = 0; j < requests.length; ++j)
                compare(requests[j].headers["authorization"], expected[j], requests[j].path)
            return requests
        }
        var atSite = check(server, row.site)
        var atOther = check(otherServer, row.other)
        for (var k = 0; k < atOther.length; ++k) {
            verify(atOther[k].query.indexOf("secret") < 0, atOther[k].query)
            if (row.otherQuery !== undefined)
                compare(atOther[k].query, row.otherQuery)
        }
        if (row.siteLast !== undefined) {
            compare(atSite[atSite.length - 1].path, row.siteLast)
            compare(atSite[atSite.length - 1].query, row.siteQuery)
        }
    }

    function test_thenRejectsAndSendsOnce() {
        var request = HttpRequest.get(server.url("/status/500"))
        var outcome = {}
        request.then(function(res) { outcome.res = res }, function(err) { outcome.err = err })
        tryVerify(function() { return outcome.err !== undefined }, 5000)
        compare(outcome.err.status, 500)
        compare(outcome.res, undefined)
        var second = {}
        request.then(undefined, function(err) { second.err = err })
        verify(second.err === outcome.err, "a second then chains on the same promise")
        wait(50)
        compare(server.count(), 1)
    }

    function test_thenFulfilsWithResponse() {
        var outcome = {}
        HttpRequest.get(server.url("/echo"))
            .then(function(res) { outcome.status = res.status; return res.body.method })
            .then(function(method) { outcome.method = method })
        tryVerify(function() { return outcome.method !== undefined }, 5000)
        compare(outcome.status, 200)
        compare(outcome.method, "GET")
    }

    function test_progressEvents() {
        var downloads = []
        var uploads = []
        var signals = 0
        var body = ""
        for (var i = 0; i < 2000; ++i)
            body += "x"
        var request = HttpRequest.post(server.url("/content?type=text/plain&body=" + body))
            .type("text/plain").send(body)
            .on("progress", function(e) {
                (e.direction === "upload" ? uploads : downloads).push(e)
            })
        request.progress.connect(function() { ++signals })
        var result = run(request)
        compare(result.res.text.length, 2000)
        verify(downloads.length > 0)
        verify(uploads.length > 0)
        var last = downloads[downloads.length - 1]
        compare(last.loaded, 2000)
        compare(last.total, 2000)
        compare(last.percent, 100)
        var uploaded = uploads.filter(function(e) { return e.total === 2000 })
        verify(uploaded.length > 0)
        compare(uploaded[uploaded.length - 1].loaded, 2000)
        compare(uploaded[uploaded.length - 1].percent, 100)
        // At its end the reply reports an upload of nothing out of nothing: percent 0.
        var empty = uploads.filter(function(e) { return e.total === 0 })
        for (var i = 0; i < empty.length; ++i)
            compare(empty[i].percent, 0)
        compare(signals, downloads.length + uploads.length)
    }

    // The body is kept whole until the exchange ends, and the time-out never fires while
    // bytes flow: past its size limit the exchange fails instead, with what arrived dropped.
    // The default row runs first, before any row sets the limit for every request.
    function test_responseSizeLimit_data() {
        var mib = 1024 * 1024
        var exceeded = function(bytes) {
            return "Maximum response size of " + bytes + " bytes exceeded"
        }
        return [
            { tag: "default limit, announced length", path: "/stream?length=" + 300 * mib,
              error: exceeded(200 * mib) },
            { tag: "endless body, limit of the request", path: "/stream", limit: 4 * mib,
              error: exceeded(4 * mib) },
            { tag: "announced length beyond the request's limit",
              path: "/stream?length=" + 64 * mib, limit: 4 * mib, error: exceeded(4 * mib) },
            { tag: "endless body, limit of every request", path: "/stream", global: 2 * mib,
              error: exceeded(2 * mib) },
            { tag: "limit of the request above that of every request",
              path: "/stream?length=" + 3 * mib, global: mib, limit: 4 * mib, length: 3 * mib },
            { tag: "no limit for the request", path: "/stream?length=" + 3 * mib, global: mib,
              limit: 0, length: 3 * mib },
            { tag: "body as large as the limit", path: "/stream?length=" + mib, limit: mib,
              length: mib },
        ]
    }

    function test_responseSizeLimit(row) {
        if (row.global !== undefined)
            HttpRequest.config({ maxResponseSize: row.global })
        var request = HttpRequest.get(server.url(row.path))
        if (row.limit !== undefined)
            request.maxResponseSize(row.limit)
        var loaded = 0
        request.on("progress", function(e) { loaded = Math.max(loaded, e.loaded) })
        var result = run(request)
        HttpRequest.config({ maxResponseSize: 200 * 1024 * 1024 })
        compare(result.res.status, 200)
        if (row.error === undefined) {
            compare(result.err, undefined)
            compare(result.res.text.length, row.length)
            compare(loaded, row.length)
            return
        }
        verify(result.err instanceof Error)
        compare(result.err.message, row.error)
        compare(result.err.code, undefined)
        compare(result.res.body, undefined)
        compare(result.res.text, "")
        // What arrived stayed below the limit, and the server was stopped soon after it: only
        // what the sockets and the network thread held was sent beyond.
        var limit = row.limit !== undefined ? row.limit : row.global !== undefined
                                                         ? row.global : 200 * 1024 * 1024
        verify(loaded <= limit, loaded + " bytes reported")
        tryVerify(function() { return server.streams() === 0 }, 5000)
        if (row.path.indexOf("length=") >= 0) {
            // A length announced beyond the limit ends the exchange before the body is read:
            // the script saw none of it, and the server wrote only what fits into the
            // sockets' buffers before the connection closed (Linux lets a receive buffer grow
            // to 32 MiB and a send buffer to 4 MiB; a busy machine fills them).
            compare(loaded, 0)
            verify(server.streamed() < 64 * 1024 * 1024, server.streamed() + " bytes sent")
        } else {
            verify(server.streamed() < limit + 64 * 1024 * 1024,
                   server.streamed() + " bytes sent")
        }
    }

    // Only a number of 0 or less switches a limit off, and a fraction of a byte is a whole
    // one: any other value that is no number of bytes leaves the limit in force and says so.
    // A value for every request is given before the request is made, which takes it.
    function test_responseSizeLimitNotANumber_data() {
        var mib = 1024 * 1024
        var rows = []
        var values = [
            { name: "text", value: "1MB", limit: mib, warns: true },
            { name: "undefined", value: undefined, limit: mib, warns: true },
            { name: "NaN", value: NaN, limit: mib, warns: true },
            { name: "null", value: null, limit: mib, warns: true },
            { name: "object", value: {}, limit: mib, warns: true },
            { name: "half a byte", value: 0.5, limit: 1, warns: false },
            { name: "almost a byte", value: 0.999, limit: 1, warns: false },
            { name: "a byte and a half", value: 1.5, limit: 2, warns: false },
        ]
        for (var i = 0; i < values.length; ++i) {
            rows.push({ tag: "request, " + values[i].name, request: values[i] })
            rows.push({ tag: "every request, " + values[i].name, global: values[i] })
        }
        return rows
    }

    function test_responseSizeLimitNotANumber(row) {
        var mib = 1024 * 1024
        var given = row.request !== undefined ? row.request : row.global
        HttpRequest.config({ maxResponseSize: mib })
        if (given.warns)
            ignoreWarning("maxResponseSize expects a number of bytes (0 or less for no limit); "
                          + "the limit stays as it was")
        failOnWarning(/maxResponseSize/)
        if (row.global !== undefined)
            HttpRequest.config({ maxResponseSize: given.value })
        var request = HttpRequest.get(server.url("/stream?length=" + 3 * mib))
        if (row.request !== undefined)
            request.maxResponseSize(given.value)
        var result = run(request)
        HttpRequest.config({ maxResponseSize: 200 * mib })
        verify(result.err instanceof Error)
        compare(result.err.message, "Maximum response size of " + given.limit + " bytes exceeded")
        compare(result.res.text, "")
    }

    function test_jsonTypeWithCharsetViaHeaderObject() {
        var request = HttpRequest.post(server.url("/echo"))
        request.data = { a: 1 }
        request.set("Content-Type", "application/json; charset=utf-8")
        run(request)
        compare(server.lastRequest().body, '{"a":1}')
        compare(server.lastRequest().headers["content-type"], "application/json; charset=utf-8")
    }

    function test_stringBodyUnchanged_data() {
        return [
            { tag: "json", type: "application/json" },
            { tag: "form", type: "application/x-www-form-urlencoded" },
            { tag: "other", type: "text/x-custom" },
        ]
    }

    function test_stringBodyUnchanged(row) {
        var request = HttpRequest.post(server.url("/echo")).type(row.type)
        request.data = "{not: json} & a=b"
        run(request)
        compare(server.lastRequest().body, "{not: json} & a=b")
    }

    function test_otherTypeUsesText() {
        var request = HttpRequest.post(server.url("/echo")).type("text/plain")
        request.data = 42
        run(request)
        compare(server.lastRequest().body, "42")
    }

    function test_cacheControlEnum() {
        compare(HttpCacheControl.AlwaysNetwork, 0)
        compare(HttpCacheControl.PreferNetwork, 1)
        compare(HttpCacheControl.PreferCache, 2)
        compare(HttpCacheControl.AlwaysCache, 3)
        var failed = false
        try {
            Qt.createQmlObject("import Sarvo 4.0; HttpCacheControl {}", testCase)
        } catch (e) {
            failed = true
            verify(e.qmlErrors[0].message.indexOf("Plumeagent CacheControl enums.") >= 0,
                   e.qmlErrors[0].message)
        }
        verify(failed)
    }

    // The limit counts what the script would receive, not what crossed the network: a
    // compressed body unpacks to many times its size.
    function test_compressedBodyCountsUnpacked() {
        var mib = 1024 * 1024
        var request = HttpRequest.get(server.url("/deflate?length=" + 3 * mib))
        request.maxResponseSize(mib)
        var result = run(request)
        verify(result.err instanceof Error)
        compare(result.err.message, "Maximum response size of " + mib + " bytes exceeded")
        compare(result.res.text, "")
        var whole = run(HttpRequest.get(server.url("/deflate?length=" + 3 * mib)))
        compare(whole.err, undefined)
        compare(whole.res.text.length, 3 * mib)
    }
}
