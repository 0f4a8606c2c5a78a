import QtQuick
import QtTest
import Sarvo 4.0

// What the inert plugin items still do on this desktop: key lists, immediate answers,
// bookkeeping of their own values.
TestCase {
    id: testCase
    name: "ItemBookkeeping"

    Item { id: holder }

    signal turnPassed

    function create(type, shortName, properties) {
        ignoreWarning("Warning: Plugin \"" + shortName
                      + "\" disabled: Plugin not supported on this platform")
        var item = Qt.createQmlObject("import Sarvo 4.0\n" + type + " {}", holder, type)
        verify(item)
        for (var name in properties)
            item[name] = properties[name]
        return item
    }

    function spy(target, signalName) {
        var result = Qt.createQmlObject("import QtTest\nSignalSpy {}", target)
        result.target = target
        result.signalName = signalName
        verify(result.valid, signalName)
        return result
    }

    function test_realtimeKeyLists() {
        var database = create("FirebaseDatabase", "firebase")
        database.realtimeValueKeys = ["a", "b"]
        database.realtimeValueKeys = ["b", "c", "c"]
        compare(database.realtimeValueKeys, ["b", "c"])
        database.realtimeValueKeys = ["a", "c"]
        compare(database.realtimeValueKeys, ["c", "a"])

        database.addRealtimeValueKey("x")
        ignoreWarning("Firebase Plugin: Can not add value listener, key  \"x\"  already exists.")
        database.addRealtimeValueKey("x")
        compare(database.realtimeValueKeys, ["c", "a", "x"])

        ignoreWarning("Firebase Plugin: Can not remove user-value listener, key  \"u\"  does not exist.")
        database.removeRealtimeUserValueKey("u")
        database.addRealtimeUserValueKey("u")
        ignoreWarning("Firebase Plugin: Can not add user-value listener, key  \"u\"  already exists.")
        database.addRealtimeUserValueKey("u")
        database.removeRealtimeUserValueKey("u")
        compare(database.realtimeUserValueKeys, [])
        database.destroy()
    }

    function test_uploadFile() {
        var storage = create("FirebaseStorage", "firebase")
        var calls = []
        var task = storage.uploadFile("qrc:/qml/config.json", "remote/config.json",
                                      function(progress, finished, success, url) {
                                          calls.push([progress, finished, success, url])
                                      })
        verify(task !== null)
        compare(calls, [[0, true, false, ""]])

        ignoreWarning("FirebaseStorage.uploadFile(): callback must be a JavaScript function.")
        compare(storage.uploadFile("qrc:/qml/config.json", "r", 5), null)
        ignoreWarning("FirebaseStorage.uploadFile(): file at localUrl does not exist.")
        compare(storage.uploadFile("file:///no/such/file", "r", function() {}), null)

        calls = []
        task.uploadProgress(50, 200)
        compare(calls, [[25, false, false, undefined]])
        // A platform that does not know the size yet reports a total of 0.
        calls = []
        task.uploadProgress(0, 0)
        task.uploadProgress(10, 0)
        compare(calls, [[0, false, false, undefined], [0, false, false, undefined]])
        storage.destroy()
    }

    function test_gameCenterAnswersAtOnce() {
        var gameCenter = create("GameCenter", "gamecenter")
        var scores = spy(gameCenter, "scoreReported")
        var achievements = spy(gameCenter, "achievementReported")
        var resets = spy(gameCenter, "achievementsReset")
        var authenticated = spy(gameCenter, "authenticatedChanged")
        gameCenter.reportScore(10)
        gameCenter.reportScore(10, "board")
        gameCenter.reportAchievement("a")
        gameCenter.reportAchievement("a", 50)
        gameCenter.reportAchievement("a", 50, true)
        gameCenter.resetAchievements()
        gameCenter.authenticateLocalPlayer()
        compare(scores.count, 2)
        compare(scores.signalArguments[0][0], false)
        compare(achievements.count, 3)
        compare(achievements.signalArguments[2][0], false)
        compare(resets.count, 1)
        compare(authenticated.count, 1)
        compare(gameCenter.authenticated, false)
        gameCenter.destroy()
    }

    function test_branchMetadata() {
        var branch = create("Branch", "branch")
        var changes = spy(branch, "requestMetadataChanged")
        var referrals = spy(branch, "referralReceived")
        branch.requestMetadata = { "amplitude_device_id": "d", "amplitude_user_id": "u" }
        branch.requestMetadata = { "amplitude_device_id": "d", "amplitude_user_id": "u" }
        compare(changes.count, 1)
        branch.requestMetadata = { "amplitude_device_id": "d", "amplitude_user_id": "v" }
        compare(changes.count, 2)
        compare(branch.requestMetadata, { "amplitude_device_id": "d", "amplitude_user_id": "v" })
        // Starting the SDK by hand, even twice, reaches no service here: no referral arrives,
        // not even on a later turn of the event loop.
        branch.initializeSdk()
        branch.initializeSdk()
        var turn = spy(testCase, "turnPassed")
        Qt.callLater(testCase.turnPassed)
        turn.wait(10000)
        compare(referrals.count, 0)
        compare(changes.count, 2)
        branch.destroy()
    }

    function test_gigya() {
        var gigya = create("GigyaView", "gigya")
        var loggedIn = spy(gigya, "isLoggedInChanged")
        gigya.loggedOut()
        compare(loggedIn.count, 1)
        compare(loggedIn.signalArguments[0][0], false)
        gigya.loggedIn({ name: "x" })
        compare(loggedIn.count, 2)
        var tokens = spy(gigya, "idTokenChanged")
        gigya.setIdToken("t")
        gigya.setIdToken("t")
        compare(tokens.count, 1)
        compare(gigya.idToken, "t")
        gigya.destroy()
    }

    function test_stackSizeWarnings_data() {
        return [
            { tag: "GoogleCloudMessaging", type: "GoogleCloudMessaging", shortName: "gcm",
              warning: "GoogleCloudMessaging: Can't set stack size below 0, using 0" },
            { tag: "Parse", type: "Parse", shortName: "parse",
              warning: "Can't set stack size below 0, using 0" }
        ]
    }

    function test_stackSizeWarnings(row) {
        var item = create(row.type, row.shortName)
        var changes = spy(item, "backgroundFetchStackSizeChanged")
        ignoreWarning(row.warning)
        item.backgroundFetchStackSize = -5
        compare(item.backgroundFetchStackSize, 0)
        compare(changes.count, 1)
        ignoreWarning(row.warning)
        item.backgroundFetchStackSize = -5
        compare(changes.count, 1)
        item.destroy()
    }

    function test_notification() {
        var first = Qt.createQmlObject("import Sarvo 4.0\nNotification {}", holder)
        var second = Qt.createQmlObject("import Sarvo 4.0\nNotification {}", holder)
        var uuid = /^\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}$/
        verify(uuid.test(first.notificationId), first.notificationId)
        verify(first.notificationId !== second.notificationId)
        var generated = first.notificationId
        first.notificationId = "a"
        compare(first.notificationId, "a")
        first.notificationId = ""
        compare(first.notificationId, generated)
        compare(first.timestamp, -1)
        compare(first.timeInterval, -1)
        compare(first.number, 0)
        // 2100-01-01, beyond 32-bit seconds.
        first.timestamp = 4102444800
        compare(first.timestamp, 4102444800)
        first.timeInterval = 3000000000
        compare(first.timeInterval, 3000000000)
    }

    function test_wikitudeComparisons() {
        var view = create("WikitudeArView", "wikitude")
        var latitude = spy(view, "latitudeChanged")
        view.latitude = 1e-13
        compare(latitude.count, 1)
        view.latitude = 10
        view.latitude = 10 + 1e-12
        compare(latitude.count, 2)
        var running = spy(view, "runningChanged")
        view.running = true
        compare(running.count, 0)
        view.overrideLocation = false
        view.longitude = 3
        compare(view.longitude, 3)
        view.destroy()
    }

    function test_nativeHelperNeverCallsBack() {
        var helper = Qt.createQmlObject("import Sarvo 4.0\nAdMobNativeHelper {}", holder)
        var called = false
        helper.requestAppTrackingAuthorization(function() { called = true })
        wait(0)
        compare(called, false)
    }

    function test_appleSignInItemCredentialNeverAnswers() {
        var item = create("AppleSignInItem", "applesignin")
        var called = false
        item.getCredentialState("user", function() { called = true })
        wait(0)
        compare(called, false)
        compare(AppleSignInItem.CredentialTransferred, 3)
        item.destroy()
    }
}
