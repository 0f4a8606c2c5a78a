import QtQuick
import Sarvo 4.0
import "qrc:/qml/logic"

// One step of a scenario against a fake Jira running in the test process.
// probe.args: [step, server base URL, ...].
Item {
    id: scenario

    readonly property string step: probe.args[0]
    readonly property string server: probe.args[1]

    function settings() {
        return { oauthClientId: "test-client", oauthClientSecret: "test-secret",
                 authServerUrl: server, apiGatewayUrl: server, cloudBaseUrl: ".example.net",
                 redirectUri: "https://localhost:51337" }
    }

    function when(condition, action) {
        var poll = pollComponent.createObject(scenario, { condition: condition,
                                                          action: action })
        poll.start()
    }

    // What the data model's store holds, written or held back.
    function snapshot() {
        for (var i = 0; i < dataModel.data.length; ++i) {
            if (typeof dataModel.data[i].holdsWrites === "function")
                dataModel.data[i].flush()
        }
        var timers = dataModel.runningTimers
        return {
            loggedIn: dataModel.loggedIn,
            runningTimers: Object.keys(timers ? timers : {}),
            favorite: dataModel.favorites.isFavorite("10001"),
            cachedIssues: Object.keys(dataModel.issues),
            lastUpdated: appStore.getValue("lastWorklogUpdatedLoadDate"),
            savedWorklogs: Object.keys(appStore.getValue("savedWorklogs") || {}),
            storedSecrets: ["accessToken", "refreshToken", "jiraPassword"].filter(function (key) {
                return appStore.getValue(key) !== undefined
            }),
            storageResetPath: dataModel.storageResetPath,
            storageMessages: storageMessages,
            rows: rowIds()
        }
    }

    // What the data model told about its local store.
    property var storageMessages: []

    function rowIds() {
        var ids = []
        for (var i = 0; i < dataModel.worklogs.count; ++i)
            ids.push(dataModel.worklogs.get(i).id)
        return ids
    }

    function showsEveryTimer() {
        var rows = rowIds()
        var timers = Object.keys(dataModel.runningTimers || {})
        return timers.length > 0 && timers.every(function (id) { return rows.indexOf(id) >= 0 })
    }

    // The data model restores its stored sign-in when it is complete, which may come after
    // this document's own completion.
    Component.onCompleted: Qt.callLater(run)

    function run() {
        if (step === "basic") {
            // Sign in, start a timer and keep a favourite.
            logic.login(false, server, "alice", probe.args[2])
            when(function () { return dataModel.initialDataLoaded }, function () {
                logic.loadIssue("10001")
                when(function () { return dataModel.hasIssue("10001") }, function () {
                    logic.startWorklog("UNSAVED_" + Qt.md5("probe"), "10001")
                    dataModel.favorites.setFavorite("10001", true)
                    probe.finish(snapshot())
                })
            })
        } else if (step === "cloud") {
            // Code exchange, then a refused token that is refreshed.
            logic.oAuthLogin(probe.args[2])
            when(function () { return dataModel.initialDataLoaded }, function () {
                probe.finish(snapshot())
            })
        } else if (step === "refused") {
            // A sign-in the server refuses.
            dataModel.loginFailed.connect(function () { probe.finish(snapshot()) })
            logic.login(false, server, "alice", probe.args[2])
        } else if (step === "cloud-refused") {
            // A code the token endpoint refuses.
            dataModel.loginFailed.connect(function (error) {
                var result = snapshot()
                result.error = error
                probe.finish(result)
            })
            logic.oAuthLogin(probe.args[2])
        } else if (step === "signin") {
            // A sign-in that either fails or loads the data, then what is kept.
            dataModel.loginFailed.connect(function (error) {
                var result = snapshot()
                result.error = error
                probe.finish(result)
            })
            logic.login(false, server, "alice", probe.args[2])
            when(function () { return dataModel.initialDataLoaded }, function () {
                probe.finish(snapshot())
            })
        } else if (step === "start") {
            // A second timer on the stored sign-in (or the store alone, signed out).
            when(function () { return dataModel.initialDataLoaded || !dataModel.loggedIn },
                 function () {
                if (!dataModel.loggedIn || !dataModel.hasIssue("10001")) {
                    probe.finish(snapshot())
                    return
                }
                logic.startWorklog("UNSAVED_" + Qt.md5("second"), "10001")
                // And a worklog entered without a timer: created, or refused with the reason.
                var created
                dataModel.worklogCreated.connect(function () { created = "created" })
                dataModel.createWorklogFailed.connect(function (tempId, response, err) {
                    created = String(err)
                })
                logic.createWorklog("UNSAVED_" + Qt.md5("entered"), "10001",
                                    "2026-01-05T09:00:00.000+0000", 600, "entered")
                // The refresh the start asked for has run once the rows hold every running
                // timer, the one just started among them where the store kept it: rows of
                // an earlier refresh hold only the first.
                when(function () { return created !== undefined && showsEveryTimer() },
                     function () {
                    var result = snapshot()
                    result.created = created
                    probe.finish(result)
                })
            })
        } else if (step === "held-start") {
            // Another program holds the store while the stored data is read; once it let go
            // (its line on standard error tells the test when to), a second timer starts.
            when(function () { return dataModel.initialDataLoaded || !dataModel.loggedIn },
                 function () {
                console.warn("scenario: data loaded while the store was held")
                when(function () {
                    return appStore.getValue("favorites") !== undefined
                            && dataModel.hasIssue("10001")
                }, function () {
                    logic.startWorklog("UNSAVED_" + Qt.md5("second"), "10001")
                    when(function () {
                        return Object.keys(dataModel.runningTimers || {}).length > 1
                                && showsEveryTimer()
                    }, function () { probe.finish(snapshot()) })
                })
            })
        } else if (step === "held-discard") {
            // Once the store is held by another program (the test takes it at the line on
            // standard error), the running timer is removed, and what closing would lose asked.
            when(function () { return dataModel.initialDataLoaded || !dataModel.loggedIn },
                 function () {
                console.warn("scenario: hold the store now")
                when(function () { return appStore.getValue("favorites") === undefined },
                     function () {
                    var timers = Object.keys(dataModel.runningTimers || {})
                    logic.removeRunningWorklog(timers[0])
                    var lost = dataModel.unkeptWork()
                    probe.finish({ lost: lost, failure: dataModel.storageWriteFailure,
                                   runningTimers: Object.keys(dataModel.runningTimers || {}) })
                })
            })
        } else if (step === "request") {
            // A reload on the stored sign-in.
            when(function () { return dataModel.initialDataLoaded || !dataModel.loggedIn },
                 function () {
                if (!dataModel.loggedIn) {
                    probe.finish(snapshot())
                    return
                }
                logic.reloadWorklogs()
                when(function () { return !dataModel.reloadingWorklogs }, function () {
                    probe.finish(snapshot())
                })
            })
        } else {
            // Only what the store holds.
            probe.finish(snapshot())
        }
    }

    Logic { id: logic }
    Storage { id: appStore }
    DataModel {
        id: dataModel
        dispatcher: logic
        buildSettings: scenario.settings()

        onStorageFailed: message => {
            if (scenario.storageMessages.indexOf(message) < 0)
                scenario.storageMessages = scenario.storageMessages.concat([message])
        }
    }

    Component {
        id: pollComponent
        Timer {
            property var condition
            property var action
            interval: 20
            repeat: true
            onTriggered: {
                if (condition()) {
                    stop()
                    action()
                }
            }
        }
    }
}
