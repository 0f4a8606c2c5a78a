import QtQml
import QtTest
import Sarvo 4.0

// The persistent cookie jar within one process (the next process is tst_httpprocess).
TestCase {
    name: "Cookies"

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

    function test_1_serverCookiesAreSentBack() {
        HttpRequest.clearCookies()
        run(HttpRequest.get(server.url("/setcookie?c=" + encodeURIComponent("sid=abc; Path=/")
                                       + "&c=" + encodeURIComponent("keep=1; Max-Age=3600"))))
        run(HttpRequest.get(server.url("/echo")))
        var cookie = server.lastRequest().headers["cookie"]
        verify(cookie.indexOf("sid=abc") >= 0, cookie)
        verify(cookie.indexOf("keep=1") >= 0, cookie)
    }

    function test_2_fileHoldsPersistentCookiesForOwnerOnly() {
        var path = fixtures.cookieFilePath()
        // The jar writes its file on the turn of the event loop after a change.
        tryVerify(function() { return fixtures.readFile(path).length > 0 }, 5000, path)
        compare(fixtures.permissions(path), 0o600)
        var text = fixtures.readFile(path)
        verify(text.indexOf("keep=1; expires=") === 0, text)
        verify(text.indexOf("sid=abc") < 0, "session cookies stay out of the file")
        verify(text.endsWith("\n"))
    }

    function test_3_scriptCookies() {
        HttpRequest.clearCookies()
        compare(HttpRequest.cookie, "")
        HttpRequest.cookie = "a=1"
        compare(HttpRequest.cookie, "a=1")
        HttpRequest.cookie = "a=2"
        compare(HttpRequest.cookie, "a=2")
        HttpRequest.cookie = "h=1; HttpOnly"
        compare(HttpRequest.cookie, "a=2", "HttpOnly cookies are not shown")
        HttpRequest.cookie = "h=2"
        compare(HttpRequest.cookie, "a=2", "nor replaced by scripts")
        HttpRequest.cookie = "b=3; expires=Wed, 01-Jan-2031 00:00:00 GMT"
        compare(HttpRequest.cookie, "a=2;b=3; expires=Wed, 01-Jan-2031 00:00:00 GMT")
        tryVerify(function() {
            return fixtures.readFile(fixtures.cookieFilePath()).indexOf("b=3") === 0
        }, 5000)
    }

    function test_4_clearCookiesEmptiesTheFile() {
        HttpRequest.cookie = "c=4; Max-Age=3600"
        tryVerify(function() { return fixtures.readFile(fixtures.cookieFilePath()).length > 0 },
                  5000)
        HttpRequest.clearCookies()
        compare(HttpRequest.cookie, "")
        tryVerify(function() { return fixtures.readFile(fixtures.cookieFilePath()) === "" }, 5000)
        run(HttpRequest.get(server.url("/echo")))
        compare(server.lastRequest().headers["cookie"], undefined)
    }

    function test_5_configAfterFirstUseChangesNothing() {
        HttpRequest.config({ cookieJar: false, cache: false })
        HttpRequest.cookie = "late=1"
        compare(HttpRequest.cookie, "late=1")
    }
}
