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

    // Jira confirmed the creation of the unsent worklog `tempId`: it moves to the saved ones
    // in one write, so that a crash leaves it either unsent (and looked for by its mark before
    // it is sent again) or saved, never neither. False when the write failed; the maps then
    // stay as stored.
    function settleUnsent(tempId, worklog) {
        var id = String(worklog.id)
        var hadSaved = savedWorklogs.hasOwnProperty(id)
        var savedBefore = savedWorklogs[id]
        var entry = unsavedWorklogs[tempId]
        var hadEntry = unsavedWorklogs.hasOwnProperty(tempId)
        worklog.tracking = false
        savedWorklogs[id] = worklog
        delete unsavedWorklogs[tempId]
        if (_storeMaps({ savedWorklogs: savedWorklogs, unsavedWorklogs: unsavedWorklogs }))
            return true
        if (hadSaved)
            savedWorklogs[id] = savedBefore
        else
            delete savedWorklogs[id]
        if (hadEntry)
            unsavedWorklogs[tempId] = entry
        return false
    }

    // Puts the worklogs on their way to Jira aside for their owner (`owner` for those made
    // before it was known), except those `stays(entry)` keeps here; running timers stay. The
    // move is one write: a crash leaves each worklog under exactly one of the two keys.
    // Returns whether what moved is on disk; when it is not, nothing moved.
    function keepUnsent(owner, stays) {
        var unsaved = _copy(unsavedWorklogs)
        var kept = _copy(keptWorklogs)
        var moved = false
        for (var tempId in unsavedWorklogs) {
            var entry = unsavedWorklogs[tempId]
            if (!entry || !entry.outbox || (stays && stays(entry)))
                continue
            var key = entry.owner ? entry.owner : owner
            var ownerKept = _copy(JiraData.isObject(kept[key]) ? kept[key] : {})
            _place(ownerKept, tempId, _withFields(entry, { owner: key }))
            kept[key] = ownerKept
            delete unsaved[tempId]
            moved = true
        }
        if (!moved)
            return true
        return _replaceMaps({ unsavedWorklogs: unsaved, keptWorklogs: kept })
    }

    // Takes back the worklogs kept for the owners `isOwn(owner)` accepts, in one write; true
    // when there were any and they are on disk (otherwise they stay kept).
    function takeKept(isOwn) {
        var unsaved = _copy(unsavedWorklogs)
        var kept = _copy(keptWorklogs)
        var taken = false
        for (var owner in keptWorklogs) {
            if (!isOwn(owner))
                continue
            var ownerKept = keptWorklogs[owner]
            for (var tempId in ownerKept)
                _place(unsaved, tempId, ownerKept[tempId])
            delete kept[owner]
            taken = true
        }
        if (!taken)
            return false
        return _replaceMaps({ unsavedWorklogs: unsaved, keptWorklogs: kept })
    }

    // Puts an unsent worklog into `map` under `tempId`, or under a free id made from it when
    // another worklog holds that one (a temporary id of a copied worklog may be "", and every
    // account has its own). One holding the same mark, under any id, is the same worklog, left
    // under both keys by an earlier version's crash: it is kept once, with everything either
    // copy knows of what went out, so that it is sent once and looked for before it is sent
    // again.
    function _place(map, tempId, entry) {
        for (var held in map) {
            if (_sameMark(map[held], entry)) {
                map[held] = _merged(map[held], entry)
                return
            }
        }
        var id = tempId
        while (map[id] !== undefined)
            id = id + "+"
        map[id] = id === entry.id ? entry : _withFields(entry, { id: id })
    }

    function _sameMark(a, b) {
        return !!a && !!b && !!a.outbox && !!b.outbox && !!a.outbox.mark
                && a.outbox.mark === b.outbox.mark
    }

    // The copy edited last, counting every attempt either made and every value either sent.
    function _merged(a, b) {
        var newer = (b.outbox.editedAt || 0) > (a.outbox.editedAt || 0) ? b : a
        var older = newer === a ? b : a
        var sent = (newer.outbox.sent || []).slice()
        var seen = sent.map(function (values) { return JSON.stringify(values) })
        var olderSent = older.outbox.sent || []
        for (var i = 0; i < olderSent.length; ++i) {
            if (seen.indexOf(JSON.stringify(olderSent[i])) < 0)
                sent.push(olderSent[i])
        }
        var box = _withFields(newer.outbox, {
            attempts: Math.max(newer.outbox.attempts || 0, older.outbox.attempts || 0),
            sent: sent
        })
        return _withFields(newer, { id: a.id, outbox: box })
    }

    function _copy(map) {
        var copy = {}
        for (var key in map)
            copy[key] = map[key]
        return copy
    }

    function _withFields(object, fields) {
        var copy = _copy(object)
        for (var name in fields)
            copy[name] = fields[name]
        return copy
    }

    // Stores the maps (key to map) in one transaction and makes them the ones held here;
    // false, with the maps held unchanged, when that failed.
    function _replaceMaps(maps) {
        if (!_storeMaps(maps))
            return false
        for (var key in maps)
            store[key] = maps[key]
        return true
    }

    // Whether the maps (key to map) are on disk now, all written in one transaction; an empty
    // map is removed except the saved worklogs.
    function _storeMaps(maps) {
        var values = {}
        for (var key in maps) {
            values[key] = key === "savedWorklogs" || Object.keys(maps[key]).length > 0
                    ? maps[key] : undefined
        }
        return setValues(values) === 1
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
