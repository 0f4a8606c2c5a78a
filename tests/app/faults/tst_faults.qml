import QtQuick
import QtTest
import Sarvo 4.0
import "../datamodel"

// The real data model driven through a long random sequence of a user's actions (start, stop,
// edit, copy, two alike worklogs back to back, editing a pending stop, delete, refresh, another
// day, sign-out and sign-in, Clear Cache, a restart whose profile fails or comes late, and for
// a cloud sign-in a forced sign-out and a site switch with writes pending) while the fake Jira
// fails at random: 500, 503, 429, connections dropped before or after the work, answers later
// than the time-out, creations Jira saves after their client gave up (late saves), writes a
// permission of the issue's project refuses (403 with Jira's error body: on the cloud the first
// signs the user out) and, for a cloud sign-in, spent access tokens; restarts keep the faults
// going, and a stored record is damaged now and then. Once the faults stop and the model has
// settled, Jira's worklogs and the model's agree exactly: nothing lost, doubled, misdirected
// or wrongly deleted, each write Jira refused was told once and is not in Jira, and no failure
// was reported for a write that happened; and the timers running when Jira forced a sign-out
// run on, from their start, after the next sign-in.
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
    property int loginFailures: 0
    readonly property string otherSite: "5a1b2c3d-0000-4000-8000-00000000beta"

    function init() {
        fixture.reset()
        fixture.createModel()
        failures = []
        confirmations = {}
        tagOfTempId = {}
        confirmedIds = {}
        loginFailures = 0
        actionLog = []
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

    function markOf(worklog) {
        var properties = worklog && Array.isArray(worklog.properties) ? worklog.properties : []
        for (var i = 0; i < properties.length; ++i) {
            if (properties[i] && properties[i].key === "zolu-attempt" && properties[i].value)
                return String(properties[i].value.mark)
        }
        return ""
    }

    // A stop stored beside the others whose outbox record is damaged inside: it is set aside
    // when the store is read, and never reaches Jira.
    function damageStoredRecord(counter) {
        var stored = fixture.store.getValue("unsavedWorklogs")
        stored = stored && typeof stored === "object" ? stored : {}
        var started = jiraTime(new Date())
        var tag = "damaged-" + counter
        var id = "UNSAVED_" + Qt.md5(tag)
        stored[id] = { id: id, title: "", description: "", imageSrc: "", started: started,
                       worktime: "09:00", timeSpent: "", timeSpentSeconds: 0, tracking: false,
                       issueId: "10001", comment: tag,
                       outbox: { kind: "save", issueId: "10001", started: started,
                                 timeSpentSeconds: 120, comment: tag, attempts: 1,
                                 mark: Qt.md5("mark " + tag),
                                 sent: pick([null, [null], "damaged", [7]]) } }
        fixture.store.setValue("unsavedWorklogs", stored)
    }

    // The actions in order, each with how many requests Jira had received before it.
    property var actionLog: []

    // What Jira received about one creation of the user's (its creations' marks), with the
    // actions in between and the faults given: read where a run found it lost or doubled.
    function traceOf(tag, created) {
        var marks = {}
        var ids = {}
        created.forEach(function (worklog) {
            if (tagOf(worklog.comment) === tag) {
                marks[markOf(worklog)] = true
                ids[worklog.id] = worklog
            }
        })
        var requests = fixture.server.requests()
        var bodyMark = function (request) {
            var properties = request.json && Array.isArray(request.json.properties)
                    ? request.json.properties : []
            return properties.length > 0 && properties[0].value
                    ? String(properties[0].value.mark) : ""
        }
        var first = -1, last = -1
        for (var i = 0; i < requests.length; ++i) {
            var mine = (requests[i].method === "POST" && marks[bodyMark(requests[i])])
                    || Object.keys(ids).some(function (id) {
                        return requests[i].path.indexOf("/worklog/" + id) >= 0
                    })
            if (mine) {
                first = first < 0 ? i : first
                last = i
            }
        }
        var lines = []
        for (var id in ids)
            lines.push("  created " + id + " after request " + ids[id].afterRequest
                       + (ids[id].late ? " (late)" : ""))
        var issuePart = Object.keys(ids).length > 0
                ? "/issue/" + ids[Object.keys(ids)[0]].issueId + "/worklog" : "/worklog"
        var actionIndex = 0
        for (var r = Math.max(0, first - 5); r >= 0 && r <= last + 20 && r < requests.length;
             ++r) {
            while (actionIndex < actionLog.length && actionLog[actionIndex].at <= r) {
                if (actionLog[actionIndex].at >= first - 5)
                    lines.push("  -- action " + actionLog[actionIndex].counter + " "
                               + actionLog[actionIndex].action)
                ++actionIndex
            }
            var request = requests[r]
            if (request.path.indexOf(issuePart) < 0 && request.path.indexOf("/myself") < 0
                    && request.path.indexOf("/worklog/list") < 0
                    && request.path.indexOf("/oauth") < 0)
                continue
            lines.push("  #" + r + " " + request.at + " " + request.method + " " + request.path
                       + " " + (request.rawQuery || "") + " mark " + bodyMark(request)
                       + (request.fault ? " FAULT " + request.fault : "")
                       + (request.json && request.json.comment ? " " + request.json.comment : ""))
        }
        return lines.join("\n")
    }

    function tagOf(comment) {
        return String(comment).split(" ")[0]
    }

    function onConfirmed(tempId, worklog) {
        var tag = tagOfTempId[tempId]
        if (tag) {
            confirmations[tag] = (confirmations[tag] || 0) + 1
            confirmedIds[tag] = (confirmedIds[tag] || []).concat([String(worklog.id)])
        }
    }

    function onLoginFailed() {
        loginFailures += 1
    }

    // The handlers of one data model (a restart makes another).
    property var _failedSave: onFailed("save")
    property var _failedCreate: onFailed("create")
    property var _failedUpdate: onFailed("update")
    property var _failedDelete: onFailed("delete")

    function connectModel(model, connect) {
        var pairs = [[model.worklogSaved, onConfirmed], [model.worklogCreated, onConfirmed],
                     [model.saveWorklogFailed, _failedSave],
                     [model.createWorklogFailed, _failedCreate],
                     [model.updateWorklogFailed, _failedUpdate],
                     [model.deleteWorklogFailed, _failedDelete],
                     [model.loginFailed, onLoginFailed]]
        for (var i = 0; i < pairs.length; ++i) {
            if (connect)
                pairs[i][0].connect(pairs[i][1])
            else
                pairs[i][0].disconnect(pairs[i][1])
        }
    }

    // Signs in again, as often as the faults make it fail.
    function signInAgain(cloud) {
        var model = fixture.model
        for (var attempt = 0; attempt < 30 && !model.loggedIn; ++attempt) {
            var failed = loginFailures
            if (cloud)
                fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode("alice"))
            else
                fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
            tryVerify(function () { return model.loggedIn || loginFailures > failed }, 20000)
        }
        verify(model.loggedIn, "signed in again")
    }

    function pendingEntries() {
        var timers = fixture.model.runningTimers
        return Object.keys(timers).filter(function (id) { return !!timers[id].outbox })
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

        var seeds = []
        for (var s = 0; s < 3; ++s)
            seeds.push(fixture.addServerWorklog(s % 2 ? "10002" : "10001", 600, s, "seed-" + s))
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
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

        connectModel(model, true)

        // What the user did: creations by tag, the last change of each worklog, deletions.
        var posted = {}
        var changes = {}
        var deletions = {}
        var stops = 0, counter = 0
        var actions = ["start", "start", "start", "stop", "stop", "stop", "stop", "stop",
                       "edit", "edit", "copy",
                       "delete", "refresh", "day", "alike", "editPending", "signOut",
                       "clearCache", "restart"]
        if (cloud)
            actions = actions.concat(["forcedSignOut", "switchSite"])
        var chaosRound = 0

        // Every fault at once, connections closed after Jira did the work among them; answers
        // come late by more than twice the model's time-out. A cloud sign-in ends after four
        // failures in a row, as its client must: there faults come one at a time.
        var chaosTotals = {}
        var addChaosCounts = function () {
            var counts = server.chaosCounts()
            for (var kind in counts)
                chaosTotals[kind] = (chaosTotals[kind] || 0) + counts[kind]
        }
        var startChaos = function () {
            server.startChaos(seed + chaosRound, 25, 1700, cloud ? 1 : 2, cloud, true, true, true)
            chaosRound += 1
        }
        startChaos()
        // The running timers last seen while signed in (temporary id to start), less those
        // stopped since: a sign-out Jira forced keeps them, and they run on after the next
        // sign-in. Null after what discards them (the user's sign-out, Clear Cache, a site
        // switch).
        var timersKept = null
        var timersLost = 0
        var timerProblems = []
        var noteTimers = function () {
            if (!model.loggedIn)
                return
            timersKept = {}
            runningTimers().forEach(function (id) {
                timersKept[id] = model.runningTimers[id].started
            })
        }
        var signInAfterForcedSignOut = function () {
            signInAgain(cloud)
            for (var id in timersKept) {
                var timer = model.runningTimers[id]
                if (!timer || !timer.tracking || timer.started !== timersKept[id]) {
                    ++timersLost
                    timerProblems.push("timer " + id + " lost at a forced sign-out")
                }
            }
        }
        // The actions that sign out, switch or clear come now and then, not at every turn.
        var seldom = ["signOut", "forcedSignOut", "switchSite", "clearCache", "restart"]
        for (var n = 0; n < maxActions && stops < targetStops; ++n) {
            var action = pick(actions)
            var issueId = pick(["10001", "10002"])
            ++counter
            if (seldom.indexOf(action) >= 0 && random() < 0.75)
                action = "refresh"
            actionLog.push({ at: server.count(), counter: counter, action: action })
            noteTimers()
            if (action === "start" || (action === "stop" && runningTimers().length === 0)) {
                // An issue the cache lost (Clear Cache, a sign-out) is opened first.
                if (!model.hasIssue(issueId))
                    logic.loadIssue(issueId)
                else
                    logic.startNewWorklog(issueId)
            } else if (action === "stop") {
                var tempId = pick(runningTimers())
                var timer = model.runningTimers[tempId]
                var tag = "stop-" + counter
                if (timersKept)
                    delete timersKept[tempId]
                tagOfTempId[tempId] = tag
                posted[tag] = { issueId: String(timer.issueId), comment: tag, count: 1,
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
                posted[copyTag] = { issueId: issueId, comment: copyTag, count: 1,
                                    seconds: 60 * (1 + Math.floor(random() * 90)) }
                logic.createWorklog(copyId, issueId, jiraTime(started), posted[copyTag].seconds,
                                    copyTag)
            } else if (action === "alike") {
                // Two worklogs of equal values, entered back to back: two worklogs.
                var alikeTag = "alike-" + counter
                var alikeStarted = jiraTime(new Date())
                posted[alikeTag] = { issueId: issueId, comment: alikeTag, count: 2,
                                     seconds: 60 * (1 + Math.floor(random() * 30)) }
                for (var twice = 0; twice < 2; ++twice) {
                    var alikeId = logic.createTempWorklogId()
                    tagOfTempId[alikeId] = alikeTag
                    logic.createWorklog(alikeId, issueId, alikeStarted, posted[alikeTag].seconds,
                                        alikeTag)
                }
            } else if (action === "editPending") {
                // The user corrects a stop or a new worklog Jira has not confirmed yet.
                var pending = pendingEntries().filter(function (id) { return !!tagOfTempId[id] })
                if (pending.length === 0)
                    continue
                var pendingId = pick(pending)
                var entry = model.runningTimers[pendingId]
                var pendingTag = tagOfTempId[pendingId]
                if (posted[pendingTag].count !== 1)
                    continue
                posted[pendingTag].seconds = 60 * (1 + Math.floor(random() * 60))
                posted[pendingTag].comment = pendingTag + " pending-" + counter
                logic.createWorklog(pendingId, entry.outbox.issueId, entry.outbox.started,
                                    posted[pendingTag].seconds, posted[pendingTag].comment)
            } else if (action === "signOut") {
                timersKept = null
                logic.logout()
                verify(!model.loggedIn)
                signInAgain(cloud)
            } else if (action === "forcedSignOut") {
                // Jira Cloud takes the sign-in back; the user is told and signs in again.
                server.expireAccessTokens()
                server.revokeRefreshTokens()
                for (var tries = 0; tries < 20 && model.loggedIn; ++tries) {
                    logic.reloadWorklogs()
                    tryVerify(function () {
                        return !model.reloadingWorklogs || !model.loggedIn
                    }, 20000)
                }
                verify(!model.loggedIn)
                verify(model.signOutMessage !== "", "a forced sign-out says why")
                signInAfterForcedSignOut()
            } else if (action === "switchSite") {
                timersKept = null
                // Writes under way belong to the first site: none is sent to the other.
                logic.changeJiraSite(otherSite)
                tryVerify(function () { return model.initialDataLoaded || !model.loggedIn },
                          30000)
                logic.changeJiraSite(fixture.siteId)
                tryVerify(function () { return model.initialDataLoaded || !model.loggedIn },
                          30000)
            } else if (action === "clearCache") {
                timersKept = null
                logic.clearCache()
            } else if (action === "restart") {
                // A restart, with the faults going on, whose profile request fails or comes
                // late while the writes kept wait to be sent; now and then a stored record
                // was damaged meanwhile.
                if (!fixture.keyringAvailable || random() < 0.5)
                    continue
                // Answers that come before the end still confirm what the user did.
                tryVerify(function () { return !model.loading }, 20000)
                // A sign-out Jira forced meanwhile is told by the model that ends; the next
                // one starts signed out, and the user signs in again.
                var signedOut = !model.loggedIn
                if (signedOut)
                    verify(model.signOutMessage !== "", "a forced sign-out says why")
                connectModel(model, false)
                fixture.endModel(testCase)
                if (random() < 0.3)
                    damageStoredRecord(counter)
                var slowProfile = random() < 0.5
                if (slowProfile)
                    server.setDelay("/myself", 1700)
                else
                    server.profileFailure = 503
                model = fixture.createModel(null, { requestTimeout: 800, retryInterval: 200 })
                connectModel(model, true)
                tryVerify(function () { return model.profileProblem !== "" || !model.loggedIn },
                          20000)
                for (var waiting = 0; waiting < 3 && model.loggedIn; ++waiting) {
                    model._retryPendingWrites()
                    tryVerify(function () { return !model.loading }, 20000)
                }
                server.setDelay("/myself", 0)
                server.profileFailure = 0
                tryVerify(function () { return model.initialDataLoaded || !model.loggedIn },
                          30000)
                if (signedOut)
                    signInAfterForcedSignOut()
            } else if (action === "edit" || action === "delete") {
                var rows = savedRows().filter(function (row) { return !deletions[row.id] })
                if (rows.length === 0)
                    continue
                var row = pick(rows)
                if (!model.loggedIn) {
                    // Jira ended the sign-in a moment before: a write then has no account to
                    // wait for, and is refused and told at once.
                    var toldBefore = failures.length
                    if (action === "edit")
                        logic.updateWorklog(row.id, row.issueId, row.started, 60, "signed out")
                    else
                        logic.deleteWorklog(row.issueId, row.id)
                    compare(failures.slice(toldBefore),
                            [action === "edit" ? "update" : "delete"],
                            "a write while signed out is told as not made")
                    failures.pop()
                } else if (action === "edit") {
                    var change = { comment: tagOf(row.comment) + " edit-" + counter,
                                   seconds: 60 * (1 + Math.floor(random() * 120)),
                                   issueId: String(row.issueId), at: counter }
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
            // Faults in a row past the cloud client's bound sign the user out, with a word:
            // the user signs in again.
            if (!model.loggedIn) {
                verify(model.signOutMessage !== "", "a forced sign-out says why")
                signInAfterForcedSignOut()
            }
            // Sometimes the next action follows at once, sometimes after Jira has seen a
            // request or the model has nothing under way.
            if (random() < 0.6) {
                var seen = server.count()
                tryVerify(function () { return server.count() > seen || !model.loading }, 10000)
            }
        }

        // Faults stop; the model settles: everything it was asked to write reaches Jira.
        addChaosCounts()
        server.stopChaos()
        // Jira ends the saves it does late: their copies are for the model to find.
        tryVerify(function () { return server.lateSavesWaiting() === 0 }, 30000)
        var midnight = new Date()
        midnight.setHours(0, 0, 0, 0)
        model._currentDate = midnight
        // A write refused on the cloud just before may have signed the user out: the user
        // signs in again.
        for (var settling = 0; settling < 5; ++settling) {
            tryVerify(function () {
                return (!model._hasPendingWrites() && !model.loading) || !model.loggedIn
            }, 120000, "the writes settle")
            if (model.loggedIn)
                break
            verify(model.signOutMessage !== "", "a forced sign-out says why")
            signInAfterForcedSignOut()
        }
        verify(model.loggedIn)
        logic.reloadWorklogs()
        tryVerify(function () { return !model.reloadingWorklogs && !model.loading }, 30000)
        tryVerify(function () { return !model._hasPendingWrites() && !model.loading }, 30000)
        // The copy of Jira's worklogs is written a moment after it changed: the check reads
        // what the model holds.
        fixture.flushModelStore()

        // The writes a permission refused: a creation by its mark (and the tag it had), a
        // change or deletion by its worklog. Each is done never, and told once where it was
        // refused (on the cloud the first 403 of a write signs out and it is sent again; a
        // change may be replaced by a later one meanwhile).
        var refusedMarks = {}
        var refusedChanges = {}
        var refusals = {}
        var kindOf = { POST: "save", PUT: "update", DELETE: "delete" }
        // A creation refused in one attempt may have been made by another (an earlier one
        // whose answer was lost, or on the cloud the one sent again after the sign-in): it
        // holds the mark, and it is no refusal.
        var createdMarks = {}
        server.createdWorklogs().forEach(function (worklog) { createdMarks[markOf(worklog)] = true })
        // The changes and deletions received for each worklog, in order: {at, key}.
        var writesOf = {}
        server.requests().forEach(function (request, at) {
            var worklogId = request.path.replace(/.*\/worklog\/?/, "")
            var key = request.method + " " + worklogId + " " + request.body
            if ((request.method === "PUT" || request.method === "DELETE")
                    && /^[0-9]+$/.test(worklogId))
                writesOf[worklogId] = (writesOf[worklogId] || []).concat([{ at: at, key: key }])
            if (request.fault !== "403")
                return
            if (request.method === "POST") {
                var properties = request.json && Array.isArray(request.json.properties)
                        ? request.json.properties : []
                var mark = properties.length > 0 && properties[0].value
                        ? String(properties[0].value.mark) : ""
                if (mark !== "" && createdMarks[mark])
                    return
                refusedMarks[mark] = tagOf(request.json.comment)
                key = "POST " + mark
            } else if (request.method === "PUT") {
                refusedChanges[worklogId] = true
            } else {
                delete deletions[worklogId]
            }
            refusals[key] = refusals[key] || { kind: kindOf[request.method], count: 0,
                                               worklogId: worklogId }
            refusals[key].count += 1
            refusals[key].lastAt = at
        })
        // A change whose refusal never reached the application (its answer came after the
        // time-out, say) and that a later change or deletion of the worklog then replaced was
        // settled by that later write: the application tells the outcome of the write it
        // sent last, once, and cannot tell a refusal it never received. So a change refused
        // with another write of its worklog received after its last refusal may be told or
        // not; every other one refused as often as a refusal takes must be.
        var replacedLater = function (key) {
            var refusal = refusals[key]
            return refusal.kind === "update" && (writesOf[refusal.worklogId] || []).some(
                        function (write) { return write.at > refusal.lastAt && write.key !== key })
        }
        // At least those refused as often as a refusal takes are told, at most all refused.
        var refusedTold = { save: 0, update: 0, "delete": 0 }
        var refusedAtLeast = { save: 0, update: 0, "delete": 0 }
        for (var refusedKey in refusals) {
            refusedTold[refusals[refusedKey].kind] += 1
            if (refusals[refusedKey].count >= (cloud ? 2 : 1) && !replacedLater(refusedKey))
                refusedAtLeast[refusals[refusedKey].kind] += 1
        }
        var refusedOfTag = function (tag) {
            return Object.keys(refusedMarks).filter(function (mark) {
                return refusedMarks[mark] === tag
            }).length
        }

        var lost = 0, doubled = 0, misdirected = 0, copiesRemoved = 0, wronglyDeleted = 0
        var problems = timerProblems.slice()
        var created = server.createdWorklogs()
        var createdById = {}
        created.forEach(function (worklog) { createdById[worklog.id] = worklog })
        var onServer = {}
        server.worklogs().forEach(function (worklog) {
            if (worklog.author.accountId === "acc-alice")
                onServer[worklog.id] = worklog
        })
        // The worklog in Jira holding the mark of a worklog that is gone ("" for none), or one
        // holding it that the user deleted: the worklog of one creation the model showed in
        // place of the other.
        var holderOfMark = function (id) {
            var mark = markOf(createdById[id])
            var sameMark = function (otherId) {
                return mark !== "" && otherId !== id && markOf(createdById[otherId]) === mark
            }
            var holders = Object.keys(onServer).filter(sameMark)
            if (holders.length === 1)
                return holders[0]
            var deleted = Object.keys(deletions).filter(sameMark)
            return holders.length === 0 && deleted.length === 1 ? deleted[0] : ""
        }
        // What each worklog is to hold after the user's changes: a change of a copy the model
        // removed (a page still showed it) went to the worklog of its creation that stayed.
        var expected = {}
        var changesGone = []
        for (var changedId in changes) {
            // A worklog a change of which was refused holds the last change Jira took.
            if (refusedChanges[changedId])
                continue
            var target = changedId
            if (!onServer[changedId] && deletions[changedId] === undefined) {
                target = holderOfMark(changedId)
                if (target === "") {
                    changesGone.push(changedId)
                    continue
                }
                if (refusedChanges[target])
                    continue
            }
            if (!expected[target] || expected[target].at < changes[changedId].at)
                expected[target] = changes[changedId]
        }
        for (var postedTag in posted) {
            var want = posted[postedTag]
            // A creation refused made nothing.
            want.count -= refusedOfTag(postedTag)
            var made = created.filter(function (worklog) {
                return tagOf(worklog.comment) === postedTag
            })
            // A worklog the user was told of may have given way to an older one holding its
            // mark (a late save landed between a look and the resend): that one is it.
            var kept = (confirmedIds[postedTag] || []).map(function (id) {
                if (onServer[id] || deletions[id] !== undefined)
                    return id
                var holder = holderOfMark(id)
                return holder !== "" ? holder : id
            })
            var others = Object.keys(onServer).filter(function (id) {
                return tagOf(onServer[id].comment) === postedTag && kept.indexOf(id) < 0
            })
            // The worklogs the user was told of are in Jira, unless the user deleted them.
            if (made.length < want.count || (confirmations[postedTag] || 0) !== want.count
                    || kept.some(function (id) {
                        return !onServer[id] && deletions[id] === undefined
                    })) {
                ++lost
                problems.push("lost " + postedTag + " (created " + made.length + ", confirmed "
                              + confirmations[postedTag] + ", kept " + kept + ")")
            }
            if (others.length > 0) {
                ++doubled
                problems.push("doubled " + postedTag + ": " + kept + " and " + others.join(","))
                problems.push(traceOf(postedTag, created))
            }
            // A copy made and deleted again was still a second write of one action, which the
            // user may have seen.
            var copies = made.filter(function (worklog) {
                return kept.indexOf(worklog.id) < 0 && deletions[worklog.id] === undefined
            })
            copiesRemoved += copies.length
            // Jira saving a request after its client gave up (a late save) makes a copy the
            // application cannot prevent, only remove: such copies count when they remain.
            var lateMarks = made.filter(function (worklog) { return worklog.late })
                                .map(markOf)
            copies = copies.filter(function (worklog) {
                return lateMarks.indexOf(markOf(worklog)) < 0
            })
            if (copies.length > 0 && others.length === 0) {
                ++doubled
                problems.push("created twice " + postedTag + ": " + kept + " and "
                              + copies.map(function (worklog) { return worklog.id }).join(","))
                problems.push(traceOf(postedTag, created))
            }
            for (var m = 0; m < made.length; ++m) {
                if (made[m].issueId !== want.issueId) {
                    ++misdirected
                    problems.push("misdirected " + postedTag)
                }
                // Only the user deletes what the user made.
                if (kept.indexOf(made[m].id) >= 0 && !onServer[made[m].id]
                        && deletions[made[m].id] === undefined) {
                    ++wronglyDeleted
                    problems.push("wrongly deleted " + made[m].id + " of " + postedTag)
                }
            }
            // What Jira holds is what the user gave last (a pending stop edited included).
            for (var h = 0; h < kept.length; ++h) {
                var held = onServer[kept[h]]
                if (held && !expected[kept[h]] && !refusedChanges[kept[h]]
                        && (held.comment !== want.comment
                                                  || held.timeSpentSeconds !== want.seconds)) {
                    ++misdirected
                    problems.push("worklog " + kept[h] + " of " + postedTag + " holds "
                                  + held.comment + " " + held.timeSpentSeconds + ", not "
                                  + want.comment + " " + want.seconds)
                }
            }
        }
        for (var seedIndex = 0; seedIndex < seeds.length; ++seedIndex) {
            if (!onServer[seeds[seedIndex]] && deletions[seeds[seedIndex]] === undefined) {
                ++wronglyDeleted
                problems.push("wrongly deleted " + seeds[seedIndex])
            }
        }
        // Worklog ids are per site: nothing made on one site is written on another.
        var elsewhere = server.requests().filter(function (request) {
            return request.method !== "GET" && request.path.indexOf("/ex/jira/" + otherSite) === 0
                    && request.path.indexOf("/worklog") > 0
                    && request.path.indexOf("/worklog/list") < 0
        })
        if (elsewhere.length > 0) {
            misdirected += elsewhere.length
            problems.push("written on the other site: " + elsewhere.map(function (request) {
                return request.method + " " + request.path
            }).join(", "))
        }
        for (var deletedId in deletions) {
            if (onServer[deletedId]) {
                ++lost
                problems.push("deletion lost " + deletedId)
            }
        }
        for (var gone = 0; gone < changesGone.length; ++gone) {
            ++lost
            problems.push("changed worklog " + changesGone[gone] + " is gone")
        }
        for (var expectedId in expected) {
            var now = onServer[expectedId]
            if (!now)
                continue
            if (now.comment !== expected[expectedId].comment
                    || now.timeSpentSeconds !== expected[expectedId].seconds) {
                ++misdirected
                problems.push("change of " + expectedId + " is " + now.comment + " "
                              + now.timeSpentSeconds + ", not " + expected[expectedId].comment)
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
                problems.push("model and Jira differ on " + ids[k] + " jira " + JSON.stringify(a) + " model " + JSON.stringify(b))
            }
        }

        connectModel(model, false)

        // Each refused write was told once, and nothing else failed.
        var told = { save: 0, update: 0, "delete": 0 }
        failures.forEach(function (kind) {
            told[kind === "create" ? "save" : kind] = (told[kind === "create" ? "save" : kind]
                                                       || 0) + 1
        })
        var wronglyTold = 0
        for (var toldKind in told) {
            if (told[toldKind] > refusedTold[toldKind]
                    || told[toldKind] < refusedAtLeast[toldKind]) {
                wronglyTold += 1
                problems.push(toldKind + " failures shown " + told[toldKind] + ", refused "
                              + refusedAtLeast[toldKind] + " to " + refusedTold[toldKind])
            }
        }

        console.info("FAULTS seed", seed, "actions", counter, "stops", stops, "lost", lost,
                    "doubled", doubled, "misdirected", misdirected, "wrongly deleted",
                    wronglyDeleted, "copies removed",
                    copiesRemoved, "failures shown",
                    failures.length, "refused", JSON.stringify(refusedTold), "wrongly told",
                    wronglyTold, "timers lost at forced sign-outs", timersLost, "faults",
                    JSON.stringify(chaosTotals))
        if (problems.length > 0)
            console.info("FAULTS problems:\n" + problems.join("\n"))
        compare(lost, 0, "lost writes")
        compare(doubled, 0, "doubled writes")
        compare(misdirected, 0, "misdirected writes")
        compare(wronglyDeleted, 0, "wrongly deleted worklogs")
        compare(disagreements, 0, "model and Jira agree")
        // Every other fault was passing: only the writes refused were reported as failed.
        compare(wronglyTold, 0, "failures shown: " + failures.join(","))
        compare(timersLost, 0, "timers lost at forced sign-outs")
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
