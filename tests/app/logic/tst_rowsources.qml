import QtQuick
import QtQml.WorkerScript
import QtTest
import "qrc:/qml/logic/RowSources.js" as RowSources

// The worklog worker is sent only what its rows are built from: for random stores (odd
// values, missing members, running entries over saved worklogs, issues missing or damaged) it
// answers the picked message exactly as it answers the whole store.
TestCase {
    name: "RowSources"

    property var replies: []

    WorkerScript {
        id: worker
        source: "qrc:/qml/logic/ModelUpdater.js"
        onMessage: message => testCase.replies.push(JSON.stringify(message))
    }

    id: testCase

    // Answers every message after one that makes it forget what it built before.
    property var freshReplies: []
    WorkerScript {
        id: freshWorker
        source: "qrc:/qml/logic/ModelUpdater.js"
        onMessage: message => testCase.freshReplies.push(JSON.stringify(message))
    }

    // Waits until the two workers have answered `count` and `freshCount` messages, for as long
    // as they go on answering: how long hundreds of rebuilds take depends on the machine and on
    // what else runs on it, and only a worker that stops answering has failed.
    function awaitReplies(count, freshCount) {
        var answered = function () {
            return testCase.replies.length + testCase.freshReplies.length
        }
        while (testCase.replies.length < count || testCase.freshReplies.length < freshCount) {
            var before = answered()
            tryVerify(function () {
                return answered() > before
                        || (testCase.replies.length >= count
                            && testCase.freshReplies.length >= freshCount)
            }, 60000, "the workers answer again within a minute, " + testCase.replies.length
                      + " of " + count + " and " + testCase.freshReplies.length + " of "
                      + freshCount + " answered")
        }
        compare(testCase.replies.length, count)
        compare(testCase.freshReplies.length, freshCount)
    }

    property int _seed: 1

    function random(n) {
        // A fixed linear congruential sequence: every run sends the same stores.
        _seed = (_seed * 1103515245 + 12345) % 2147483648
        return _seed % n
    }

    function pick(values) {
        return values[random(values.length)]
    }

    readonly property var issueIds: ["1", "2", "3", "4", 5, "constructor", "missing", undefined]

    function randomText() {
        return pick(["", "Fix <b>it</b> & \"go\"", "line one\nline two", "plain", "it's\r\nok"])
    }

    function randomStarted() {
        var day = 1 + random(28)
        return pick(["2026-12-" + (day < 10 ? "0" : "") + day + "T0" + random(10) + ":1"
                     + random(10) + ":00.000+0000",
                     "2026-11-30T23:59:59.999+0100", "not a date", 7])
    }

    function randomWorklog(id) {
        var worklog = { author: { name: "someone", avatarUrls: { "48x48": "http://a/x.png" } },
                        self: "http://a/rest/api/2/worklog/" + id, created: randomStarted() }
        var members = {
            id: function () { return pick([id, String(id), undefined]) },
            started: randomStarted,
            timeSpent: function () { return pick(["1h", "15m", "", null]) },
            timeSpentSeconds: function () { return pick([60, 900, 3600, 0, "120", null]) },
            tracking: function () { return pick([true, false, 1]) },
            issueId: function () { return pick(issueIds) },
            comment: randomText
        }
        for (var name in members) {
            if (random(8) !== 0)
                worklog[name] = members[name]()
        }
        return worklog
    }

    function randomIssue(id) {
        switch (random(8)) {
        case 0: return null
        case 1: return "text"
        case 2: return { key: "ZL-" + id }
        case 3: return { key: "ZL-" + id, fields: pick([null, "x", []]) }
        default:
            var fields = { summary: pick(["Summary <i>" + id + "</i>", "", undefined]),
                           status: { name: "Open" }, description: "long" }
            if (random(4) !== 0)
                fields.issuetype = pick([null, {}, { iconUrl: "http://a/i" + id + ".svg",
                                                    name: "Task" }])
            if (fields.summary === undefined)
                delete fields.summary
            return { id: String(id), key: "ZL-" + id, fields: fields, expand: "renderedFields" }
        }
    }

    function randomStore() {
        var saved = {}
        var count = random(12)
        for (var i = 0; i < count; ++i)
            saved[String(100 + random(20))] = random(10) === 0 ? pick([null, 3, "x", []])
                                                               : randomWorklog(100 + i)
        var unsaved = {}
        var running = random(3)
        for (var j = 0; j < running; ++j) {
            var tempId = random(3) === 0 ? String(100 + random(20)) : "UNSAVED_" + j
            unsaved[tempId] = randomWorklog(tempId)
        }
        var issues = random(6) === 0 ? pick([undefined, null, {}]) : {}
        if (issues) {
            for (var k = 1; k <= 5; ++k) {
                if (random(5) !== 0)
                    issues[String(k)] = randomIssue(k)
            }
        }
        return { saved: saved, unsaved: unsaved, issues: issues }
    }

    function wholeMessage(store) {
        var merged = {}
        for (var id in store.saved)
            merged[id] = store.saved[id]
        for (var tempId in store.unsaved)
            merged[tempId] = store.unsaved[tempId]
        return { action: "syncModel", data: merged, issues: store.issues, dayNames: dayNames,
                 dayNumbers: dayNumbers }
    }

    // The worker's message data built whole: `data`, the saved worklogs and then the running
    // entries by id (an entry overrides a saved worklog of the same id), picked as the data
    // model picks them, and `issues`, the issues they refer to.
    function rowSources(saved, unsaved, issues) {
        var merged = {}
        for (var id in saved)
            merged[id] = saved[id]
        for (var tempId in unsaved)
            merged[tempId] = unsaved[tempId]
        var data = {}
        var referred = {}
        for (var key in merged) {
            data[key] = RowSources.entrySource(merged[key])
            var issueId = merged[key] && typeof merged[key] === "object" ? merged[key].issueId
                                                                        : undefined
            if (issues && issueId !== undefined
                    && Object.prototype.hasOwnProperty.call(issues, issueId)
                    && !Object.prototype.hasOwnProperty.call(referred, issueId))
                referred[issueId] = RowSources.issueSource(issues[issueId])
        }
        return { data: data, issues: referred }
    }

    function pickedMessage(store) {
        var sources = rowSources(store.saved, store.unsaved, store.issues)
        return { action: "syncModel", data: sources.data, issues: sources.issues,
                 dayNames: dayNames, dayNumbers: dayNumbers }
    }

    readonly property var dayNames: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                     "Friday", "Saturday"]
    readonly property var dayNumbers: {
        var numbers = [""]
        for (var day = 1; day <= 31; ++day)
            numbers.push(day < 10 ? "0" + day : String(day))
        return numbers
    }

    function test_pickedMessageGivesTheSameRows() {
        var rounds = 400
        replies = []
        freshReplies = []
        for (var round = 0; round < rounds; ++round) {
            var store = randomStore()
            worker.sendMessage(wholeMessage(store))
            worker.sendMessage(pickedMessage(store))
        }
        awaitReplies(2 * rounds, 0)
        var withRows = 0
        for (var i = 0; i < rounds; ++i) {
            compare(replies[2 * i + 1], replies[2 * i], "round " + i)
            if (JSON.parse(replies[2 * i]).model.length > 0)
                ++withRows
        }
        verify(withRows > rounds / 2, "most rounds build rows")
    }

    // The worker is sent only the changes of the saved worklogs since its last message, and
    // rebuilds only the rows whose entry or issue changed: its answers are those of a worker
    // sent every entry, that forgot the rows it built. Each store is the last one with a few
    // changes: entries replaced, changed in place, removed, added under keys of either kind,
    // other issues, other running entries.
    function test_changesOnlyGiveTheSameRows() {
        var rounds = 300
        replies = []
        freshReplies = []
        var store = randomStore()
        var sent = RowSources.sentNothing()
        // A sequence of its own (xorshift), whose every bit varies.
        var state = 2463534242
        var draw = function (n) {
            state ^= state << 13
            state ^= state >>> 17
            state ^= state << 5
            return (state >>> 0) % n
        }
        var values = {
            id: ["100", 100, undefined], started: ["2026-12-01T08:00:00.000+0000",
                                               "2026-12-02T09:30:00.000+0100", "not a date"],
            timeSpent: ["1h", "15m", undefined], timeSpentSeconds: [60, 3600, 0, undefined],
            tracking: [true, false, undefined], issueId: ["1", "2", "missing", undefined],
            comment: ["", "plain", "line one\nline two", undefined]
        }
        var members = Object.keys(values)
        for (var round = 0; round < rounds; ++round) {
            var next = randomStore()
            var changes = 1 + draw(3)
            // The ids changed, as the store notes them; or none, as after it was replaced.
            var changedIds = draw(4) === 0 ? null : []
            for (var c = 0; c < changes; ++c) {
                var keys = Object.keys(store.saved).concat(["100", "101", "w-" + draw(3)])
                var id = keys[draw(keys.length)]
                var entry = store.saved[id]
                if (changedIds && changedIds.indexOf(id) < 0)
                    changedIds.push(id)
                switch (draw(6)) {
                case 0: store.saved[id] = randomWorklog(id); break
                case 1: delete store.saved[id]; break
                case 2: store.issues = next.issues; break
                case 3: store.unsaved = next.unsaved; break
                default:
                    if (entry && typeof entry === "object" && !Array.isArray(entry)) {
                        var member = members[draw(members.length)]
                        var value = values[member][draw(values[member].length)]
                        if (value === undefined)
                            delete entry[member]
                        else
                            entry[member] = value
                    } else {
                        store.saved[id] = randomWorklog(id)
                    }
                }
            }
            sendChanges(worker, sent, store, changedIds)
            var forget = pickedMessage({ saved: {}, unsaved: {}, issues: {} })
            forget.dayNames = dayNames.slice().reverse()
            freshWorker.sendMessage(forget)
            freshWorker.sendMessage(pickedMessage(store))
        }
        awaitReplies(rounds, 2 * rounds)
        for (var i = 0; i < rounds; ++i)
            compare(replies[i], freshReplies[2 * i + 1], "round " + i)
    }

    // Stores as a year of use leaves them: every worklog started at a time of its own, whole
    // seconds, comments in any language. The worker, sent only the changes of each refresh,
    // answers as one sent every entry: after worklogs added, edited, moved, removed, issues
    // renamed, timers started and stopped, and for a while two worklogs with the same start.
    function test_changesOfPlainStoresGiveTheSameRows() {
        var rounds = 300
        replies = []
        freshReplies = []
        var state = 88172645
        var draw = function (n) {
            state ^= state << 13
            state ^= state >>> 17
            state ^= state << 5
            return (state >>> 0) % n
        }
        var minutesUsed = {}
        var freshStart = function () {
            var minutes
            do {
                minutes = draw(365 * 24 * 60)
            } while (minutesUsed[minutes])
            minutesUsed[minutes] = true
            return new Date(Date.UTC(2026, 0, 1) + minutes * 60000).toISOString()
                    .replace("Z", "+0000")
        }
        var comments = ["Prüfung der Änderung für Jürgen", "plain", "", "Fix <b>it</b> & go",
                        "line one\nline two", "Größe ✓ 日本"]
        var nextId = 1000
        var worklog = function (id) {
            return { id: String(id), issueId: String(1 + draw(5)), started: freshStart(),
                     timeSpent: "1h", timeSpentSeconds: 60 * draw(120), tracking: false,
                     comment: comments[draw(comments.length)],
                     author: { accountId: "acc-alice", displayName: "Alice Ämter" } }
        }
        var issue = function (id, summary) {
            return { id: id, key: "ZL-" + id,
                     fields: { summary: summary, issuetype: { iconUrl: "http://a/" + id } } }
        }
        var store = { saved: {}, unsaved: {}, issues: {} }
        for (var k = 1; k <= 5; ++k)
            store.issues[String(k)] = issue(String(k), "Issue " + k)
        for (var n = 0; n < 200; ++n) {
            var first = worklog(nextId++)
            store.saved[first.id] = first
        }
        var sent = RowSources.sentNothing()
        for (var round = 0; round < rounds; ++round) {
            var changedIds = []
            var ids = Object.keys(store.saved)
            var id = ids[draw(ids.length)]
            switch (draw(9)) {
            case 0:
                var added = worklog(nextId++)
                store.saved[added.id] = added
                changedIds.push(added.id)
                break
            case 1:
                delete store.saved[id]
                changedIds.push(id)
                break
            case 2:
                store.saved[id].comment = comments[draw(comments.length)]
                changedIds.push(id)
                break
            case 3:
                store.saved[id].timeSpentSeconds = 60 * draw(120)
                changedIds.push(id)
                break
            case 4:
                // Moved: to a start of its own, or now and then onto another's.
                store.saved[id].started = draw(8) === 0 ? store.saved[ids[draw(ids.length)]].started
                                                         : freshStart()
                changedIds.push(id)
                break
            case 5:
                var issues = {}
                for (var issueId in store.issues)
                    issues[issueId] = store.issues[issueId]
                var renamed = String(1 + draw(6))
                if (draw(5) === 0)
                    delete issues[renamed]
                else
                    issues[renamed] = issue(renamed, "Umbenannt " + round)
                store.issues = issues
                break
            case 6:
                var tempId = "UNSAVED_" + round
                store.unsaved[tempId] = { id: tempId, issueId: String(1 + draw(5)),
                                          started: freshStart(), tracking: true,
                                          timeSpent: "", timeSpentSeconds: 0 }
                break
            case 7:
                // A timer stopped: its entry goes, its worklog comes.
                var running = Object.keys(store.unsaved)
                if (running.length > 0) {
                    var stopped = store.unsaved[running[0]]
                    delete store.unsaved[running[0]]
                    var made = worklog(nextId++)
                    made.started = stopped.started
                    made.issueId = stopped.issueId
                    store.saved[made.id] = made
                    changedIds.push(made.id)
                }
                break
            default:
                // Edited in place without a change: nothing to send.
                changedIds.push(id)
            }
            sendChanges(worker, sent, store, changedIds)
            var forget = pickedMessage({ saved: {}, unsaved: {}, issues: {} })
            forget.dayNames = dayNames.slice().reverse()
            freshWorker.sendMessage(forget)
            freshWorker.sendMessage(wholeMessage(store))
        }
        awaitReplies(rounds, 2 * rounds)
        for (var i = 0; i < rounds; ++i)
            compare(replies[i], freshReplies[2 * i + 1], "round " + i)
        var last = JSON.parse(replies[rounds - 1])
        compare(last.model.length, 100)
        verify(Object.keys(last.weekTotals).length > 20, "the weeks of a year")
    }

    // Sends the worker the changes since `sent`, as the worklog rows do.
    function sendChanges(target, sent, store, changedIds) {
        var changes = RowSources.changesSince(sent, store.saved, store.unsaved, store.issues,
                                              changedIds)
        changes.action = "syncModel"
        changes.dayNames = dayNames
        changes.dayNumbers = dayNumbers
        target.sendMessage(changes)
        return changes
    }

    // The worker's tables (worklogs, issues, days, weeks, start times) at every size across
    // two doublings, with the worklog removed first, last and every one between: its rows then
    // are those of a worker sent the rest whole. Qt 6.4's own Map, deleting an entry of a full
    // table, read and wrote one entry beyond its storage; the sanitizers' run sees that.
    function test_removalAtEveryTableSize() {
        replies = []
        freshReplies = []
        var worklog = function (i) {
            return { id: String(200 + i), issueId: String(1 + i),
                     started: new Date(Date.UTC(2026, 0, 1 + 9 * i, 8)).toISOString()
                              .replace("Z", "+0000"),
                     timeSpent: "1h", timeSpentSeconds: 3600, tracking: false,
                     comment: "Tag " + i + " – Prüfung" }
        }
        var sends = 0
        for (var size = 1; size <= 34; ++size) {
            var store = { saved: {}, unsaved: {}, issues: {} }
            for (var i = 0; i < size; ++i) {
                store.saved[String(200 + i)] = worklog(i)
                store.issues[String(1 + i)] = { id: String(1 + i), key: "ZL-" + (1 + i),
                                                fields: { summary: "Issue " + i } }
            }
            for (var gone = 0; gone < size; ++gone) {
                var sent = RowSources.sentNothing()
                var left = { saved: {}, unsaved: {}, issues: store.issues }
                for (var id in store.saved) {
                    if (id !== String(200 + gone))
                        left.saved[id] = store.saved[id]
                }
                sendChanges(worker, sent, store, null)
                sendChanges(worker, sent, left, [String(200 + gone)])
                freshWorker.sendMessage(pickedMessage(left))
                ++sends
            }
        }
        awaitReplies(2 * sends, sends)
        for (var s = 0; s < sends; ++s)
            compare(replies[2 * s + 1], freshReplies[s], "removal " + s)
    }

    // Unchanged saved worklogs are not sent again; a key whose place in the map depends on
    // when it was added makes the worker start over with every saved worklog.
    function test_savedChanges() {
        var first = RowSources.savedChanges(null, { "1": { id: "1", started: "s", author: {} },
                                                    "2": { id: "2", started: "t" } })
        verify(first.whole)
        compare(Object.keys(first.changed), ["1", "2"])
        var second = RowSources.savedChanges(first.sources,
                                             { "1": { id: "1", started: "s", author: { x: 1 } },
                                               "3": { id: "3", started: "u" } })
        verify(!second.whole)
        compare(JSON.stringify(second.changed), JSON.stringify({ "3": { id: "3", started: "u" } }))
        compare(second.removed, ["2"])
        var third = RowSources.savedChanges(second.sources,
                                            { "1": { id: "1", started: "s2" },
                                              "3": { id: "3", started: "u" }, "x": { id: "x" } })
        verify(third.whole)
        compare(Object.keys(third.changed), ["1", "3", "x"])
        compare(third.removed, [])
    }

    function test_pickedMessageLeavesOutWhatRowsDoNotShow() {
        var sources = rowSources(
                    { "1": { id: "1", issueId: "7", started: "s", author: { name: "a" },
                             comment: "c", self: "u" } },
                    { "UNSAVED_1": { id: "UNSAVED_1", issueId: "8", tracking: true } },
                    { "7": { key: "ZL-7", fields: { summary: "S", status: { name: "Open" },
                                                    issuetype: { iconUrl: "i", name: "T" } } },
                      "8": { key: "ZL-8" }, "9": { key: "ZL-9" } })
        compare(JSON.stringify(sources.data),
                JSON.stringify({ "1": { id: "1", started: "s", issueId: "7", comment: "c" },
                                 "UNSAVED_1": { id: "UNSAVED_1", tracking: true,
                                                issueId: "8" } }))
        compare(JSON.stringify(sources.issues),
                JSON.stringify({ "7": { key: "ZL-7", fields: { summary: "S",
                                                               issuetype: { iconUrl: "i" } } },
                                 "8": { key: "ZL-8" } }))
    }
}
