import QtQuick
import QtTest
import Sarvo 4.0
import PluginTests 1.0

// The analytics item with its script client, against a server on 127.0.0.1.
TestCase {
    id: testCase
    name: "Amplitude"

    LoopbackServer { id: server }
    LoopbackServer { id: secureServer; secure: true }
    LoopbackServer { id: trustedServer; secure: true }
    ServiceSettings { id: serviceSettings }

    Component {
        id: amplitudeComponent
        Amplitude {
            property int loadedCount: 0
            property int userIdChanges: 0
            property int apiKeyChanges: 0
            onPluginLoaded: loadedCount++
            onUserIdChanged: userIdChanges++
            onApiKeyChanged: apiKeyChanges++
        }
    }

    function initTestCase() {
        serviceSettings.setServiceUrl("amplitudeUrl", server.url("/2/httpapi"))
    }

    function init() {
        server.clear()
    }

    function create(properties) {
        var item = createTemporaryObject(amplitudeComponent, testCase, properties)
        verify(item)
        return item
    }

    function scriptOf(item) {
        compare(item.children.length, 1, "the script document is the item's child")
        return item.children[0]
    }

    // Waits until the client has taken the answer to its last upload: until then it sends
    // nothing new, and a late request would be counted as the next one.
    function settle(item) {
        tryVerify(function() { return !scriptOf(item).amplitudeInst._uploading }, 10000,
                  "the previous upload is answered")
    }

    // Uploads what the client holds and answers the events the server received, without
    // the identify operations.
    function uploadedEvents(item, count) {
        settle(item)
        server.clear()
        scriptOf(item).amplitudeInst.uploadEvents()
        tryCompare(server, "count", 1, 10000)
        settle(item)
        var request = server.request(0)
        compare(request.method, "POST")
        compare(request.path, "/2/httpapi")
        verify(request.headers["content-type"].indexOf("application/json") === 0)
        var body = JSON.parse(request.body)
        var events = body.events.filter(function(e) { return e.event_type !== "$identify" })
        if (count !== undefined)
            compare(events.length, count)
        return { body: body, events: events }
    }

    function test_startsWithoutKey() {
        ignoreWarning("You did not specify an Amplitude Api Key. Amplitude Plugin will not work.")
        var item = create({})
        compare(item.loadedCount, 1)
        compare(item.platformSupported, true)
        compare(item.platformLoaded, true)
        verify(scriptOf(item).amplitudeInst)
        verify(item.getDeviceId().length > 0)
    }

    function test_eventsReachTheService() {
        var item = create({ apiKey: "key-1", userId: "user-1" })
        item.logEvent("Plain")
        item.logEvent("Pair", "k", "v")
        item.logEvent("Map", { page: "Home", n: 2 })
        var sent = uploadedEvents(item, 3)
        compare(sent.body.api_key, "key-1")
        compare(sent.events.map(function(e) { return e.event_type }), ["Plain", "Pair", "Map"])
        compare(sent.events[0].event_properties, {})
        compare(sent.events[1].event_properties, { k: "v" })
        compare(sent.events[2].event_properties, { page: "Home", n: 2 })
        var event = sent.events[0]
        compare(event.user_id, "user-1")
        compare(event.device_id, item.getDeviceId())
        compare(event.platform, "Linux")
        compare(event.os_name, "Linux")
        compare(event.os_version, system.osVersion)
        compare(event.app_version, system.appVersionName)
        compare(event.device_model, NativeUtils.deviceModel())
        compare(event.device_manufacturer, NativeUtils.deviceManufacturer())
        compare(event.device_type, "desktop")

        // Accepted events are not sent again: with nothing left, an upload starts no request.
        settle(item)
        var client = scriptOf(item).amplitudeInst
        compare(client._unsent.length, 0)
        client.uploadEvents()
        verify(!client._uploading)
    }

    function test_keyChangeAfterStartUp() {
        var item = create({ apiKey: "first" })
        var changes = item.apiKeyChanges
        item.apiKey = "second"
        item.apiKey = "second"
        compare(item.apiKeyChanges, changes + 1)
        item.logEvent("E")
        compare(uploadedEvents(item, 1).body.api_key, "first")
    }

    function test_userId() {
        var item = create({ apiKey: "k" })
        var deviceId = item.getDeviceId()
        item.userId = "u-2"
        item.userId = "u-2"
        compare(item.userIdChanges, 1)
        item.logEvent("Signed in")
        compare(uploadedEvents(item, 1).events[0].user_id, "u-2")

        // Signing out gives a new device id.
        item.setUserId("")
        compare(item.userIdChanges, 2)
        verify(item.getDeviceId() !== deviceId)
        item.logEvent("Signed out")
        var event = uploadedEvents(item, 1).events[0]
        compare(event.user_id, null)
        compare(event.device_id, item.getDeviceId())

        item.setDeviceId("chosen-device")
        compare(item.getDeviceId(), "chosen-device")
    }

    function test_userProperties() {
        var item = create({ apiKey: "k" })
        server.clear()
        item.userProperties = { plan: "pro" }
        item.setUserProperties(null)
        settle(item)
        server.clear()
        scriptOf(item).amplitudeInst.uploadEvents()
        tryCompare(server, "count", 1, 10000)
        settle(item)
        var identifies = JSON.parse(server.request(0).body).events.map(function(e) {
            return e.user_properties
        })
        // Start-up clears; each later write clears and sets the given properties.
        compare(identifies, [{ "$clearAll": "-" }, { "$clearAll": "-" },
                             { "$set": { plan: "pro" } }, { "$clearAll": "-" }])
    }

    function test_revenue() {
        var item = create({ apiKey: "k" })
        ignoreWarning("Amplitude Plugin: LogRevenue: quantity or price missing from revenueData.")
        item.logRevenue({ price: 1.5 })
        item.logRevenue({ price: 2.5, quantity: 2, productId: "coins", revenueType: "iap",
                          eventProperties: { source: "shop" } })
        var event = uploadedEvents(item, 1).events[0]
        compare(event.event_type, "revenue_amount")
        compare(event.event_properties, { source: "shop", "$price": 2.5, "$quantity": 2,
                                          "$productId": "coins", "$revenueType": "iap" })
    }

    // The client's store names the user and what they did: it is the user's alone, like the
    // application's own stores.
    function test_storeIsTheUsersAlone() {
        var item = create({ apiKey: "k" })
        item.logEvent("Private")
        var base = serviceSettings.storePath("AmplitudeClient")
        compare(serviceSettings.fileMode(base + ".sqlite"), 384)
        compare(serviceSettings.fileMode(base + ".ini"), 384)
    }

    function test_unsentEventsSurviveARestart() {
        var item = create({ apiKey: "k" })
        var client = scriptOf(item).amplitudeInst
        client.uploadEvents()
        tryVerify(function() { return !client._uploading }, 10000)
        item.logEvent("Before quitting")
        // A new run starts with an empty client, which reads what was left unsent.
        client._unsent = []
        scriptOf(item).init("k", "", false)
        var sent = uploadedEvents(item)
        compare(sent.events.map(function(e) { return e.event_type }), ["Before quitting"])
    }

    // Events go only over a connection whose certificate the client trusts; refused ones are
    // kept, and go out once the same server is trusted.
    function test_untrustedCertificateFails() {
        serviceSettings.setServiceUrl("amplitudeUrl", secureServer.url("/2/httpapi"))
        try {
            var item = create({ apiKey: "k" })
            var client = scriptOf(item).amplitudeInst
            compare(client.options.apiEndpoint, secureServer.url("/2/httpapi"))
            settle(item)
            item.logEvent("Over TLS")
            client.uploadEvents()
            verify(client._uploading, "an upload started")
            tryVerify(function() { return !client._uploading }, 10000, "the upload failed")
            verify(secureServer.connections > 0, "the client reached the server")
            compare(secureServer.count, 0)
            verify(client._unsent.some(function(e) { return e.event_type === "Over TLS" }),
                   "the event is kept for a later upload")

            // A server with the same certificate, once it is trusted, gets them: the refusal
            // above was the certificate's. (A server of its own, so that no connection the
            // client may keep from the refusal stands in the way.)
            secureServer.trustCertificate()
            client.options.apiEndpoint = trustedServer.url("/2/httpapi")
            client.uploadEvents()
            tryCompare(trustedServer, "count", 1, 10000)
            settle(item)
            var body = JSON.parse(trustedServer.request(0).body)
            verify(body.events.some(function(e) { return e.event_type === "Over TLS" }))
        } finally {
            serviceSettings.setServiceUrl("amplitudeUrl", server.url("/2/httpapi"))
        }
    }

    function test_platformNames_data() {
        return [
            { tag: "osx", os: "osx", name: "macOS" },
            { tag: "linux", os: "linux", name: "Linux" },
            { tag: "ios", os: "ios", name: "iOS" },
            { tag: "tvos", os: "tvos", name: "tvOS" },
            { tag: "winrt", os: "winrt", name: "WinRT" },
            { tag: "other", os: "wasm", name: "wasm" }
        ]
    }

    function test_platformNames(row) {
        var item = create({ apiKey: "k" })
        compare(scriptOf(item).platformName(row.os), row.name)
    }
}
