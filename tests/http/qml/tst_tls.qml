import QtQml
import QtTest
import Sarvo 4.0

// HTTPS against the test's own servers, with the certificate made for the test.
TestCase {
    name: "Tls"

    function init() {
        tlsServer.clear()
        tls13Server.clear()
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

    // Runs after a request that trusted the test certificate (alphabetical order): the
    // connection Qt kept for that one must not lend its trust to this one.
    function test_zUntrustedAfterPinnedFails() {
        run(HttpRequest.get(tlsServer.url("/echo")).setCertificatePath(fixtures.certificatePath))
        tlsServer.clear()
        var result = run(HttpRequest.get(tlsServer.url("/echo")))
        compare(result.err.code, 6)
        compare(tlsServer.count(), 0)
    }

    function test_untrustedCertificateFails() {
        var result = run(HttpRequest.get(tlsServer.url("/echo")))
        verify(result.err instanceof Error)
        compare(result.err.code, 6) // SslHandshakeFailedError
        compare(result.res.status, 0)
        compare(tlsServer.count(), 0)
    }

    function test_missingCertificateFileWarns() {
        ignoreWarning('Could not read PEM certificate from "/nonexistent/cert.pem"')
        var result = run(HttpRequest.get(tlsServer.url("/echo"))
                         .setCertificatePath("/nonexistent/cert.pem"))
        compare(result.err.code, 6)
    }

    function test_pinnedCertificate() {
        var result = run(HttpRequest.post(tlsServer.url("/echo"), { a: 1 })
                         .setCertificatePath(fixtures.certificatePath))
        compare(result.err, undefined)
        compare(result.res.status, 200)
        compare(tlsServer.lastRequest().body, '{"a":1}')
    }

    function test_secureConnectEvent_data() {
        return [
            { tag: "TLS 1.2", server: tlsServer, protocol: "TLSv1.2" },
            { tag: "TLS 1.3", server: tls13Server, protocol: "unknown" },
        ]
    }

    function test_secureConnectEvent(row) {
        var events = []
        var result = run(HttpRequest.get(row.server.url("/echo"))
                         .setCertificatePath(fixtures.certificatePath)
                         .on("secureconnect", function(e) { events.push(e) }))
        compare(result.err, undefined)
        compare(events.length, 1)
        var event = events[0]
        compare(event.getProtocol(), row.protocol)
        var cipher = event.getCipher()
        verify(cipher.name.length > 0)
        verify(cipher.version.length > 0)

        var certificate = event.getPeerCertificate()
        verify(certificate !== event.getPeerCertificate(), "a new object on every call")
        var subject = certificate.subject
        compare([subject.C, subject.ST, subject.L, subject.O, subject.CN],
                ["DE", "Berlin", "", "Sarvo Test", "127.0.0.1"])
        // Both units, joined by one blank, in the order the certificate reader lists them.
        compare(subject.OU.split(" Unit ").length, 2)
        compare(subject.OU.replace("Unit One", "").replace("Unit Two", ""), " ")
        compare(Object.keys(certificate.subject), ["C", "ST", "L", "O", "OU", "CN"])
        compare(certificate.issuerInfo.CN, "127.0.0.1")
        compare(certificate.issuer, undefined)
        compare(certificate.serialNumber, "01:0a:ff")
        compare(certificate.fingerprint, fixtures.certificateFingerprint)
        verify(/^([0-9a-f]{2}:){19}[0-9a-f]{2}$/.test(certificate.fingerprint))
        verify(certificate.raw.byteLength > 0)
        verify(certificate.valid_from < new Date())
        verify(certificate.valid_to > new Date())
    }

    function test_noListenerNoEvent() {
        var other = []
        var result = run(HttpRequest.get(tlsServer.url("/echo"))
                         .setCertificatePath(fixtures.certificatePath)
                         .on("response", function(r) { other.push(r) }))
        compare(result.err, undefined)
        compare(other.length, 1)
    }
}
