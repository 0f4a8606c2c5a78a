import QtQuick
import QtTest
import Sarvo 4.0
import ZoluTest 1.0
import "qrc:/qml/logic"

// A fresh fake Jira, dispatcher and data model for each test, on an emptied store and secure
// store. Users: "alice" (password "secret", account "acc-alice") and "bob" ("pw-bob",
// "acc-bob"); issues 10001 "PRJ-1" and 10002 "PRJ-2"; one cloud site.
Item {
    id: fixture

    property FakeJira server: null
    property Item model: null
    readonly property alias logic: logicItem
    readonly property alias store: store
    readonly property bool keyringAvailable: !!System.env.SARVO_TEST_KEYRING
    readonly property string siteId: "1324a887-45db-1bf4-1e99-ef0ff456d421"

    function settings() {
        return { oauthClientId: "test-client", oauthClientSecret: "test-secret",
                 authServerUrl: server.baseUrl, apiGatewayUrl: server.baseUrl,
                 cloudBaseUrl: ".example.net", redirectUri: "https://localhost:51337" }
    }

    // Empties the stores and starts a new server with the standard content.
    function reset() {
        destroyModel()
        if (server)
            server.destroy()
        store.clearAll()
        NativeUtils.clearKeychainValue("accessToken")
        NativeUtils.clearKeychainValue("refreshToken")
        NativeUtils.clearKeychainValue("jiraPassword")
        server = serverComponent.createObject(fixture)
        if (!server.start())
            throw new Error("the fake Jira did not start")
        server.addUser({ name: "alice", password: "secret", accountId: "acc-alice",
                         displayName: "Alice Example" })
        server.addUser({ name: "bob", password: "pw-bob", accountId: "acc-bob",
                         displayName: "Bob Example" })
        server.addIssue({ id: "10001", key: "PRJ-1", summary: "Login page",
                          statusColor: "yellow", status: "In Progress" })
        server.addIssue({ id: "10002", key: "PRJ-2", summary: "Worklog export",
                          statusColor: "none" })
        server.addSite({ id: siteId, name: "acme", url: "https://acme.example.net",
                         avatarUrl: "" })
    }

    // Below the fixture, or below the given item (of another window, say); `properties` are
    // set at creation, before the start's first requests.
    function createModel(parentItem, properties) {
        var initial = { dispatcher: logicItem, buildSettings: settings() }
        for (var name in properties)
            initial[name] = properties[name]
        model = modelComponent.createObject(parentItem ? parentItem : fixture, initial)
        return model
    }

    // Waits for the answers still under way, then ends the data model.
    function finish(testCase) {
        if (model)
            testCase.tryVerify(function () { return !model.loading }, 10000)
        endModel(testCase)
    }

    // Ends the data model as the end of the application does: once this returns nothing of it
    // runs on (no timer of it fires, no answer reaches it), so that a data model made next is
    // the only one on the store, as after a restart. Between the destruction asked for and the
    // one done, the old model would go on sending what the new one reads as not sent.
    function endModel(testCase) {
        if (!model)
            return
        var gone = _modelsGone + 1
        destroyModel()
        testCase.tryVerify(function () { return _modelsGone >= gone }, 10000,
                           "the data model ended")
    }

    // Writes what the data model's store holds back, so that the store on disk is the
    // model's.
    function flushModelStore() {
        for (var i = 0; model && i < model.data.length; ++i) {
            if (typeof model.data[i].flush === "function")
                model.data[i].flush()
        }
    }

    // What the data model's store holds under `key`, written or held back.
    function stored(key) {
        flushModelStore()
        return store.getValue(key)
    }

    function destroyModel() {
        if (model) {
            // What its store holds back is written now, as at the end of the application, not
            // at the deferred destruction, into a store that a later test may have emptied.
            flushModelStore()
            // Destruction comes later; the dispatcher's actions must not reach it meanwhile.
            model.dispatcher = null
            model.destroy()
            model = null
        }
    }

    // Signs in to the server as alice and waits for the first synchronisation.
    function signInBasic(testCase) {
        if (!model)
            createModel()
        logicItem.login(false, server.baseUrl, "alice", "secret")
        testCase.tryVerify(function () { return model.initialDataLoaded }, 10000)
    }

    // Signs in to the cloud site through the code exchange and waits for the first
    // synchronisation.
    function signInCloud(testCase) {
        if (!model)
            createModel()
        logicItem.oAuthLogin(server.issueAuthorizationCode("alice"))
        testCase.tryVerify(function () { return model.initialDataLoaded }, 10000)
    }

    // A worklog of alice's on the server, `daysAgo` days back at 09:30 local time.
    function addServerWorklog(issueId, seconds, daysAgo, comment, author) {
        var started = new Date()
        started.setDate(started.getDate() - (daysAgo ? daysAgo : 0))
        started.setHours(9, 30, 0, 0)
        var worklog = { issueId: issueId, author: author ? author : "alice",
                        started: started.toISOString().replace("Z", "+0000"),
                        timeSpentSeconds: seconds }
        if (comment !== undefined)
            worklog.comment = comment
        return server.addWorklog(worklog)
    }

    function requests(method, path) {
        return server.requestsTo(method, path)
    }

    Logic { id: logicItem }

    // The data model's store (no database name of its own).
    Storage { id: store }

    Component { id: serverComponent; FakeJira { } }
    // Data models destroyed so far (their destruction done, not only asked for).
    property int _modelsGone: 0
    Component {
        id: modelComponent
        DataModel { Component.onDestruction: fixture._modelsGone += 1 }
    }
}
