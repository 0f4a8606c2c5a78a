import QtQuick
import QtTest
import Sarvo 4.0

// The plugin items of the mobile services on this desktop: each warns at start that its
// plugin is disabled and emits pluginLoaded once; writes are stored with their change
// signals; calls return at once with neutral answers; service signals never fire.
TestCase {
    id: testCase
    name: "InertItems"

    Item { id: holder }

    // type, short name, property defaults, writes (property, value, signal or "" when the
    // property has none, whether a second equal write signals again), calls (expression on
    // `item`, expected result), service signals that must stay silent.
    readonly property var table: [
        { type: "AdMobBanner", shortName: "admob",
          defaults: { banner: 5, adUnitId: "", testDeviceIds: [], designedForFamilies: false,
                      childDirectedTreatment: false, requestAdTrackingAuthorization: false },
          writes: [["banner", 2, ""], ["adUnitId", "unit", ""], ["testDeviceIds", ["a", "b"], ""],
                   ["requestAdTrackingAuthorization", true, ""]],
          calls: [],
          silent: ["adReceived", "adFailedToReceive", "adOpened", "adClosed", "adLeftApplication"] },
        { type: "AdMobInterstitial", shortName: "admob", defaults: {}, writes: [],
          calls: [["item.loadInterstitial()", undefined], ["item.showInterstitialIfLoaded()", undefined]],
          silent: ["interstitialReceived", "interstitialFailedToReceive", "interstitialOpened",
                   "interstitialClosed", "interstitialLeftApplication"] },
        { type: "AdMobRewardedVideo", shortName: "admob", defaults: {}, writes: [],
          calls: [["item.loadRewardedVideo()", undefined],
                  ["item.showRewardedVideoIfLoaded()", undefined]],
          silent: ["rewardedVideoRewarded", "rewardedVideoClosed", "rewardedVideoReceived"] },
        { type: "Chartboost", shortName: "chartboost",
          defaults: { appId: "", shouldDisplayInterstitial: true, shouldPrefetchVideoContent: true,
                      shouldRequestInterstitialsInFirstSession: false,
                      shouldDisplayLoadingViewForMoreApps: false },
          writes: [["appId", "app", ""], ["shouldDisplayInterstitial", false, ""]],
          calls: [["item.hasInterstitial()", false],
                  ["item.hasInterstitial(Chartboost.PauseLocation)", false],
                  ["item.hasInterstitial('Pause')", false], ["item.hasMoreApps()", false],
                  ["item.hasRewardedVideo('Quit')", false], ["item.showInterstitial()", undefined],
                  ["(item.shouldPrefetchVideoContent = false, item.shouldPrefetchVideoContent)", true],
                  ["(item.shouldRequestInterstitialsInFirstSession = true, "
                   + "item.shouldRequestInterstitialsInFirstSession)", false]],
          silent: ["interstitialCached", "moreAppsCached", "rewardedVideoCompleted"] },
        { type: "Flurry", shortName: "flurry",
          defaults: { logLevel: 1, sessionAutostart: true, eventLoggingEnabled: true, userAge: 0,
                      userGender: 0, apiKey: "", appVersion: "", userId: "" },
          writes: [["userAge", 33, "userAgeChanged"], ["userGender", 2, "userGenderChanged"],
                   ["apiKey", "k", "apiKeyChanged"], ["logLevel", 3, "logLevelChanged"],
                   ["sessionAutostart", false, "sessionAutostartChanged"]],
          calls: [["item.startSession()", undefined], ["item.logEvent('e', { a: 1 })", undefined],
                  ["item.logTimedEvent('e', 'k', 'v')", undefined],
                  ["item.endTimedEvent('e')", undefined]],
          silent: [] },
        { type: "Crashlytics", shortName: "crashlytics", defaults: {}, writes: [],
          calls: [["item.forceCrash()", undefined]], silent: [] },
        { type: "HockeyApp", shortName: "hockeyapp",
          defaults: { appId: "", disableCrashManager: false, disableUpdateManager: false },
          writes: [["appId", "a", ""], ["disableCrashManager", true, ""]],
          calls: [["item.showUpdateView()", undefined], ["item.forceCrash()", undefined]],
          silent: [] },
        { type: "Facebook", shortName: "facebook",
          defaults: { appId: "", sessionState: 0, accessToken: "", grantedPermissions: [],
                      readPermissions: [], autoLogAppEventsEnabled: false },
          writes: [["appId", "fb", "appIdChanged"], ["readPermissions", ["email"], ""],
                   ["autoLogAppEventsEnabled", true, "autoLogAppEventsEnabledChanged"]],
          calls: [["item.openSession()", undefined], ["item.openSession(false)", undefined],
                  ["item.getGraphRequest('me')", undefined],
                  ["item.postGraphRequest('me', { a: 1 })", undefined],
                  ["item.profile.timezone", -1], ["item.profile.verified", false],
                  ["item.profile.firstName", ""], ["item.profile.pictureUrl.toString()", ""]],
          silent: ["getGraphRequestFinished", "postGraphRequestFinished", "sessionOpened"] },
        { type: "GigyaView", shortName: "gigya",
          defaults: { apiKey: "", dataCenter: "", isLoggedIn: false, idToken: "" },
          writes: [["apiKey", "g", "apiKeyChanged"], ["dataCenter", "eu", "dataCenterChanged"],
                   ["userData", "same", "userDataChanged", true]],
          calls: [["(item.setIdToken('t'), item.setIdToken('t'), item.idToken)", "t"],
                  ["item.showPlugin('login', {})", undefined], ["item.logout()", undefined]],
          silent: ["loggedIn", "profileUpdated"] },
        { type: "AppleSignInItem", shortName: "applesignin", defaults: {}, writes: [],
          calls: [["item.signInWithApple()", undefined],
                  ["item.nativePlatformSupported() || item.nativeFrameworksAvailable()", false]],
          silent: ["appleSignInCompleted", "appleSignInFailed"] },
        { type: "Branch", shortName: "branch",
          defaults: { autoInit: true, apiKey: "", enableLogging: false, userId: "",
                      delayInitToCheckForSearchAds: false },
          writes: [["userId", "u", "userIdChanged"], ["enableLogging", true, "enableLoggingChanged"],
                   ["requestMetadata", { a: "1" }, "requestMetadataChanged"],
                   ["autoInit", false, ""]],
          calls: [["item.initializeSdk()", undefined], ["item.validateIntegration()", undefined]],
          silent: ["referralReceived"] },
        { type: "FirebaseAuth", shortName: "firebase",
          defaults: { authenticated: false, email: "", userId: "", userToken: "", config: null },
          writes: [],
          calls: [["item.loginUser('a', 'b')", undefined], ["item.registerUser('a', 'b')", undefined]],
          silent: ["loggedIn", "userRegistered", "firebaseReady"] },
        { type: "FirebaseConfig", shortName: "firebase",
          defaults: { name: "TD_CUSTOM_FB_APP", apiKey: "", projectId: "" },
          writes: [["projectId", "p", ""]], calls: [], silent: [] },
        { type: "FirebaseDatabase", shortName: "firebase",
          defaults: { persistenceEnabled: true, realtimeValueKeys: [], realtimeUserValueKeys: [] },
          writes: [["persistenceEnabled", false, ""]],
          calls: [["item.setValue('k', 1, function() { testCase.called = true })", undefined],
                  ["item.getValue('k')", undefined]],
          silent: ["readCompleted", "writeCompleted", "firebaseReady"] },
        { type: "FirebaseStorage", shortName: "firebase", defaults: { config: null }, writes: [],
          calls: [], silent: ["firebaseReady"] },
        { type: "NotificationManager", shortName: "notification",
          defaults: { channelId: "", channelName: "" },
          writes: [["channelId", "c", "channelIdChanged"], ["channelName", "n", "channelNameChanged"]],
          calls: [["item.schedule({ message: 'x', timeInterval: 10 })", ""],
                  ["item.cancelAllNotifications()", undefined]],
          silent: ["notificationFired"] },
        { type: "GoogleCloudMessaging", shortName: "gcm",
          defaults: { channels: [], topics: [], backgroundFetchEnabled: false,
                      backgroundFetchStackSize: 1, processForegroundNotifications: true },
          writes: [["topics", ["a"], "channelsChanged"],
                   ["backgroundFetchEnabled", true, "backgroundFetchEnabledChanged"],
                   ["backgroundFetchUrl", "u", "backgroundFetchUrlChanged"]],
          calls: [["(item.topics = ['b'], item.channels)", ["b"]]],
          silent: ["notificationReceived", "registrationTokenReceived"] },
        { type: "OneSignal", shortName: "onesignal",
          defaults: { appId: "", userId: "", registrationId: "", logLevel: 0,
                      shareLocationEnabled: false },
          writes: [["logLevel", 5, "logLevelChanged"],
                   ["shareLocationEnabled", true, "shareLocationEnabledChanged"],
                   ["appId", "a", ""]],
          calls: [["item.sendTag('k', 'v')", undefined], ["item.requestTags()", undefined]],
          silent: ["tagsReceived", "notificationReceived"] },
        { type: "AnylineScanView", shortName: "anyline", defaults: { running: false },
          writes: [["running", true, "runningChanged"],
                   ["configFileUrl", "qrc:/qml/config.json", "configFileUrlChanged"]],
          calls: [["item.startScanFullscreen()", undefined]], silent: ["scanResult"] },
        { type: "Parse", shortName: "parse",
          defaults: { applicationId: "", clientKey: "", backgroundFetchStackSize: 1,
                      processForegroundNotifications: true },
          writes: [["channels", ["news"], "channelsChanged"], ["clientKey", "c", ""]],
          calls: [["item.putInstallation('k', 'v')", undefined]],
          silent: ["notificationReceived"] },
        { type: "GameCenter", shortName: "gamecenter", defaults: { authenticated: false },
          writes: [], calls: [["item.showAchievements()", undefined]], silent: [] },
        { type: "TagManager", shortName: "tagmanager", defaults: { containerId: "" },
          writes: [["containerId", "GTM-1", ""]], calls: [["item.push({ a: 1 })", undefined]],
          silent: [] },
        { type: "WikitudeArView", shortName: "wikitude",
          defaults: { running: true, overrideLocation: true, cameraPosition: 2,
                      cameraResolution: 3, cameraFocusMode: 1, altitude: -32768,
                      locationAccuracy: 1 },
          writes: [["running", false, "runningChanged"], ["latitude", 1e-13, "latitudeChanged"],
                   ["cameraPosition", 1, "cameraPositionChanged"], ["cameraResolution", 0, ""]],
          calls: [["item.callJavascript('x()')", undefined]], silent: ["javascriptCallback"] }
    ]

    property bool called: false

    function create(type) {
        var item = Qt.createQmlObject("import Sarvo 4.0\n" + type + " {\n"
                                      + "property int loadedCount: 0\n"
                                      + "onPluginLoaded: loadedCount++ }", holder, type)
        verify(item, type)
        return item
    }

    function test_items_data() {
        return table.map(function(row) { row.tag = row.type; return row })
    }

    function test_items(row) {
        ignoreWarning("Warning: Plugin \"" + row.shortName
                      + "\" disabled: Plugin not supported on this platform")
        var item = create(row.type)
        compare(item.loadedCount, 1, "pluginLoaded once")
        compare(item.platformSupported, false)
        compare(item.platformLoaded, false)

        var spies = []
        row.silent.forEach(function(name) {
            var spy = Qt.createQmlObject("import QtTest\nSignalSpy {}", item)
            spy.target = item
            spy.signalName = name
            verify(spy.valid, row.type + "." + name)
            spies.push(spy)
        })

        for (var name in row.defaults)
            compare(item[name], row.defaults[name], row.type + "." + name + " default")

        row.writes.forEach(function(write) {
            var spy = null
            if (write[2] !== "") {
                spy = Qt.createQmlObject("import QtTest\nSignalSpy {}", item)
                spy.target = item
                spy.signalName = write[2]
                verify(spy.valid, write[2])
            }
            item[write[0]] = write[1]
            item[write[0]] = write[1]
            compare(item[write[0]], write[1], row.type + "." + write[0])
            if (spy)
                compare(spy.count, write[3] ? 2 : 1, row.type + "." + write[2])
        })

        called = false
        row.calls.forEach(function(call) {
            var f = new Function("item", "Chartboost", "testCase", "return " + call[0])
            compare(f(item, Chartboost, testCase), call[1], row.type + ": " + call[0])
        })
        compare(called, false, "no callback ran")
        wait(0)
        spies.forEach(function(spy) { compare(spy.count, 0, row.type + "." + spy.signalName) })
        compare(item.loadedCount, 1)
        item.destroy()
    }
}
