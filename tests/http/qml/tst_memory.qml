import QtQml
import QtTest
import Sarvo 4.0

// What the client hands to scripts is freed by the garbage collector once no script refers to
// it and its work is done; what is still at work is never freed.
TestCase {
    id: testCase
    name: "Memory"

    readonly property var classes: [
        "com::mossgrove::plumeagent::RequestPrototype",
        "com::mossgrove::plumeagent::ResponsePrototype",
        "com::mossgrove::plumeagent::Promise",
        "com::mossgrove::plumeagent::MultiPromiseExecutor",
        "com::mossgrove::plumeagent::Image",
        "com::mossgrove::plumeagent::SecureConnectEvent",
        "com::mossgrove::plumeagent::SslCertificate",
        "QNetworkReplyHttpImpl",
    ]

    function counts() {
        var result = {}
        for (var i = 0; i < classes.length; ++i)
            result[classes[i]] = liveObjects.count(classes[i])
        return result
    }

    // Collects until the counts are back where they were; the collector frees objects of a
    // script's dropped wrappers on the next turn of the event loop.
    function verifyFreedDownTo(start) {
        var deadline = Date.now() + 30000
        var now = null
        do {
            gc()
            wait(20)
            now = counts()
        } while (JSON.stringify(now) !== JSON.stringify(start) && Date.now() < deadline)
        compare(JSON.stringify(now), JSON.stringify(start))
    }

    function startCounts() {
        gc()
        wait(0)
        gc()
        wait(0)
        return counts()
    }

    // The requests are made in a function of their own, so that no frame of the test keeps one.
    function sendBatch(size, state) {
        for (var i = 0; i < size; ++i) {
            var request = HttpRequest.get(server.url("/echo")).query({ i: i })
            switch (i % 4) {
            case 0:
                request.end(function(err, res) {
                    if (!err && res.status === 200)
                        ++state.ok
                    ++state.done
                })
                break
            case 1:
                request.then(function(res) {
                    if (res.body.path === "/echo")
                        ++state.ok
                    ++state.done
                })
                break
            case 2:
                HttpRequest.post(server.url("/echo"), { n: i }).on("response", function(res) {
                    if (res.ok)
                        ++state.ok
                }).end(function() { ++state.done })
                break
            default:
                request.then(function(res) { return Promise.all([res, 1, Promise.resolve(2)]) })
                    .then(function(all) {
                        if (all[0].status === 200 && all[2] === 2)
                            ++state.ok
                        ++state.done
                    })
            }
        }
    }

    function test_finishedRequestsAreFreed() {
        var start = startCounts()
        var total = 10000
        var batch = 500
        var state = { ok: 0, done: 0 }
        for (var sent = 0; sent < total; sent += batch) {
            sendBatch(batch, state)
            tryVerify(function() { return state.done === sent + batch }, 60000)
            server.clear()
        }
        compare(state.ok, total)
        verifyFreedDownTo(start)
    }

    function startUnreferenced(count, results) {
        for (var i = 0; i < count; ++i) {
            if (i % 2) {
                HttpRequest.get(server.url("/slow/300")).end(function(err, res) {
                    results.push(res.status)
                })
            } else {
                HttpRequest.get(server.url("/slow/300")).then(function(res) {
                    results.push(res.status)
                })
            }
        }
    }

    function test_runningRequestsAreNotCollected() {
        var start = startCounts()
        var results = []
        startUnreferenced(20, results)
        var requestClass = "com::mossgrove::plumeagent::RequestPrototype"
        // The collector runs over and over while the server holds the answers back.
        tryVerify(function() {
            gc()
            verify(liveObjects.count(requestClass) >= start[requestClass] + 20 - results.length)
            return results.length === 20
        }, 10000)
        compare(results.filter(function(status) { return status === 200 }).length, 20)
        verifyFreedDownTo(start)
    }

    function readImages(count, sizes) {
        for (var i = 0; i < count; ++i) {
            var image = HttpImageUtils.createReader(i % 2 ? fixtures.pngPath : fixtures.pngDataUri)
            image.setScaledSize(100, 50, 1).read()
            sizes.push(image.toJSON().length)
        }
    }

    function test_imagesAreFreed() {
        var start = startCounts()
        var sizes = []
        readImages(200, sizes)
        compare(sizes.length, 200)
        verify(sizes.every(function(size) { return size > 30 }))
        verifyFreedDownTo(start)
    }

    function secureRequests(count, state) {
        for (var i = 0; i < count; ++i) {
            HttpRequest.get(tlsServer.url("/echo"))
                .setCertificatePath(fixtures.certificatePath)
                .on("secureconnect", function(event) {
                    state.fingerprints.push(event.getPeerCertificate().fingerprint)
                    state.protocols.push(event.getProtocol())
                })
                .end(function(err) {
                    if (!err)
                        ++state.ok
                    ++state.done
                })
        }
    }

    function test_tlsEventsAndCertificatesAreFreed() {
        var start = startCounts()
        var state = { ok: 0, done: 0, fingerprints: [], protocols: [] }
        secureRequests(20, state)
        tryVerify(function() { return state.done === 20 }, 20000)
        compare(state.ok, 20)
        verify(state.fingerprints.length > 0, "at least one handshake was reported")
        verify(state.fingerprints.every(function(f) { return f === fixtures.certificateFingerprint }))
        state = null
        verifyFreedDownTo(start)
    }

    function combine(count, state) {
        for (var i = 0; i < count; ++i) {
            var pending = []
            var resolvers = []
            for (var k = 0; k < 3; ++k) {
                pending.push(Promise.create(function(resolve) { resolvers.push(resolve) }))
            }
            Promise.all(pending).then(function(values) { state.all.push(values.join()) })
            Promise.race(pending).then(function(value) { state.race.push(value) })
            // The chain waits on a promise that no script holds but the chain itself.
            Promise.resolve(1).then(function() { return pending[2] })
                .then(function(value) { state.chained.push(value) })
            for (k = 0; k < 3; ++k)
                state.settle.push([resolvers[k], k])
        }
    }

    // Makes the chains, lets the collector run while they wait, then settles them; all in a
    // frame of its own, so that nothing of the test function keeps a promise.
    function combineAndSettle(count, state) {
        var settle = []
        combine(count, { all: state.all, race: state.race, chained: state.chained,
                         settle: settle })
        // Nothing is settled yet, and the collector must not drop the waiting chains.
        gc()
        wait(0)
        gc()
        for (var i = 0; i < settle.length; ++i)
            settle[i][0](settle[i][1])
    }

    function test_settledPromisesAreFreed() {
        var start = startCounts()
        var state = { all: [], race: [], chained: [] }
        combineAndSettle(300, state)
        compare(state.all.length, 300)
        verify(state.all.every(function(v) { return v === "0,1,2" }))
        compare(state.race.length, 300)
        compare(state.chained.length, 300)
        verify(state.chained.every(function(v) { return v === 2 }))
        verifyFreedDownTo(start)
    }
    // Each request gets a frame of its own, so that its listeners refer to that request only.
    function sendReferringToItself(kind, index, state) {
        var request = HttpRequest.get(server.url("/echo")).query({ i: index })
        var check = function() {
            if (request.url.indexOf("i=" + index) >= 0)
                ++state.seen
        }
        switch (kind) {
        case "end listener":
            request.on("end", check).end(function() { ++state.done })
            break
        case "every listener":
            request.on("request", check).on("progress", function() { request.method })
                .on("end", check).on("response", check)
                .end(function() { check(); ++state.done })
            break
        case "promise":
            request.on("response", check).then(function(res) {
                check()
                ++state.done
            })
            break
        case "never sent":
            request.on("end", check).on("response", function() { request.abort() })
            ++state.done
            break
        }
    }

    function sendAllReferringToThemselves(kind, count, state) {
        for (var i = 0; i < count; ++i)
            sendReferringToItself(kind, i, state)
    }

    // Listeners are ordinary code that refers to its request; once the request is done and no
    // script holds it, the request and the listeners go together.
    function test_requestsWhoseListenersReferToThemAreFreed_data() {
        return [
            { tag: "end listener", seen: 200 },
            { tag: "every listener", seen: 4 * 200 },
            { tag: "promise", seen: 2 * 200 },
            { tag: "never sent", seen: 0 },
        ]
    }

    function test_requestsWhoseListenersReferToThemAreFreed(row) {
        var start = startCounts()
        var state = { seen: 0, done: 0 }
        sendAllReferringToThemselves(row.tag, 200, state)
        tryVerify(function() { return state.done === 200 }, 30000)
        compare(state.seen, row.seen)
        server.clear()
        verifyFreedDownTo(start)
    }
}
