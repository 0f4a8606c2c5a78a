import QtQuick
import QtQuick.LocalStorage
import QtTest
import Sarvo 4.0
import SarvoStoreTest 1.0
import "qrc:/qml/logic"

// The data model's store: a worklog on its way to Jira is kept under exactly one key whatever
// write fails or is the last before a crash, and is sent once.
TestCase {
    id: testCase
    name: "LocalStore"

    JiraFixture { id: fixture }

    SignalSpy { id: pendingSpy }
    SignalSpy { id: updatedSpy }
    SignalSpy { id: storageSpy }
    StoreCommits { id: commits }

    function init() {
        fixture.reset()
        fixture.createModel()
        // No test here waits for a time-out; the collector running at every allocation
        // (the `gc` run) makes answers slow.
        fixture.model.requestTimeout = 20000
        fixture.model.retryInterval = 100
    }

    function cleanup() {
        dropTriggers()
        fixture.finish(testCase)
    }

    // The database the data model's store and the fixture's store share.
    function database() {
        return LocalStorage.openDatabaseSync(system.getConfigValue("identifier") + "-", "1.0",
                                             "StorageDatabase", 100000)
    }

    // Write transactions committed to that database so far, as its file shows them.
    function committed() {
        return commits.count(system.getConfigValue("identifier") + "-")
    }

    // From now on the database refuses to write `key`, as a full disk refuses a write.
    function refuseWritesOf(key) {
        database().transaction(function (tx) {
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_insert BEFORE INSERT ON settings "
                          + "WHEN NEW.setting = '" + key + "' BEGIN "
                          + "SELECT RAISE(ABORT, 'refused by the test'); END")
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_delete BEFORE DELETE ON settings "
                          + "WHEN OLD.setting = '" + key + "' BEGIN "
                          + "SELECT RAISE(ABORT, 'refused by the test'); END")
        })
    }

    // From now on each write of a key is noted (see writesOf).
    function noteWrites() {
        database().transaction(function (tx) {
            tx.executeSql("CREATE TABLE IF NOT EXISTS writes_noted(setting TEXT)")
            tx.executeSql("DELETE FROM writes_noted")
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS note_insert AFTER INSERT ON settings "
                          + "BEGIN INSERT INTO writes_noted VALUES (NEW.setting); END")
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS note_update AFTER UPDATE ON settings "
                          + "BEGIN INSERT INTO writes_noted VALUES ('changed ' || NEW.setting); "
                          + "END")
        })
    }

    // How often `key` was written since noteWrites(); "changed " + key: how often it was
    // changed in place.
    function writesOf(key) {
        var count = 0
        database().transaction(function (tx) {
            count = tx.executeSql("SELECT count(*) AS n FROM writes_noted WHERE setting = ?",
                                  [key]).rows.item(0).n
        })
        return count
    }

    function dropTriggers() {
        database().transaction(function (tx) {
            tx.executeSql("DROP TRIGGER IF EXISTS note_insert")
            tx.executeSql("DROP TRIGGER IF EXISTS note_update")
            tx.executeSql("DROP TABLE IF EXISTS writes_noted")
            tx.executeSql("DROP TRIGGER IF EXISTS refuse_insert")
            tx.executeSql("DROP TRIGGER IF EXISTS refuse_delete")
        })
    }

    function serverWorklogs(comment) {
        return fixture.server.worklogs().filter(function (worklog) {
            return worklog.comment === comment
        })
    }

    // The unsent worklogs on disk holding `mark`, under either key.
    function storedWithMark(mark) {
        var found = []
        var collect = function (map, where) {
            for (var id in map) {
                if (map[id] && map[id].outbox && map[id].outbox.mark === mark)
                    found.push(where + id)
            }
        }
        collect(fixture.store.getValue("unsavedWorklogs") || {}, "unsent ")
        var kept = fixture.store.getValue("keptWorklogs") || {}
        for (var owner in kept)
            collect(kept[owner], "kept ")
        return found
    }

    // Signs in, stops a timer whose POST Jira does not confirm; returns the stored entry.
    function stopUnconfirmed(comment) {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        fixture.model.retryInterval = 3600000
        pendingSpy.clear()
        pendingSpy.target = fixture.model
        pendingSpy.signalName = "worklogPending"
        fixture.server.failNext("POST", "/issue/10001/worklog", 503)
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  600, comment)
        pendingSpy.wait(10000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        return fixture.store.getValue("unsavedWorklogs")[tempId]
    }

    // A store of an earlier version that a crash left with an unsent worklog under both keys:
    // it is one worklog, sent once. Another worklog under the same temporary id (a copied one's
    // may be "") is a worklog of its own.
    function test_oneWorklogUnderBothKeys_data() {
        return [
            { tag: "same temporary id", sameId: true, sameMark: true },
            { tag: "another temporary id", sameId: false, sameMark: true },
            { tag: "another worklog under the same id", sameId: true, sameMark: false },
        ]
    }

    function test_oneWorklogUnderBothKeys(data) {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        var entry = stopUnconfirmed("Held")
        fixture.finish(testCase)

        var copy = JSON.parse(JSON.stringify(entry))
        if (!data.sameId)
            copy.id = entry.id + "-copy"
        if (!data.sameMark) {
            copy.comment = copy.outbox.comment = "Another"
            copy.outbox.mark = "another-mark"
            copy.outbox.sent = [{ started: copy.outbox.started, comment: "Another",
                                  timeSpentSeconds: copy.outbox.timeSpentSeconds }]
        }
        var kept = {}
        kept[entry.owner] = {}
        kept[entry.owner][copy.id] = copy
        fixture.store.setValue("keptWorklogs", kept)

        fixture.server.clearRequests()
        fixture.createModel()
        fixture.model.retryInterval = 100
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () {
            return !fixture.model.hasUnsavedWorklogs() && !fixture.model._hasPendingWrites()
        }, 10000)
        compare(serverWorklogs("Held").length, 1)
        compare(serverWorklogs("Another").length, data.sameMark ? 0 : 1)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, data.sameMark ? 1 : 2)
        compare(fixture.requests("DELETE", "/worklog/").length, 0)
        compare(storedWithMark(entry.outbox.mark), [])
        compare(fixture.store.getValue("keptWorklogs"), undefined)
    }

    // A move between the stored keys that cannot be written leaves the worklog where it is
    // stored, in memory as on disk: it is never under neither key, nor under both.
    function test_failedMoveKeepsTheMapsAsStored() {
        var entry = stopUnconfirmed("Held")
        refuseWritesOf("keptWorklogs")
        fixture.logic.logout()
        tryVerify(function () { return !fixture.model.loggedIn }, 10000)
        compare(storedWithMark(entry.outbox.mark), ["unsent " + entry.id])
        verify(fixture.model.runningTimers[entry.id] !== undefined)
        dropTriggers()
        fixture.model.retryInterval = 100
        fixture.signInBasic(testCase)
        tryVerify(function () { return serverWorklogs("Held").length === 1 }, 10000)
        tryVerify(function () { return storedWithMark(entry.outbox.mark).length === 0 }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 2)
    }

    // Jira confirmed a stop, but its end among the unsent worklogs (with its settled mark)
    // cannot be written: it stays unsent, in memory as on disk, and once the store writes
    // again it is found by its mark and settled, without a second POST.
    function test_failedSettleKeepsTheWorklogUnsent() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        storageSpy.clear()
        storageSpy.target = fixture.model
        storageSpy.signalName = "storageFailed"
        refuseWritesOf("settledMarks")
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  600, "Held")
        tryVerify(function () { return serverWorklogs("Held").length === 1 }, 10000)
        storageSpy.wait(10000)
        var worklogId = serverWorklogs("Held")[0].id
        var mark = fixture.model.runningTimers[tempId].outbox.mark
        compare(storedWithMark(mark), ["unsent " + tempId])
        compare((fixture.store.getValue("savedWorklogs") || {})[worklogId], undefined)
        verify(fixture.model.runningTimers[tempId] !== undefined)
        dropTriggers()
        tryVerify(function () { return fixture.model.runningTimers[tempId] === undefined }, 10000)
        compare(storedWithMark(mark), [])
        verify(fixture.stored("savedWorklogs")[worklogId] !== undefined)
        compare(serverWorklogs("Held").length, 1)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
    }

    function watchStorage() {
        storageSpy.clear()
        storageSpy.target = fixture.model
        storageSpy.signalName = "storageFailed"
    }

    // A stop, change or deletion goes to Jira only once its write-ahead is on disk: while the
    // store refuses it, none of the writes made in one turn is sent, at the action or at any
    // later try, and the user is told why; once the store writes again each goes, once.
    function test_heldWritesWaitForTheStore_data() {
        return [
            { tag: "two changes", refused: "pendingWorklogWrites",
              writes: ["update", "update"] },
            { tag: "a change and a deletion", refused: "pendingWorklogWrites",
              writes: ["update", "delete"] },
            { tag: "a stop", refused: "unsavedWorklogs", writes: ["stop"] },
        ]
    }

    function test_heldWritesWaitForTheStore(data) {
        var ids = data.writes.map(function (kind, i) {
            return fixture.addServerWorklog("10001", 600, 0, "Before " + i)
        })
        fixture.signInBasic(testCase)
        var tempId
        if (data.writes.indexOf("stop") >= 0) {
            fixture.logic.loadIssue("10001")
            tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
            tempId = fixture.logic.createTempWorklogId()
            fixture.logic.startWorklog(tempId, "10001")
            verify(fixture.model.runningTimers[tempId] !== undefined)
        }
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.server.clearRequests()
        watchStorage()
        refuseWritesOf(data.refused)
        var sentFor = { update: "PUT", "delete": "DELETE", stop: "POST" }
        for (var i = 0; i < data.writes.length; ++i) {
            var kind = data.writes[i]
            if (kind === "update")
                fixture.logic.updateWorklog(ids[i], "10001", fixture.server.worklog(ids[i]).started,
                                            1200, "Changed " + i)
            else if (kind === "delete")
                fixture.logic.deleteWorklog("10001", ids[i])
            else
                fixture.logic.saveWorklog(tempId, "10001",
                                          fixture.model.runningTimers[tempId].started, 900,
                                          "Stopped")
        }
        // The failure at the action and those of later tries.
        tryVerify(function () { return storageSpy.count >= 3 }, 10000)
        verify(String(storageSpy.signalArguments[0][0]).indexOf("Zolu cannot save its data") === 0,
               storageSpy.signalArguments[0][0])
        for (var method in { PUT: 0, DELETE: 0, POST: 0 })
            compare(fixture.requests(method, "/issue/10001/worklog").length, 0,
                    method + " not sent")
        verify(fixture.model._hasPendingWrites(), "the writes wait")
        dropTriggers()
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 20000)
        for (i = 0; i < data.writes.length; ++i) {
            kind = data.writes[i]
            if (kind === "update")
                compare(fixture.server.worklog(ids[i]).comment, "Changed " + i)
            else if (kind === "delete")
                compare(fixture.server.worklog(ids[i]).id, undefined, "deleted")
            else
                compare(serverWorklogs("Stopped").length, 1)
            var sent = data.writes.filter(function (other) { return other === kind }).length
            compare(fixture.requests(sentFor[kind], "/issue/10001/worklog").length, sent,
                    sentFor[kind] + " sent once each")
        }
        // Settled writes reach the disk within the store's lazy delay.
        tryVerify(function () {
            return fixture.store.getValue("pendingWorklogWrites") === undefined
                    && fixture.store.getValue("unsavedWorklogs") === undefined
        }, 10000)
    }

    // The user deletes the worklog of a stop whose first POST Jira is yet to save, late: that
    // the stop was deleted is stored with the deletion's write-ahead, so that after a failed
    // write and a restart the copy Jira saves then goes too, and nothing of the stop is left.
    // While the store refuses to write the mark no DELETE leaves, at the action or at any
    // later try.
    function test_deletedStopStaysDeletedAfterAFailedWrite() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        fixture.model.retryInterval = 3600000
        pendingSpy.clear()
        pendingSpy.target = fixture.model
        pendingSpy.signalName = "worklogPending"
        updatedSpy.clear()
        updatedSpy.target = fixture.model
        updatedSpy.signalName = "worklogSaved"
        fixture.server.saveLateNext("POST", "/issue/10001/worklog")
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  480, "Saved late")
        pendingSpy.wait(10000)
        fixture.model.retryInterval = 100
        fixture.model._retryPendingWrites()
        updatedSpy.wait(20000)
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 20000)
        var worklogId = String(updatedSpy.signalArguments[0][1].id)

        watchStorage()
        refuseWritesOf("settledMarks")
        fixture.server.clearRequests()
        fixture.logic.deleteWorklog("10001", worklogId)
        storageSpy.wait(10000)
        for (var attempt = 0; attempt < 3; ++attempt) {
            var failures = storageSpy.count
            fixture.model._retryPendingWrites()
            tryVerify(function () {
                return storageSpy.count > failures
                        || fixture.requests("DELETE", "/worklog/" + worklogId).length > 0
            }, 10000)
            tryVerify(function () { return !fixture.model.loading }, 10000)
        }
        compare(fixture.requests("DELETE", "/worklog/" + worklogId).length, 0,
                "no deletion without its mark on disk")
        compare(fixture.server.worklog(worklogId).id, worklogId)
        dropTriggers()
        tryVerify(function () { return serverWorklogs("Saved late").length === 0 }, 20000)
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 20000)
        fixture.finish(testCase)

        fixture.createModel(null, { requestTimeout: 20000, retryInterval: 100 })
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        compare(fixture.server.carryOutLateSaves(), 1)
        compare(serverWorklogs("Saved late").length, 1, "Jira saved the copy")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return serverWorklogs("Saved late").length === 0 }, 20000)
        tryVerify(function () {
            return !fixture.model.loading && !fixture.model._hasPendingWrites()
        }, 20000)
        compare(fixture.model.hasUnsavedWorklogs(), false)
    }

    // A change waits in the turn it was made until the store holds it; when the user leaves
    // the site or signs out in that same turn, it is not sent to whatever is signed in by
    // then, and reaches its own site when the user is back.
    function test_changeHeldAtLeavingGoesToItsOwnSite_data() {
        return [
            { tag: "site switch", signOut: false },
            { tag: "sign-out", signOut: true },
        ]
    }

    function test_changeHeldAtLeavingGoesToItsOwnSite(data) {
        var otherSite = "5a1b2c3d-0000-4000-8000-00000000beta"
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        var id = fixture.addServerWorklog("10001", 600, 0, "On site A")
        fixture.signInCloud(testCase)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        var started = fixture.server.worklog(id).started
        var puts = function (site) {
            return fixture.server.requests().filter(function (request) {
                return request.method === "PUT" && request.path.indexOf("/ex/jira/" + site) === 0
            }).length
        }
        fixture.logic.updateWorklog(id, "10001", started, 1200, "Changed on site A")
        if (data.signOut)
            fixture.logic.logout()
        else
            fixture.logic.changeJiraSite(otherSite)
        tryVerify(function () {
            return !fixture.model.loading && (data.signOut || fixture.model.initialDataLoaded)
        }, 10000)
        compare(puts(otherSite), 0)
        compare(puts(fixture.siteId), 0)
        if (data.signOut)
            fixture.signInCloud(testCase)
        else
            fixture.logic.changeJiraSite(fixture.siteId)
        tryVerify(function () {
            return fixture.server.worklog(id).comment === "Changed on site A"
        }, 10000)
        tryVerify(function () { return !fixture.model._hasPendingWrites() }, 10000)
        compare(puts(fixture.siteId), 1)
        compare(puts(otherSite), 0)
    }

    // The data model's own store.
    function localStore() {
        var items = fixture.model.data
        for (var i = 0; i < items.length; ++i) {
            if (typeof items[i].keepUnsent === "function")
                return items[i]
        }
        return null
    }

    // A burst of changes in one turn is one write before the first of them goes to Jira,
    // holding every one; Jira's confirmations, a copy of Jira's data, wait together for the
    // next flush.
    function test_burstOfEditsIsOneWriteBeforeItsRequests() {
        var count = 20
        var ids = []
        for (var i = 0; i < count; ++i)
            ids.push(fixture.addServerWorklog("10001", 600, 0, "Before " + i))
        fixture.signInBasic(testCase)
        var store = localStore()
        store.lazyWriteDelay = 3600000
        store.flush()
        var before = committed()
        var atFirstPut
        var storedAtFirstPut
        var onRequest = function (request) {
            if (request.method !== "PUT" || atFirstPut !== undefined)
                return
            atFirstPut = committed() - before
            storedAtFirstPut = Object.keys(fixture.store.getValue("pendingWorklogWrites") || {})
        }
        fixture.server.requestReceived.connect(onRequest)
        updatedSpy.clear()
        updatedSpy.target = fixture.model
        updatedSpy.signalName = "worklogUpdated"
        var started = fixture.server.worklog(ids[0]).started
        for (i = 0; i < count; ++i)
            fixture.logic.updateWorklog(ids[i], "10001", started, 1200, "Edited " + i)
        compare(committed(), before, "nothing is written within the turn")
        tryVerify(function () { return updatedSpy.count === count }, 20000)
        fixture.server.requestReceived.disconnect(onRequest)
        compare(atFirstPut, 1)
        compare(storedAtFirstPut.length, count)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(committed() - before, 1)
        verify(store.holdsWrites())
        compare(fixture.store.getValue("savedWorklogs")[ids[0]].comment, "Before 0")
        verify(store.flush())
        compare(committed() - before, 2)
        var saved = fixture.store.getValue("savedWorklogs")
        for (i = 0; i < count; ++i)
            compare(saved[ids[i]].comment, "Edited " + i)
        compare(fixture.store.getValue("pendingWorklogWrites"), undefined)
    }

    // A stop Jira confirmed leaves the unsent worklogs in one write with its settled mark; the
    // saved worklogs, a copy of Jira's that the next synchronisation restores, wait for the
    // next lazy write instead of being written whole at every stop.
    function test_stopLeavesTheSavedWorklogsToTheLazyWrite() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var store = localStore()
        store.lazyWriteDelay = 3600000
        store.lazyWriteLimit = 3600000
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        verify(store.flush())
        noteWrites()
        var saved = []
        var onSaved = function (id, worklog) { saved.push(String(worklog.id)) }
        fixture.model.worklogSaved.connect(onSaved)
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  600, "Stopped")
        tryVerify(function () { return saved.length === 1 && !fixture.model.loading }, 10000)
        fixture.model.worklogSaved.disconnect(onSaved)
        compare(fixture.store.getValue("unsavedWorklogs"), undefined)
        verify(!fixture.store.getValue("settledMarks")
                   || Object.keys(fixture.store.getValue("settledMarks")).length === 1)
        compare((fixture.store.getValue("savedWorklogs") || {})[saved[0]], undefined)
        compare(writesOf("savedWorklogs"), 0)
        verify(store.savedWorklogs[saved[0]] !== undefined)
        verify(store.holdsWrites())
        verify(store.flush())
        compare(fixture.store.getValue("savedWorklogs")[saved[0]].comment, "Stopped")
        compare(writesOf("savedWorklogs"), 1)
    }

    // The pages of a synchronisation end in one write of the saved worklogs with both sync
    // points, not one for each page.
    // On a Jira where many log work, a refresh brings the worklogs of others: read, they are
    // left, and leave the stored worklogs unwritten; one of them that is no readable worklog
    // stops nothing. The user's own that comes later is kept.
    function test_othersWorklogsAreReadAndLeft() {
        fixture.addServerWorklog("10001", 600, 0, "Mine")
        fixture.signInBasic(testCase)
        var store = localStore()
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        var failed = 0
        var onFailed = function () { ++failed }
        fixture.model.reloadWorkLogsFailed.connect(onFailed)
        noteWrites()
        for (var i = 0; i < 3; ++i)
            fixture.addServerWorklog("10002", 900, 0, "Kollege " + i, "bob")
        fixture.server.addWorklog({ issueId: "10002", author: "bob", timeSpentSeconds: 60,
                                    started: "no date" })
        var refreshed = function () {
            fixture.logic.reloadWorklogs()
            tryVerify(function () { return fixture.model.reloadingWorklogs }, 10000)
            tryVerify(function () {
                return !fixture.model.reloadingWorklogs && !fixture.model.loading
                        && !store.holdsWrites()
            }, 10000)
        }
        refreshed()
        compare(failed, 0)
        compare(writesOf("savedWorklogs"), 0)
        var later = fixture.addServerWorklog("10001", 300, 0, "Später")
        refreshed()
        fixture.model.reloadWorkLogsFailed.disconnect(onFailed)
        compare(failed, 0)
        compare(writesOf("savedWorklogs") + writesOf("changed savedWorklogs"), 1)
        var saved = fixture.store.getValue("savedWorklogs")
        compare(Object.keys(saved).length, 2)
        compare(saved[later].comment, "Später")
    }

    // A refresh that brings a few worklogs, and one that drops one, change the stored map in
    // place, not written whole: what is stored is the map the data model holds, text in any
    // script included, and a new start reads it back so.
    function test_fewChangesAreWrittenInPlace() {
        for (var i = 0; i < 5; ++i)
            fixture.addServerWorklog("10001", 600 + i, i, "Eintrag " + i)
        fixture.signInBasic(testCase)
        var store = localStore()
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        noteWrites()
        var added = fixture.addServerWorklog("10002", 1200, 1, "Größe ✓ 日本 \"quoted\"")
        var gone = fixture.server.worklogs()[0].id
        fixture.server.removeWorklog(gone)
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.model.reloadingWorklogs }, 10000)
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs && !fixture.model.loading
                    && !store.holdsWrites()
        }, 10000)
        compare(writesOf("savedWorklogs"), 0, "not written whole")
        verify(writesOf("changed savedWorklogs") > 0, "changed in place")
        var stored = fixture.store.getValue("savedWorklogs")
        compare(JSON.stringify(Object.keys(stored).sort()),
                JSON.stringify(Object.keys(store.savedWorklogs).sort()))
        for (var id in stored)
            compare(JSON.stringify(stored[id]), JSON.stringify(store.savedWorklogs[id]), id)
        compare(stored[added].comment, "Größe ✓ 日本 \"quoted\"")
        verify(stored[gone] === undefined)
        // Changes of a map read back at a start go in place too.
        fixture.finish(testCase)
        fixture.createModel()
        fixture.model.requestTimeout = 20000
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        store = localStore()
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        noteWrites()
        var third = fixture.addServerWorklog("10001", 300, 0, "Dritter")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return fixture.model.reloadingWorklogs }, 10000)
        tryVerify(function () {
            return !fixture.model.reloadingWorklogs && !fixture.model.loading
                    && !store.holdsWrites()
        }, 10000)
        compare(writesOf("savedWorklogs"), 0, "not written whole after a start")
        compare(fixture.store.getValue("savedWorklogs")[third].comment, "Dritter")
        compare(Object.keys(fixture.store.getValue("savedWorklogs")).length, 6)
    }

    // The copies of Jira's data go to disk in the background, counted as written meanwhile.
    // One the database refuses leaves the disk as it was, the saved worklogs and both sync
    // points together, holds them back again and writes the map whole the next time.
    function test_refusedBackgroundWriteHoldsItsMapsAgain() {
        fixture.addServerWorklog("10001", 600, 0, "Erster")
        fixture.signInBasic(testCase)
        var store = localStore()
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        var storedPoint = fixture.store.getValue("lastWorklogUpdatedLoadDate")
        refuseWritesOf("lastWorklogUpdatedLoadDate")
        storageSpy.clear()
        storageSpy.target = store
        storageSpy.signalName = "storageError"
        var added = fixture.addServerWorklog("10002", 1200, 1, "Zweiter – ü")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return storageSpy.count > 0 }, 10000)
        compare(storageSpy.signalArguments[0][0].requestType, "setValuesInBackground")
        verify(store.holdsWrites())
        verify(store.savedWorklogs[added] !== undefined)
        compare(fixture.store.getValue("savedWorklogs")[added], undefined)
        compare(fixture.store.getValue("lastWorklogUpdatedLoadDate"), storedPoint)

        dropTriggers()
        noteWrites()
        verify(store.flush())
        verify(!store.holdsWrites())
        compare(writesOf("savedWorklogs"), 1, "written whole")
        compare(writesOf("changed savedWorklogs"), 0)
        compare(fixture.store.getValue("savedWorklogs")[added].comment, "Zweiter – ü")
        compare(new Date(fixture.store.getValue("lastWorklogUpdatedLoadDate")).getTime(),
                store.lastWorklogUpdatedLoadDate.getTime())
    }

    function test_syncPagesEndInOneWrite() {
        fixture.server.pageSize = 2
        for (var i = 0; i < 5; ++i)
            fixture.addServerWorklog("10001", 60 * (i + 1), 0, "Page worklog " + i)
        noteWrites()
        fixture.signInBasic(testCase)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("GET", "/worklog/updated").length, 3)
        var store = localStore()
        tryVerify(function () { return !store.holdsWrites() }, 10000)
        compare(writesOf("savedWorklogs"), 1)
        compare(writesOf("lastWorklogUpdatedLoadDate"), 1)
        compare(writesOf("lastWorklogDeletedLoadDate"), 1)
        compare(Object.keys(fixture.store.getValue("savedWorklogs")).length, 5)
        compare(new Date(fixture.store.getValue("lastWorklogUpdatedLoadDate")).getTime(),
                store.lastWorklogUpdatedLoadDate.getTime())
    }

    // A sign-in whose pages come slower than the lazy write's delay still ends in one write
    // of the saved worklogs, with both sync points.
    function test_slowPagesEndInOneWrite() {
        fixture.server.pageSize = 2
        for (var i = 0; i < 5; ++i)
            fixture.addServerWorklog("10001", 60 * (i + 1), 0, "Slow page worklog " + i)
        var store = localStore()
        // Long enough for the first page's issue to load before it.
        store.lazyWriteDelay = 400
        fixture.server.setDelay("/worklog/updated", 1500)
        noteWrites()
        fixture.signInBasic(testCase)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        compare(fixture.requests("GET", "/worklog/updated").length, 3)
        tryVerify(function () { return !store.holdsWrites() }, 10000)
        compare(writesOf("savedWorklogs") + writesOf("changed savedWorklogs"), 1)
        compare(Object.keys(fixture.store.getValue("savedWorklogs")).length, 5)
    }

    // A stop whose write-ahead the store could not hold never left: once the store writes
    // again it goes as a first attempt, without looking in Jira for earlier ones.
    function test_stopNotKeptIsNotCountedAsSent() {
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        tryVerify(function () { return !fixture.model.loading }, 10000)
        fixture.server.clearRequests()
        watchStorage()
        refuseWritesOf("unsavedWorklogs")
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  600, "Not kept at first")
        // The failure at the stop and at later tries.
        tryVerify(function () { return storageSpy.count >= 3 }, 10000)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 0)
        dropTriggers()
        tryVerify(function () { return serverWorklogs("Not kept at first").length === 1 }, 10000)
        tryVerify(function () { return fixture.model.runningTimers[tempId] === undefined }, 10000)
        compare(fixture.requests("GET", "/issue/10001/worklog").length, 0, "no look-up")
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
    }

    // A sign-out whose clearing the store refuses: the next account sees nothing of the
    // previous one's data, and its first synchronisation reaches the default days back, not
    // from the previous account's sync point. The clearing is written once the store takes it.
    function test_refusedClearingIsNotReadBack() {
        var bobs = fixture.addServerWorklog("10002", 900, 3, "Bob's", "bob")
        var alices = fixture.addServerWorklog("10001", 600, 0, "Alice's")
        fixture.signInBasic(testCase)
        var store = localStore()
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        verify(fixture.store.getValue("savedWorklogs")[alices] !== undefined)
        refuseWritesOf("savedWorklogs")
        fixture.logic.logout()
        tryVerify(function () { return !fixture.model.loggedIn }, 10000)
        verify(fixture.store.getValue("savedWorklogs")[alices] !== undefined,
               "the clearing was refused")
        fixture.logic.login(false, fixture.server.baseUrl, "bob", "pw-bob")
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () { return !fixture.model.loading }, 10000)
        verify(store.savedWorklogs[alices] === undefined, "none of the previous account's")
        verify(store.savedWorklogs[bobs] !== undefined, "the account's own")
        dropTriggers()
        verify(store.flush())
        compare(Object.keys(fixture.store.getValue("savedWorklogs")), [bobs])
    }

    // What closing would lose is what differs between memory and the disk: a discard the
    // store could not write counts (it would come back), a stop on disk whose only change is
    // a flag steering a message does not.
    function test_unkeptWorkIsWhatTheDiskLacks_data() {
        return [
            { tag: "a pending stop discarded", action: "discard",
              lost: { worklogs: 0, discards: 1, entries: 0, stops: 0, changes: 0 } },
            { tag: "a running timer removed", action: "remove",
              lost: { worklogs: 0, discards: 1, entries: 0, stops: 0, changes: 0 } },
            { tag: "a stop on disk retried", action: "retry",
              lost: { worklogs: 0, discards: 0, entries: 0, stops: 0, changes: 0 } },
            { tag: "a stop not on disk", action: "stop",
              lost: { worklogs: 1, discards: 0, entries: 0, stops: 1, changes: 0 } },
        ]
    }

    function test_unkeptWorkIsWhatTheDiskLacks(data) {
        var tempId
        if (data.action === "discard" || data.action === "retry") {
            tempId = stopUnconfirmed("Unconfirmed " + data.tag).id
        } else {
            fixture.signInBasic(testCase)
            fixture.logic.loadIssue("10001")
            tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
            tempId = fixture.logic.createTempWorklogId()
            fixture.logic.startWorklog(tempId, "10001")
            tryVerify(function () { return !fixture.model.loading }, 10000)
            fixture.model.retryInterval = 3600000
        }
        verify(localStore().flush())
        watchStorage()
        refuseWritesOf("unsavedWorklogs")
        if (data.action === "discard") {
            fixture.logic.deleteWorklog("10001", tempId)
        } else if (data.action === "remove") {
            fixture.logic.removeRunningWorklog(tempId)
        } else if (data.action === "stop") {
            fixture.logic.saveWorklog(tempId, "10001",
                                      fixture.model.runningTimers[tempId].started, 600,
                                      "Stopped, not kept")
        } else {
            fixture.model.retryInterval = 100
            tryVerify(function () {
                var entry = fixture.model.runningTimers[tempId]
                return entry && entry.outbox && entry.outbox.notKeptTold
            }, 10000, "a retry found the store refusing")
        }
        tryVerify(function () { return storageSpy.count > 0 }, 10000)
        var lost = fixture.model.unkeptWork()
        for (var kind in data.lost)
            compare(lost[kind], data.lost[kind], kind)
        dropTriggers()
        verify(localStore().flush())
        lost = fixture.model.unkeptWork()
        for (kind in data.lost)
            compare(lost[kind], 0, kind + " once on disk")
    }

    // After a refused write in the background, a write made before its outcome came (in the
    // same turn of the event loop) writes what the refused one did not: no sync point on disk
    // passes a worklog the disk lacks.
    function test_writeAfterARefusedBackgroundWriteTakesItsWorklogs() {
        fixture.addServerWorklog("10001", 600, 0, "Erster")
        fixture.signInBasic(testCase)
        var store = localStore()
        store.lazyWriteDelay = 3600000
        store.lazyWriteLimit = 3600000
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        // The database refuses a change in place that brings the first worklog below.
        database().transaction(function (tx) {
            tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_update BEFORE UPDATE ON settings "
                          + "WHEN NEW.setting = 'savedWorklogs' AND NEW.value LIKE "
                          + "'%Refused in the background%' BEGIN "
                          + "SELECT RAISE(ABORT, 'refused by the test'); END")
        })
        var first = JSON.parse(JSON.stringify(store.savedWorklogs[Object.keys(
                                                  store.savedWorklogs)[0]]))
        first.id = "90001"
        first.comment = "Refused in the background"
        store.keepWorklog(first)
        store.lastWorklogUpdatedLoadDate = new Date(Date.now() + 1000)
        store.storeSyncPoint("lastWorklogUpdatedLoadDate", false)
        store._commit({}, true, true)
        var second = JSON.parse(JSON.stringify(first))
        second.id = "90002"
        second.comment = "Written in the foreground"
        store.keepWorklog(second)
        store.lastWorklogUpdatedLoadDate = new Date(Date.now() + 2000)
        store.storeSyncPoint("lastWorklogUpdatedLoadDate", false)
        store.flush()
        database().transaction(function (tx) {
            tx.executeSql("DROP TRIGGER IF EXISTS refuse_update")
        })
        compare(new Date(fixture.store.getValue("lastWorklogUpdatedLoadDate")).getTime(),
                store.lastWorklogUpdatedLoadDate.getTime(), "the second sync point is on disk")
        var saved = fixture.store.getValue("savedWorklogs")
        verify(saved["90001"] !== undefined, "with the worklog the refused write held")
        verify(saved["90002"] !== undefined)
    }

    // A write in the background the store refused is tried again within lazyWriteLimit,
    // without waiting for another change.
    function test_refusedBackgroundWriteIsTriedAgainInTime() {
        fixture.addServerWorklog("10001", 600, 0, "Erster")
        fixture.signInBasic(testCase)
        var store = localStore()
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        store.lazyWriteDelay = 50
        store.lazyWriteLimit = 500
        refuseWritesOf("lastWorklogUpdatedLoadDate")
        storageSpy.clear()
        storageSpy.target = store
        storageSpy.signalName = "storageError"
        var added = fixture.addServerWorklog("10002", 1200, 1, "Zweiter")
        fixture.logic.reloadWorklogs()
        tryVerify(function () { return storageSpy.count > 0 }, 10000)
        verify(store.holdsWrites())
        dropTriggers()
        tryVerify(function () {
            var saved = fixture.store.getValue("savedWorklogs") || {}
            return saved[added] !== undefined && !store.holdsWrites()
        }, 10000, "written again within the limit")
    }

    // Closing right after a stop writes the user's work alone: the saved worklogs (a copy of
    // Jira's that the next synchronisation brings back) are not written at the close, and
    // after a restart the stop is in Jira once and among the saved worklogs.
    function test_closeRightAfterAStopWritesTheWorkAlone() {
        if (!fixture.keyringAvailable)
            skip("the password of a stored sign-in lies in the secure store")
        fixture.signInBasic(testCase)
        fixture.logic.loadIssue("10001")
        tryVerify(function () { return fixture.model.hasIssue("10001") }, 10000)
        var store = localStore()
        var tempId = fixture.logic.createTempWorklogId()
        fixture.logic.startWorklog(tempId, "10001")
        tryVerify(function () { return !fixture.model.loading && !store.holdsWrites() }, 10000)
        noteWrites()
        var saved = []
        var onSaved = function (id, worklog) { saved.push(String(worklog.id)) }
        fixture.model.worklogSaved.connect(onSaved)
        fixture.logic.saveWorklog(tempId, "10001", fixture.model.runningTimers[tempId].started,
                                  600, "Stopped before the close")
        tryVerify(function () { return saved.length === 1 }, 10000)
        fixture.model.worklogSaved.disconnect(onSaved)
        compare(JSON.stringify(fixture.model.unkeptWork()),
                JSON.stringify({ entries: 0, stops: 0, discards: 0, changes: 0, worklogs: 0 }))
        // Ended as the application ends, without the fixture's flush of every map.
        var gone = fixture._modelsGone + 1
        fixture.model.dispatcher = null
        fixture.model.destroy()
        fixture.model = null
        tryVerify(function () { return fixture._modelsGone >= gone }, 10000)
        compare(writesOf("savedWorklogs") + writesOf("changed savedWorklogs"), 0,
                "the copies are not written at the close")
        compare(fixture.store.getValue("unsavedWorklogs"), undefined)
        fixture.createModel()
        fixture.model.requestTimeout = 20000
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        tryVerify(function () {
            return !fixture.model.loading && localStore().savedWorklogs[saved[0]] !== undefined
        }, 10000)
        compare(serverWorklogs("Stopped before the close").length, 1)
        compare(fixture.requests("POST", "/issue/10001/worklog").length, 1)
    }
}
