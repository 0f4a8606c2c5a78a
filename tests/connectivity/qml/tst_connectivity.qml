import QtQuick
import QtTest
import Sarvo 4.0
import ConnectivityFixtures 1.0

TestCase {
    id: testCase
    name: "Connectivity"
    when: windowShown

    DownloadServer { id: server }
    WebSocketPeer { id: peer }

    Component {
        id: resourceComponent
        DownloadableResource {}
    }

    Component {
        id: socketComponent
        WebSocket {}
    }

    SignalSpy { id: finishedSpy; signalName: "downloadFinished" }

    function test_packageFromQml_data() {
        return [
            { tag: "package", extract: true, path: "/pkg.zip", error: DownloadableResource.NoError },
            { tag: "missing", extract: true, path: "/absent.zip",
              error: DownloadableResource.NetworkError },
            { tag: "denied", extract: true, path: "/denied.zip",
              error: DownloadableResource.UnauthorizedError },
            { tag: "single file", extract: false, path: "/notes.txt",
              error: DownloadableResource.NoError }
        ]
    }

    function test_packageFromQml(data) {
        server.serveZip("/pkg.zip", { "index.txt": "hello", "img/logo.txt": "logo" })
        server.serveError("/denied.zip", 403)
        server.serveText("/notes.txt", "notes")
        var resource = createTemporaryObject(resourceComponent, testCase, {
            storageName: "qml-" + data.tag.replace(" ", "-"),
            storageLocation: FileUtils.AppDataLocation,
            extractAsPackage: data.extract,
            source: server.urlFor(data.path)
        })
        verify(resource)
        compare(resource.status, DownloadableResource.UnAvailable)
        compare(resource.statusText, "UnAvailable")
        finishedSpy.clear()
        finishedSpy.target = resource
        resource.download()
        compare(resource.statusText, "Downloading")
        finishedSpy.wait(10000)
        compare(finishedSpy.signalArguments[0][0], data.error)
        if (data.error !== DownloadableResource.NoError) {
            compare(resource.available, false)
            return
        }
        compare(resource.available, true)
        compare(resource.progress, 100)
        if (data.extract) {
            compare(FileUtils.readFile(resource.getExtractedFileUrl("img/logo.txt")), "logo")
            resource.remove()
            compare(resource.status, DownloadableResource.UnAvailable)
        } else {
            compare(FileUtils.readFile(resource.storagePath), "notes")
        }
    }

    function test_webSocketFromQml() {
        var socket = createTemporaryObject(socketComponent, testCase,
                                           { url: peer.url, active: true, timeoutMs: 0 })
        verify(socket)
        tryCompare(socket, "status", WebSocket.Open)
        var received = []
        socket.textMessageReceived.connect(function(message) { received.push(message) })
        peer.send("ping me")
        tryCompare(received, "length", 1)
        compare(received[0], "ping me")
        compare(socket.sendTextMessage("back"), 4)
        tryVerify(function() { return peer.received().indexOf("back") >= 0 })
        // Keep-alive pings start once a time-out is set; each answered pong
        // schedules the next ping, so a second ping shows the cycle runs.
        compare(peer.pingCount, 0)
        socket.timeoutMs = 500
        tryVerify(function() { return peer.pingCount >= 2 })
        socket.active = false
        tryCompare(socket, "status", WebSocket.Closed)
        compare(socket.closeCode(), 1000)
    }
}
