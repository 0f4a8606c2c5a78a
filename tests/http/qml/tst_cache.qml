import QtQml
import QtTest
import Sarvo 4.0

// The disk cache installed with the default options.
TestCase {
    name: "Cache"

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

    function test_secondRequestServedFromCache_data() {
        return [
            { tag: "default", path: "/cached?v=1", mode: undefined },
            { tag: "prefer cache", path: "/cached?v=2", mode: HttpCacheControl.PreferCache },
        ]
    }

    function test_secondRequestServedFromCache(row) {
        server.clear()
        var first = run(HttpRequest.get(server.url(row.path))).res
        compare(first.fromCache, false)
        compare(first.body.hits, 1)
        var request = HttpRequest.get(server.url(row.path))
        if (row.mode !== undefined)
            request.cacheLoad(row.mode)
        var second = run(request).res
        compare(second.fromCache, true)
        compare(second.status, 200)
        compare(second.body.hits, 1, "the cached body")
        compare(server.count(), 1, "the server saw one request")
    }

    function test_alwaysNetworkBypassesCache() {
        server.clear()
        run(HttpRequest.get(server.url("/cached?v=3")))
        var second = run(HttpRequest.get(server.url("/cached?v=3"))
                         .cacheLoad(HttpCacheControl.AlwaysNetwork)).res
        compare(second.fromCache, false)
        compare(server.count(), 2)
    }

    function test_cacheSaveOff() {
        server.clear()
        run(HttpRequest.get(server.url("/cached?v=4")).cacheSave(false))
        var second = run(HttpRequest.get(server.url("/cached?v=4"))).res
        compare(second.fromCache, false)
        compare(server.count(), 2)
    }

    function test_alwaysCacheWithoutEntryFails() {
        server.clear()
        var result = run(HttpRequest.get(server.url("/cached?v=never"))
                         .cacheLoad(HttpCacheControl.AlwaysCache))
        verify(result.err instanceof Error)
        compare(server.count(), 0)
    }
}
