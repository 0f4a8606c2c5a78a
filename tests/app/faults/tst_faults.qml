import QtQuick
import QtTest
import Sarvo 4.0
import "../datamodel"

// The real data model driven through a long random sequence of a user's actions (start, stop,
// edit, copy, delete, refresh, another day) while the fake Jira fails at random: 500, 503,
// 429, connections dropped before or after the work, answers later than the time-out and, for
// a cloud sign-in, spent access tokens. Once the faults stop and the model has settled, Jira's
// worklogs and the model's agree exactly: nothing lost, doubled or misdirected, and no failure
// was reported for a write that happened.
//
// ZOLU_FAULT_SEED picks the sequence (printed at the start; 20261216 by default),
// ZOLU_FAULT_STOPS the number of stopped timers to reach (default 60) and ZOLU_FAULT_ACTIONS
// the most actions (default 400).
TestCase {
    id: testCase
    name: "RandomFaults"

    JiraFixture { id: fixture }

    property var random: null
    property var failures: []
    property var confirmations: ({})
    property var tagOfTempId: ({})
    property var confirmedIds: ({})

    function init() {
        fixture.reset()
        fixture.createModel()
        failures = []
        confirmations = {}
        tagOfTempId = {}
        confirmedIds = {}
    }

    function cleanup() {
        fixture.server.stopChaos()
        fixture.finish(testCase)
    }

    function envNumber(name, fallback) {
        var value = Number(System.env[name])
        return isFinite(value) && value > 0 ? value : fallback
    }

    // A small seeded generator (mulberry32), so that a seed gives the same sequence anywhere.
    function makeRandom(seed) {
        var state = seed >>> 0
        return function () {
            state = (state + 0x6D2B79F5) >>> 0
            var t = state
            t = Math.imul(t ^ (t >>> 15), t | 1)
            t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296
        }
    }

    function pick(list) {
        return list[Math.floor(random() * list.length)]
    }

    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function savedRows() {
        var rows = []
        var model = fixture.model.worklogs
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i)
            if (!row.tracking && String(row.id).indexOf("UNSAVED_") !== 0)
                rows.push(row)
        }
        return rows
    }

    function runningTimers() {
        var timers = fixture.model.runningTimers
        return Object.keys(timers).filter(function (id) { return timers[id].tracking })
    }

    function tagOf(comment) {
        return String(comment).split(" ")[0]
    }

    function onConfirmed(tempId, worklog) {
        var tag = tagOfTempId[tempId]
        if (tag) {
            confirmations[tag] = (confirmations[tag] || 0) + 1
            confirmedIds[tag] = String(worklog.id)
        }
    }

    function onFailed(kind) {
        return function () { failures.push(kind) }
    }

    function run(cloud) {
        // A fixed sequence unless another is asked for, so that a run can be repeated.
        var seed = envNumber("ZOLU_FAULT_SEED", 20261216)
        var targetStops = envNumber("ZOLU_FAULT_STOPS", 60)
        var maxActions = envNumber("ZOLU_FAULT_ACTIONS", Math.max(400, targetStops * 6))
        console.info("FAULTS seed", seed, "stops", targetStops, "cloud", cloud)
        random = makeRandom(seed)

        for (var s = 0; s < 3; ++s)
            fixture.addServerWorklog(s % 2 ? "10002" : "10001", 600, s, "seed-" + s)
        if (cloud)
            fixture.signInCloud(testCase)
        else
            fixture.signInBasic(testCase)
        var model = fixture.model
        var server = fixture.server
        var logic = fixture.logic
        // Short enough to keep the run short, long enough that a loaded machine's answers
        // mostly come in time: a late answer counts as none, neither as a success nor as a
        // failure.
        model.requestTimeout = 800
        model.retryInterval = 200
        logic.loadIssue("10001")
        logic.loadIssue("10002")
        tryVerify(function () { return model.hasIssue("10001") && model.hasIssue("10002") },
                  10000)

        model.worklogSaved.connect(onConfirmed)
        model.worklogCreated.connect(onConfirmed)
        var failedSave = onFailed("save"), failedCreate = onFailed("create")
        var failedUpdate = onFailed("update"), failedDelete = onFailed("delete")
        model.saveWorklogFailed.connect(failedSave)
        model.createWorklogFailed.connect(failedCreate)
        model.updateWorklogFailed.connect(failedUpdate)
        model.deleteWorklogFailed.connect(failedDelete)

        // What the user did: creations by tag, the last change of each worklog, deletions.
        var posted = {}
        var changes = {}
        var deletions = {}
        var stops = 0, counter = 0
        var actions = ["start", "start", "stop", "stop", "stop", "edit", "edit", "copy",
                       "delete", "refresh", "day"]

        // Every fault at once, connections closed after Jira did the work among them; answers
        // come late by more than twice the model's time-out. A cloud sign-in ends after four
        // failures in a row, as its client must: there faults come one at a time.
        server.startChaos(seed, 25, 1700, cloud ? 1 : 2, cloud, true)
        for (var n = 0; n < maxActions && stops < targetStops; ++n) {
            var action = pick(actions)
            var issueId = pick(["10001", "10002"])
            ++counter
            if (action === "start" || (action === "stop" && runningTimers().length === 0)) {
                logic.startNewWorklog(issueId)
            } else if (action === "stop") {
                var tempId = pick(runningTimers())
                var timer = model.runningTimers[tempId]
                var tag = "stop-" + counter
                tagOfTempId[tempId] = tag
                posted[tag] = { issueId: String(timer.issueId),
                                seconds: 60 + Math.floor(random() * 7200) }
                logic.saveWorklog(tempId, timer.issueId, timer.started, posted[tag].seconds, tag)
                ++stops
            } else if (action === "copy") {
                var copyId = logic.createTempWorklogId()
                var copyTag = "copy-" + counter
                var started = new Date()
                started.setDate(started.getDate() - Math.floor(random() * 3))
                started.setHours(Math.floor(random() * 24), Math.floor(random() * 60), 0, 0)
                tagOfTempId[copyId] = copyTag
                posted[copyTag] = { issueId: issueId, seconds: 60 * (1 + Math.floor(random() * 90)) }
                logic.createWorklog(copyId, issueId, jiraTime(started), posted[copyTag].seconds,
                                    copyTag)
            } else if (action === "edit" || action === "delete") {
                var rows = savedRows().filter(function (row) { return !deletions[row.id] })
                if (rows.length === 0)
                    continue
                var row = pick(rows)
                if (action === "edit") {
                    var change = { comment: tagOf(row.comment) + " edit-" + counter,
                                   seconds: 60 * (1 + Math.floor(random() * 120)),
                                   issueId: String(row.issueId) }
                    changes[row.id] = change
                    logic.updateWorklog(row.id, row.issueId, row.started, change.seconds,
                                        change.comment)
                } else {
                    deletions[row.id] = tagOf(row.comment)
                    logic.deleteWorklog(row.issueId, row.id)
                }
            } else if (action === "refresh") {
                logic.reloadWorklogs()
            } else {
                // Another day: the totals follow the model's current date.
                var day = new Date()
                day.setHours(0, 0, 0, 0)
                day.setDate(day.getDate() - Math.floor(random() * 8))
                model._currentDate = day
                verify(model.getCurrentWorkdayTotal() >= 0)
                verify(model.getCurrentWeekTotal() >= 0)
            }
            // Sometimes the next action follows at once, sometimes after Jira has seen a
            // request or the model has nothing under way.
            if (random() < 0.6) {
                var seen = server.count()
                tryVerify(function () { return server.count() > seen || !model.loading }, 10000)
            }
        }

        // Faults stop; the model settles: everything it was asked to write reaches Jira.
        server.stopChaos()
        var midnight = new Date()
        midnight.setHours(0, 0, 0, 0)
        model._currentDate = midnight
        tryVerify(function () { return !model._hasPendingWrites() && !model.loading }, 120000,
                  "the writes settle")
        logic.reloadWorklogs()
        tryVerify(function () { return !model.reloadingWorklogs && !model.loading }, 30000)
        tryVerify(function () { return !model._hasPendingWrites() && !model.loading }, 30000)

        var lost = 0, doubled = 0, misdirected = 0, copiesRemoved = 0
        var problems = []
        var created = server.createdWorklogs()
        var onServer = {}
        server.worklogs().forEach(function (worklog) {
            if (worklog.author.accountId === "acc-alice")
                onServer[worklog.id] = worklog
        })
        for (var postedTag in posted) {
            var made = created.filter(function (worklog) { return worklog.comment === postedTag })
            var kept = confirmedIds[postedTag]
            var others = Object.keys(onServer).filter(function (id) {
                return tagOf(onServer[id].comment) === postedTag && id !== kept
            })
            // The worklog the user was told of is in Jira, unless the user deleted it.
            if (made.length === 0 || confirmations[postedTag] !== 1
                    || (!onServer[kept] && deletions[kept] === undefined)) {
                ++lost
                problems.push("lost " + postedTag + " (created " + made.length + ", confirmed "
                              + confirmations[postedTag] + ", kept " + kept + ")")
            }
            if (others.length > 0) {
                ++doubled
                problems.push("doubled " + postedTag + ": " + kept + " and " + others.join(","))
            }
            // A copy made and deleted again was still a second write of one action, which the
            // user may have seen.
            var copies = made.filter(function (worklog) {
                return worklog.id !== kept && deletions[worklog.id] === undefined
            })
            copiesRemoved += copies.length
            if (copies.length > 0 && others.length === 0) {
                ++doubled
                problems.push("created twice " + postedTag + ": " + kept + " and "
                              + copies.map(function (worklog) { return worklog.id }).join(","))
            }
            for (var m = 0; m < made.length; ++m) {
                if (made[m].issueId !== posted[postedTag].issueId
                        || made[m].timeSpentSeconds !== posted[postedTag].seconds) {
                    ++misdirected
                    problems.push("misdirected " + postedTag)
                }
            }
        }
        for (var deletedId in deletions) {
            if (onServer[deletedId]) {
                ++lost
                problems.push("deletion lost " + deletedId)
            }
        }
        for (var changedId in changes) {
            var now = onServer[changedId]
            if (!now) {
                if (deletions[changedId] === undefined) {
                    ++lost
                    problems.push("changed worklog " + changedId + " is gone")
                }
                continue
            }
            if (now.comment !== changes[changedId].comment
                    || now.timeSpentSeconds !== changes[changedId].seconds) {
                ++misdirected
                problems.push("change of " + changedId + " is " + now.comment + " "
                              + now.timeSpentSeconds + ", not " + changes[changedId].comment)
            }
        }
        for (var serverId in onServer) {
            var tagged = tagOf(onServer[serverId].comment)
            if (!posted[tagged] && tagged.indexOf("seed-") !== 0) {
                ++misdirected
                problems.push("unknown worklog " + serverId + " " + onServer[serverId].comment)
            }
        }

        // The model holds exactly Jira's worklogs of the user, with Jira's values.
        var saved = fixture.store.getValue("savedWorklogs")
        var disagreements = 0
        var ids = Object.keys(onServer).concat(Object.keys(saved))
        for (var k = 0; k < ids.length; ++k) {
            var a = onServer[ids[k]], b = saved[ids[k]]
            if (!a || !b || a.comment !== b.comment || a.timeSpentSeconds !== b.timeSpentSeconds
                    || a.issueId !== String(b.issueId) || a.started !== b.started) {
                ++disagreements
                problems.push("model and Jira differ on " + ids[k])
            }
        }

        model.worklogSaved.disconnect(onConfirmed)
        model.worklogCreated.disconnect(onConfirmed)
        model.saveWorklogFailed.disconnect(failedSave)
        model.createWorklogFailed.disconnect(failedCreate)
        model.updateWorklogFailed.disconnect(failedUpdate)
        model.deleteWorklogFailed.disconnect(failedDelete)

        console.info("FAULTS seed", seed, "actions", counter, "stops", stops, "lost", lost,
                    "doubled", doubled, "misdirected", misdirected, "copies removed",
                    copiesRemoved, "failures shown",
                    failures.length, "faults", JSON.stringify(server.chaosCounts()))
        if (problems.length > 0)
            console.info("FAULTS problems:\n" + problems.join("\n"))
        compare(lost, 0, "lost writes")
        compare(doubled, 0, "doubled writes")
        compare(misdirected, 0, "misdirected writes")
        compare(disagreements, 0, "model and Jira agree")
        // Every fault was passing: no write failed, so none may be reported as failed.
        compare(failures.length, 0, "failures shown: " + failures.join(","))
        verify(stops > 0)
    }

    function test_serverSignIn() {
        run(false)
    }

    // Spent access tokens (401) make the cloud client refresh its token while other requests
    // are under way.
    function test_cloudSignInWithSpentTokens() {
        run(true)
    }
}
