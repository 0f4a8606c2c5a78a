import QtQuick
import Sarvo 4.0
import SarvoStoreTest 1.0
import "qrc:/qml/logic"

// One run of the application's data model that a crash may end: the process kills itself
// (SIGKILL) right after the data model's store committed its Nth write since the run's action
// began, as a power cut or `kill -9` would end it there.
// probe.args: [step, server base URL, alice's password, N (0: never), comment of the edits].
// Steps:
//   prepare-in   sign in, stop a timer whose POST Jira does not confirm; stay signed in
//   prepare-out  the same, then sign out: the stopped worklog is kept for alice
//   signin       (store of prepare-out, or none) sign in as alice and wait until Jira has
//                everything and the store wrote everything it held back
//   signout      (store of prepare-in) start signed in, the POST again unconfirmed, sign out
//   prepare-edits  sign in and stay signed in
//   stop         (store of prepare-edits) start a timer, then stop it (counted from the stop)
//                and wait until Jira has it and the store wrote everything it held back
//   stop-close   the same, but the application is closed as soon as Jira has the stop: what
//                the close would lose is asked for, and the data model ends
//   edits        (store of prepare-edits) change every saved worklog in one turn, wait until
//                Jira has the changes and the store wrote everything it held back
//   prepare-deletion  sign in, stop a timer whose first POST Jira saves late (the test
//                carries the late save out later), send it again until Jira confirms it; stay
//                signed in; the result names the confirmed worklog
//   deletion     (store of prepare-deletion) delete the confirmed worklog (id in the last
//                argument) and wait until Jira has the deletion and the store wrote everything
//   prepare-settle  sign in, stop a timer whose first POST Jira saves late (the test carries
//                the late save out later); stay signed in
//   settle       (store of prepare-settle) start: the stop is looked for, sent again and
//                confirmed; wait until Jira has it and the store wrote everything
//   recover      what the store holds, then start, sign in if needed, wait until Jira has
//                everything, and what the store holds then
Item {
    id: scenario

    readonly property string step: probe.args[0]
    readonly property string server: probe.args[1]
    readonly property string password: probe.args[2]
    readonly property int crashAt: Number(probe.args[3])
    readonly property string comment: "Stopped before the crash"

    property Item dataModel: loader.item
    property var localStore: null
    // The data model's store, and its commits when the counted action began (-1: not counting
    // yet), as its file shows them.
    readonly property string storeName: system.getConfigValue("identifier") + "-"
    property int countFrom: -1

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

    // The unsent worklogs the store holds, under either key, with their marks; and the ids of
    // the saved worklogs.
    function storedState() {
        var entries = []
        var add = function (key, owner, map) {
            for (var tempId in map) {
                var box = map[tempId] ? map[tempId].outbox : undefined
                if (box)
                    entries.push({ key: key, owner: owner, tempId: tempId, mark: box.mark })
            }
        }
        add("unsavedWorklogs", "", rawStore.getValue("unsavedWorklogs") || {})
        var kept = rawStore.getValue("keptWorklogs") || {}
        for (var owner in kept)
            add("keptWorklogs", owner, kept[owner])
        var saved = rawStore.getValue("savedWorklogs") || {}
        var comments = {}
        for (var id in saved)
            comments[id] = saved[id].comment
        return { unsent: entries, saved: Object.keys(saved), savedComments: comments,
                 pendingWrites: Object.keys(rawStore.getValue("pendingWorklogWrites") || {}),
                 updatedUntil: rawStore.getValue("lastWorklogUpdatedLoadDate") }
    }

    function unsentMarks() {
        var marks = []
        var timers = dataModel.runningTimers
        for (var tempId in timers) {
            if (timers[tempId].outbox)
                marks.push(timers[tempId].outbox.mark)
        }
        return marks
    }

    // Everything of the account signed in is with Jira, and nothing is on its way.
    function settled() {
        return dataModel.initialDataLoaded && dataModel.unsentWorklogCount() === 0
                && !dataModel.loading && !dataModel._hasPendingWrites()
    }

    function startCounting() {
        countFrom = commits.count(storeName)
        if (crashAt > 0)
            commits.killAtCommit(storeName, countFrom + crashAt)
    }

    function startModel(keychain, then) {
        for (var key in keychain) {
            if (keychain[key] === "")
                NativeUtils.clearKeychainValue(key)
            else
                NativeUtils.setKeychainValue(key, keychain[key])
        }
        loader.active = true
        for (var i = 0; i < dataModel.data.length; ++i) {
            if (typeof dataModel.data[i].keepUnsent === "function")
                localStore = dataModel.data[i]
        }
        when(function () { return dataModel.initialized }, then)
    }

    // Stops a timer on PRJ-1 and waits until its POST ended without Jira's confirmation.
    function stopUnconfirmed(then) {
        logic.loadIssue("10001")
        when(function () { return dataModel.hasIssue("10001") }, function () {
            var tempId = logic.createTempWorklogId()
            logic.startWorklog(tempId, "10001")
            logic.saveWorklog(tempId, "10001", dataModel.runningTimers[tempId].started, 600,
                              comment)
            when(function () {
                var entry = dataModel.runningTimers[tempId]
                return entry && entry.outbox && entry.outbox.told && !dataModel.loading
            }, then)
        })
    }

    Component.onCompleted: Qt.callLater(run)

    function run() {
        var signedOut = { accessToken: "", refreshToken: "", jiraPassword: "" }
        if (step === "prepare-in" || step === "prepare-out") {
            startModel(signedOut, function () {
                logic.login(false, server, "alice", password)
                when(function () { return dataModel.initialDataLoaded }, function () {
                    stopUnconfirmed(function () {
                        var marks = unsentMarks()
                        if (step === "prepare-in") {
                            probe.finish({ marks: marks })
                            return
                        }
                        logic.logout()
                        when(function () { return !dataModel.loggedIn }, function () {
                            probe.finish({ marks: marks, stored: storedState() })
                        })
                    })
                })
            })
        } else if (step === "prepare-settle") {
            startModel(signedOut, function () {
                logic.login(false, server, "alice", password)
                when(function () { return dataModel.initialDataLoaded }, function () {
                    stopUnconfirmed(function () { probe.finish({ marks: unsentMarks() }) })
                })
            })
        } else if (step === "settle") {
            startModel({ jiraPassword: password }, function () {
                startCounting()
                dataModel._retryPendingWrites()
                when(function () { return settled() && !localStore.holdsWrites() },
                     function () { probe.finish({ completed: true }) })
            })
        } else if (step === "prepare-edits") {
            startModel(signedOut, function () {
                logic.login(false, server, "alice", password)
                when(function () { return dataModel.initialDataLoaded && !dataModel.loading },
                     function () { probe.finish({}) })
            })
        } else if (step === "edits") {
            startModel({ jiraPassword: password }, function () {
                when(function () { return settled() && !localStore.holdsWrites() }, function () {
                    var saved = localStore.savedWorklogs
                    startCounting()
                    for (var id in saved) {
                        logic.updateWorklog(id, saved[id].issueId, saved[id].started, 1200,
                                            probe.args[4])
                    }
                    when(function () { return settled() && !localStore.holdsWrites() },
                         function () { probe.finish({ completed: true }) })
                })
            })
        } else if (step === "prepare-deletion") {
            startModel(signedOut, function () {
                logic.login(false, server, "alice", password)
                when(function () { return dataModel.initialDataLoaded }, function () {
                    stopUnconfirmed(function () {
                        dataModel._retryPendingWrites()
                        when(function () { return settled() && !localStore.holdsWrites() },
                             function () {
                            var saved = localStore.savedWorklogs
                            var confirmed = Object.keys(saved).filter(function (id) {
                                return saved[id].comment === comment
                            })
                            probe.finish({ confirmed: confirmed })
                        })
                    })
                })
            })
        } else if (step === "deletion") {
            startModel({ jiraPassword: password }, function () {
                when(function () { return settled() && !localStore.holdsWrites() }, function () {
                    var id = probe.args[4]
                    startCounting()
                    logic.deleteWorklog("10001", id)
                    when(function () {
                        return settled() && !localStore.holdsWrites()
                                && !localStore.savedWorklogs[id]
                    }, function () { probe.finish({ completed: true }) })
                })
            })
        } else if (step === "signin") {
            startModel(signedOut, function () {
                startCounting()
                logic.login(false, server, "alice", password)
                when(function () { return settled() && !localStore.holdsWrites() }, function () {
                    probe.finish({ completed: true })
                })
            })
        } else if (step === "stop" || step === "stop-close") {
            startModel({ jiraPassword: password }, function () {
                when(function () { return settled() && !localStore.holdsWrites() }, function () {
                    logic.loadIssue("10001")
                    when(function () {
                        return dataModel.hasIssue("10001") && !localStore.holdsWrites()
                    }, function () {
                        var tempId = logic.createTempWorklogId()
                        logic.startWorklog(tempId, "10001")
                        startCounting()
                        logic.saveWorklog(tempId, "10001",
                                          dataModel.runningTimers[tempId].started, 600, comment)
                        if (step === "stop-close") {
                            when(function () {
                                return !dataModel.runningTimers[tempId]
                                        && !dataModel._hasPendingWrites()
                            }, function () {
                                var lost = dataModel.unkeptWork()
                                loader.active = false
                                probe.finish({ completed: true, lost: lost })
                            })
                            return
                        }
                        when(function () {
                            return settled() && !localStore.holdsWrites()
                                    && !dataModel.runningTimers[tempId]
                        }, function () { probe.finish({ completed: true }) })
                    })
                })
            })
        } else if (step === "signout") {
            startModel({ jiraPassword: password }, function () {
                // The stored POST is looked for and sent again at the start; Jira does not
                // confirm it this time either.
                when(function () {
                    var marks = unsentMarks()
                    var entry = marks.length === 1 ? dataModel.runningTimers[Object.keys(
                                    dataModel.runningTimers)[0]] : undefined
                    return dataModel.initialDataLoaded && !dataModel.loading && !!entry
                            && entry.outbox.attempts >= 2
                }, function () {
                    startCounting()
                    logic.logout()
                    when(function () { return !dataModel.loggedIn }, function () {
                        probe.finish({ completed: true })
                    })
                })
            })
        } else if (step === "recover") {
            var before = storedState()
            startModel({}, function () {
                if (!dataModel.loggedIn)
                    logic.login(false, server, "alice", password)
                when(function () {
                    return settled() && !localStore.holdsWrites()
                            && Object.keys(rawStore.getValue("keptWorklogs") || {}).length === 0
                }, function () {
                    probe.finish({ before: before, after: storedState() })
                })
            })
        }
    }

    // Ends the process as the file holds the commit, in whichever thread made it.
    StoreCommits { id: commits }

    Logic { id: logic }
    // The data model's store, read as it is on disk.
    Storage { id: rawStore }

    Loader {
        id: loader
        active: false
        sourceComponent: Component {
            DataModel {
                dispatcher: logic
                buildSettings: scenario.settings()
                // No step waits for a time-out; a slow machine (or a sanitizer) makes answers
                // slow.
                requestTimeout: 30000
                // Where Jira does not confirm the POST, it is sent only when the step asks.
                retryInterval: ["signin", "recover", "edits"].indexOf(scenario.step) >= 0
                               ? 100 : 3600000
            }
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
