import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// The data model's store: the worklogs, running timers, issues and favourites of the account
// signed in, and the points up to which the worklogs are synchronised. Internal to the data
// model.
Storage {
    id: store

    property date lastWorklogUpdatedLoadDate: new Date()
    property date lastWorklogDeletedLoadDate: new Date()
    property var savedWorklogs: ({})
    property var unsavedWorklogs: ({})
    property var issues: ({})
    property var favoriteIssues: []
    // Worklogs stopped or entered that Jira does not have yet, of the accounts not signed in:
    // per owner (JiraData.ownerKey), temporary id to entry. They wait for their account.
    property var keptWorklogs: ({})
    // Changes and deletions of worklogs Jira has whose outcome is not known yet, of every
    // owner: JiraData.ownerKey, a newline and the worklog id, to the write. Like the kept
    // worklogs they are the user's work and wait for their own account.
    property var pendingWorklogWrites: ({})

    // Counts the times the cache was cleared: a synchronisation that began before keeps
    // nothing of its answers and leaves the sync points where the clearing put them.
    property int cacheGeneration: 0

    // How far back a synchronisation without a stored sync point reaches.
    readonly property int defaultHistoryDays: 14

    function readStore() {
        lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
        // The favourites before the issues: the favourites model then filters the cached
        // issues once, not once for each.
        var favorites = getValue("favorites")
        favoriteIssues = Array.isArray(favorites) ? favorites : []
        issues = _readMap("issues")
        savedWorklogs = _readWorklogs("savedWorklogs", getValue("savedWorklogs"))
        unsavedWorklogs = _readWorklogs("unsavedWorklogs", getValue("unsavedWorklogs"))
        var kept = _readMap("keptWorklogs")
        keptWorklogs = {}
        for (var owner in kept) {
            var worklogs = _readWorklogs("keptWorklogs", kept[owner])
            if (Object.keys(worklogs).length > 0)
                keptWorklogs[owner] = worklogs
        }
        pendingWorklogWrites = _readMap("pendingWorklogWrites")
    }

    // These return whether the map is on disk now.
    function storeSavedWorklogs() {
        return setValue("savedWorklogs", savedWorklogs) === 1
    }

    function storeUnsavedWorklogs() {
        return _storeMap("unsavedWorklogs", unsavedWorklogs)
    }

    function storePendingWorklogWrites(writes) {
        pendingWorklogWrites = writes
        return _storeMap("pendingWorklogWrites", writes)
    }

    // Why the store cannot save, in the user's words (see Storage.writeFailure).
    function failureText(reason) {
        // Held for a moment by another program: reads fail as well as writes, and nothing is
        // wrong with the folder.
        if (reason === "locked")
            return qsTr("Another program is using Zolu's data; try again in a moment")
        var cause = reason === "full" ? qsTr("the disk is full")
                  : reason === "readonly" ? qsTr("its data folder is read-only")
                  : reason === "damaged" ? qsTr("its stored data cannot be read")
                  : qsTr("its data folder cannot be written")
        return qsTr("Zolu cannot save its data: %1").arg(cause)
    }

    // A worklog as Jira has it, kept among the saved ones; whether it is on disk.
    function keepWorklog(worklog) {
        worklog.tracking = false
        savedWorklogs[worklog.id] = worklog
        return storeSavedWorklogs()
    }

    // Puts the worklogs on their way to Jira aside for their owner (`owner` for those made
    // before it was known), except those `stays(entry)` keeps here; running timers stay.
    // Returns whether what moved is on disk.
    function keepUnsent(owner, stays) {
        var moved = false
        for (var tempId in unsavedWorklogs) {
            var entry = unsavedWorklogs[tempId]
            if (!entry || !entry.outbox || (stays && stays(entry)))
                continue
            var key = entry.owner ? entry.owner : owner
            entry.owner = key
            var kept = JiraData.isObject(keptWorklogs[key]) ? keptWorklogs[key] : {}
            kept[tempId] = entry
            keptWorklogs[key] = kept
            delete unsavedWorklogs[tempId]
            moved = true
        }
        if (!moved)
            return true
        var kept = _storeKept()
        return storeUnsavedWorklogs() && kept
    }

    // Takes back the worklogs kept for the owners `isOwn(owner)` accepts; true when there were
    // any.
    function takeKept(isOwn) {
        var taken = false
        for (var owner in keptWorklogs) {
            if (!isOwn(owner))
                continue
            var kept = keptWorklogs[owner]
            for (var tempId in kept) {
                // A temporary id of a copied worklog may be "": one of another account
                // waiting under the same id keeps its own place.
                var id = tempId
                while (unsavedWorklogs[id] !== undefined)
                    id = id + "+"
                kept[tempId].id = id
                unsavedWorklogs[id] = kept[tempId]
            }
            delete keptWorklogs[owner]
            taken = true
        }
        if (!taken)
            return false
        _storeKept()
        storeUnsavedWorklogs()
        return true
    }

    function keptCount() {
        var count = 0
        for (var owner in keptWorklogs)
            count += Object.keys(keptWorklogs[owner]).length
        return count
    }

    function _storeKept() {
        return _storeMap("keptWorklogs", keptWorklogs)
    }

    // Whether the map is on disk now; an empty one is not kept.
    function _storeMap(key, map) {
        if (Object.keys(map).length > 0)
            return setValue(key, map) === 1
        clearValue(key)
        return writeFailure === ""
    }

    // Drops the issues, worklogs, running timers and both synchronisation points. Worklogs on
    // their way to Jira stay: they are the user's work, not a copy of Jira's.
    function clearCache() {
        ++cacheGeneration
        clearValue("issues")
        clearValue("savedWorklogs")
        issues = _readMap("issues")
        savedWorklogs = _readMap("savedWorklogs")
        var unsent = {}
        for (var tempId in unsavedWorklogs) {
            if (unsavedWorklogs[tempId] && unsavedWorklogs[tempId].outbox)
                unsent[tempId] = unsavedWorklogs[tempId]
        }
        unsavedWorklogs = unsent
        storeUnsavedWorklogs()
        clearValue("lastWorklogUpdatedLoadDate")
        clearValue("lastWorklogDeletedLoadDate")
        lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
    }

    function _readDate(key) {
        var stored = getValue(key)
        var date = stored ? new Date(stored) : new Date(NaN)
        if (isNaN(date.getTime()))
            return new Date(Date.now() - defaultHistoryDays * 24 * 3600 * 1000)
        return date
    }

    // The worklogs of a stored map, each under its own id, without the entries that cannot be
    // one (a value damaged into other JSON): one such entry would stop every synchronisation.
    function _readWorklogs(key, stored) {
        var map = JiraData.isObject(stored) ? stored : {}
        var readable = {}
        var dropped = 0
        for (var id in map) {
            var worklog = map[id]
            if (!JiraData.isStoredWorklog(worklog)) {
                ++dropped
                continue
            }
            if (String(worklog.id) !== id)
                worklog.id = id
            readable[id] = worklog
        }
        if (dropped > 0)
            console.warn("Left aside", dropped, "entries of", key, "that are not worklogs")
        return readable
    }

    function _readMap(key) {
        var stored = getValue(key)
        return JiraData.isObject(stored) ? stored : {}
    }
}
