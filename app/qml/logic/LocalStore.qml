import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// The data model's store: the worklogs, running timers, issues and favourites of the account
// signed in, and the points up to which the worklogs are synchronised. Internal to the data
// model.
//
// Each map is stored whole, as JSON under its own key, as earlier versions stored and read it.
// What a write must survive decides when it reaches the disk:
// - At once, its result checked: the start of a running timer (one not on disk would be lost
//   with the next start, so it does not run); every move of unsent worklogs between
//   `unsavedWorklogs` and `keptWorklogs`, in one transaction, so that a crash leaves each
//   under exactly one key; the end of an unsent worklog Jira confirmed, in one transaction
//   with its settled mark, so that after a crash it is neither sent again nor its late copies
//   kept. The worklog it became is a copy of Jira's, held back like the others (below).
// - Before the next request to Jira, at the latest at the end of this turn of the event loop:
//   `unsavedWorklogs`, `pendingWorklogWrites` when it gains or changes a write, and
//   `settledMarks`. They hold the write-ahead of a stop, change or deletion: after a crash the
//   next start must know what may have gone out (and, of a worklog the user deleted, that a
//   copy Jira saves late goes too). The session sends the writes of a turn only after
//   `flushWork()`, so a burst of them costs one transaction; while that fails it sends none.
// - Once none of them changed for `lazyWriteDelay`, at the latest `lazyWriteLimit` after the
//   first was held back: the copies of Jira's data, `savedWorklogs`, `issues`,
//   `pendingWorklogWrites` when Jira settled a write, and the two synchronisation points. A
//   crash may lose them without losing the user's work: the next synchronisation brings back
//   the saved worklogs missing, since a point is written only by a flush, which writes the
//   saved worklogs held back in the same transaction, so that no point on disk passes a
//   worklog that is not (one Jira confirmed to a stop included); issues missing from the
//   cache are fetched again; a settled change or deletion still stored is sent again, and
//   both repeat. While a synchronisation has more pages to come, they wait for its end (at
//   most `lazyWriteLimit` after its last page), so that its pages reach the disk in one write.
//   When only they are held back, the write runs in the background (Storage
//   .setValuesInBackground): SQLite rewriting a year of saved worklogs takes a while, and the
//   window draws on meanwhile (see `_inBackground`).
// A map held back is written by the next flush that concerns it; every flush writes all it
// concerns in one transaction, and a failed one leaves them held back for the next. A write
// in the background that failed holds its maps back again, written at the latest
// `lazyWriteLimit` later. When the store is destroyed (the application ends) only the user's
// work is written: the copies of Jira's data may be lost as a crash loses them, and writing
// a year of saved worklogs would hold the close for seconds.
//
// A read that fails (another program held the store past its wait) is not "nothing stored":
// what memory holds of that key stays as it was, the key is read again (`rereadInterval`, and
// before any write of it), and until then it is never written, since a write replaces it
// whole. Read at last, the stored map and what memory gained meanwhile are joined; a sync
// point takes the earlier of the two, so that the next synchronisation covers both.
//
// A clearing (clearCache) empties memory at once and writes the removal of what it cleared
// with the unsent worklogs; one that failed is held back like the copies (no request waits
// for it) and written again until it is on disk, and no read of those keys takes back from
// the disk what was cleared.
//
// What is on disk, held back and being written lies in one place, the ledger (below, from
// `_heldBack`), so that what the user's work lacks on disk, and so what ending now would
// lose, is known (unkeptWork).
//
// The saved worklogs change one at a time through putSavedWorklog, removeSavedWorklog,
// keepWorklog and settleUnsent, which note the ids they touch until takeSavedChanges takes
// them (the worklog rows then rebuild only those), or are replaced whole (read, cleared or
// assigned), after which every one counts as changed. The ids are noted for the write as
// well: while the stored row is known to hold the map but for them (`_savedOnDisk`), a write
// of a few changes only those members of it in place, in the same transaction as the rest.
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
    // The marks of the creations settled lately (UnsavedWorklogs), kept so that a copy Jira
    // saves late is known as a creation's own after a restart too: the mark to its record,
    //   owner      the site and account the creation was made for (JiraData.ownerKey)
    //   at         when it was last noted (milliseconds since the epoch); a record lives
    //              `settledMarkLifeMs`, far longer than Jira runs a request
    //   issueId    the creation's issue (absent in records of earlier versions): only
    //              worklogs on it are its copies
    //   worklogId  the creation's worklog that stays (while `deleting`, the one deleted)
    //   deleting   true while Jira has not answered the user's deletion of that worklog:
    //              noted with the deletion's write-ahead, before it is sent, so that after a
    //              crash the deletion sent again still decides; copies seen meanwhile wait
    //              for its answer
    //   deleted    true once Jira confirmed that deletion (or said the worklog was gone): no
    //              copy of it stays either. A deletion Jira refused only clears `deleting`.
    // Read with the other keys; written only through noteSettledMark and settleUnsent.
    readonly property alias settledMarks: store._settledMarks
    readonly property real settledMarkLifeMs: 14 * 24 * 3600 * 1000

    // Counts the times the cache was cleared: a synchronisation that began before keeps
    // nothing of its answers and leaves the sync points where the clearing put them.
    property int cacheGeneration: 0

    // How far back a synchronisation without a stored sync point reaches.
    readonly property int defaultHistoryDays: 14

    // How long (milliseconds) the copies of Jira's data must stay unchanged to be written, and
    // the longest time one is held back (or, while a synchronisation runs, after its last page).
    property int lazyWriteDelay: 1000
    property int lazyWriteLimit: 60000

    // How long (milliseconds) a key whose read failed waits before it is read again.
    property int rereadInterval: 1000

    // Emitted when keys whose read had failed were read at last and joined with memory: the
    // unsent worklogs, changes and saved worklogs may have gained entries.
    signal readAgain()

    // Why the store's last write is not on disk (as Storage.writeFailure), or why the keys it
    // needed could not be read first; "" once a write is on disk.
    readonly property string failure: _refusedFor !== "" ? _refusedFor : writeFailure

    function readStore() {
        flush()
        // Those read first are the first the data model needs; a store that another program
        // holds refuses every read alike, and each waits its while: after the first that
        // failed the rest are left for the next read.
        var keys = ["lastWorklogUpdatedLoadDate", "lastWorklogDeletedLoadDate", "favorites",
                    "issues", "savedWorklogs", "unsavedWorklogs", "keptWorklogs",
                    "pendingWorklogWrites", "settledMarks"]
        var failed = ""
        for (var i = 0; i < keys.length; ++i) {
            var key = keys[i]
            // Cleared, but the clearing is not on disk yet: the disk holds another account's.
            if (_cleared[key])
                continue
            var read = failed === "" ? _read(key) : { failure: failed }
            if (read.failure !== "") {
                failed = read.failure
                _unread = JiraData.withKey(_unread, key, failed)
                continue
            }
            _adopt(key, read.value)
        }
        _scheduleReread()
    }

    // The stored value of `key`: {value, failure ""}, or {failure: why the read failed}.
    function _read(key) {
        _readFailure = ""
        var value = getValue(key)
        return _readFailure === "" ? { value: value, failure: "" } : { failure: _readFailure }
    }

    // Set by a read's storageError, while it runs.
    property string _readFailure: ""

    Connections {
        target: store

        function onStorageError(errorData) {
            if (errorData && errorData.requestType === "getValue" && errorData.reason)
                store._readFailure = errorData.reason
        }
    }

    // Makes the stored value of `key` the one held here; joined with what memory gained while
    // its read had failed (see the head).
    function _adopt(key, stored) {
        var joined = _unread.hasOwnProperty(key)
        _unread = JiraData.withoutKey(_unread, key)
        if (key === "lastWorklogUpdatedLoadDate" || key === "lastWorklogDeletedLoadDate") {
            var date = _storedDate(stored)
            if (!joined || date.getTime() < store[key].getTime()) {
                store[key] = date
                if (joined)
                    _hold(key, false)
            }
        } else if (key === "favorites") {
            var favorites = Array.isArray(stored) ? stored : []
            if (joined) {
                favoriteIssues.forEach(function (id) {
                    if (favorites.indexOf(id) < 0)
                        favorites.push(id)
                })
            }
            favoriteIssues = favorites
        } else if (key === "issues") {
            issues = _joined(joined, JiraData.isObject(stored) ? stored : {}, issues)
            if (joined)
                _hold(key, false)
        } else if (key === "savedWorklogs") {
            var saved = _readWorklogs(key, stored)
            var whole = JiraData.isObject(stored)
                    && Object.keys(stored).length === Object.keys(saved).length
            savedWorklogs = _joined(joined, saved, savedWorklogs)
            _savedOnDisk = whole && !joined ? savedWorklogs : null
            _savedUnwritten = {}
            if (joined)
                _hold(key, false)
        } else if (key === "unsavedWorklogs") {
            var unsaved = _readWorklogs(key, stored)
            _onDisk = JiraData.withKey(_onDisk, key, _entryTexts(key, unsaved))
            unsavedWorklogs = _joined(joined, unsaved, unsavedWorklogs)
        } else if (key === "keptWorklogs") {
            var map = JiraData.isObject(stored) ? stored : {}
            var kept = {}
            for (var owner in map) {
                var worklogs = _readWorklogs(key, map[owner])
                if (Object.keys(worklogs).length > 0)
                    kept[owner] = worklogs
            }
            _onDisk = JiraData.withKey(_onDisk, key, _entryTexts(key, kept))
            if (joined) {
                for (var held in keptWorklogs)
                    kept[held] = _joined(true, kept[held] || {}, keptWorklogs[held])
            }
            keptWorklogs = kept
        } else if (key === "pendingWorklogWrites") {
            var writes = _readWrites(stored)
            _onDisk = JiraData.withKey(_onDisk, key, _entryTexts(key, writes))
            pendingWorklogWrites = _joined(joined, writes, pendingWorklogWrites)
        } else if (key === "settledMarks") {
            _settledMarks = _joined(joined, _readSettledMarks(stored), _settledMarks)
            if (joined)
                _hold(key, true)
        }
        if (joined && (key === "unsavedWorklogs" || key === "keptWorklogs"
                       || key === "pendingWorklogWrites")
                && _unkeptEntries(key).length > 0)
            _hold(key, true)
    }

    // `stored`, or (when memory went on while the key could not be read) `stored` with what
    // memory holds put over it.
    function _joined(joined, stored, held) {
        if (!joined)
            return stored
        var map = _copy(stored)
        for (var key in held)
            map[key] = held[key]
        return map
    }

    // Reads again the keys whose read failed; true when none is left unread.
    function _reread() {
        var keys = Object.keys(_unread)
        if (keys.length === 0)
            return true
        var wasQuiet = quiet
        quiet = true
        for (var i = 0; i < keys.length; ++i) {
            var read = _read(keys[i])
            if (read.failure !== "") {
                _unread = JiraData.withKey(_unread, keys[i], read.failure)
                break
            }
            _adopt(keys[i], read.value)
        }
        quiet = wasQuiet
        var done = Object.keys(_unread).length === 0
        // Told at the end of the turn: the read may be a write's, which its callers finish first.
        if (Object.keys(_unread).length < keys.length)
            readAgainTurn.start()
        _scheduleReread()
        return done
    }

    function _scheduleReread() {
        if (Object.keys(_unread).length > 0)
            rereadTimer.start()
        else
            rereadTimer.stop()
    }

    Timer {
        id: rereadTimer
        interval: store.rereadInterval
        onTriggered: store._reread()
    }

    Timer {
        id: readAgainTurn
        interval: 0
        onTriggered: store.readAgain()
    }

    // These hold the map back (see above); they return false when the store's last write
    // failed.
    function storeSavedWorklogs() {
        _hold("savedWorklogs", false)
        return failure === ""
    }

    function storeIssues() {
        _hold("issues", false)
        return failure === ""
    }

    // Held only where memory differs from the disk: a flag that steers a message alone is
    // not written (see _storedValue).
    function storeUnsavedWorklogs() {
        if (_heldBack.unsavedWorklogs !== undefined || _unkeptEntries("unsavedWorklogs").length > 0
                || _discardedEntries("unsavedWorklogs").length > 0)
            _hold("unsavedWorklogs", true)
        return failure === ""
    }

    // The record of a settled mark (see settledMarks), undefined when there is none.
    function settledMark(mark) {
        return mark !== "" && _settledMarks.hasOwnProperty(mark) ? _settledMarks[mark]
                                                                 : undefined
    }

    // Notes `fields` in the record of a settled mark (a new record when there is none), held
    // like the pending writes: one noted with the user's deletion of a worklog is on disk in
    // the transaction that holds the deletion's write-ahead, before the deletion is sent.
    function noteSettledMark(mark, fields) {
        _settledMarks = _settledMarksWith(mark, fields)
        _hold("settledMarks", true)
        return failure === ""
    }

    function storePendingWorklogWrites(writes) {
        pendingWorklogWrites = writes
        _hold("pendingWorklogWrites", _unkeptEntries("pendingWorklogWrites").length > 0)
        return failure === ""
    }

    // A synchronisation point (`lastWorklogUpdatedLoadDate` or `lastWorklogDeletedLoadDate`,
    // already set), held back with the saved worklogs it passes; `morePages`: the
    // synchronisation goes on, and what it stores waits for its end. False when the store's
    // last write failed.
    function storeSyncPoint(key, morePages) {
        _syncHeldUntil = morePages ? Date.now() + lazyWriteLimit : 0
        _hold(key, false)
        return failure === ""
    }

    // Writes at once every map held back for the next request; whether they are on disk.
    function flushWork() {
        return _commit({}, false)
    }

    // Writes at once every map held back; whether they are on disk.
    function flush() {
        return _commit({}, true)
    }

    // Whether any map is held back, or written in the background.
    function holdsWrites() {
        return Object.keys(_heldBack).length > 0 || Object.keys(_inBackground).length > 0
    }

    // While true, a failed write is not told: its caller tells what it means.
    property bool quiet: false

    // The user's work that only memory holds, after one more try to write it (the copies of
    // Jira's data are not written: see the head). Counted from what differs between memory
    // and the disk: {entries (worklogs entered, Jira does not have them and the disk has
    // nothing of them), stops (timers stopped whose stop is not on disk: the disk holds them
    // as running timers, without the comment), discards (unsent worklogs or running timers
    // discarded here but not on disk: they would come back), changes (changes and deletions of
    // worklogs Jira has), worklogs (entries and stops)}.
    function unkeptWork() {
        quiet = true
        flushWork()
        quiet = false
        var lost = { entries: 0, stops: 0, discards: 0, changes: 0, worklogs: 0 }
        var onDisk = _onDisk.unsavedWorklogs || {}
        lost.discards = _discardedEntries("unsavedWorklogs").length
        _unkeptEntries("unsavedWorklogs").forEach(function (tempId) {
            var box = unsavedWorklogs[tempId] ? unsavedWorklogs[tempId].outbox : undefined
            if (!box)
                return
            var stored = onDisk[tempId] !== undefined ? JSON.parse(onDisk[tempId]) : undefined
            if (!stored)
                lost.entries += box.discard ? 0 : 1
            else if (!stored.outbox)
                lost.stops += 1
            // Discarded while Jira may have it: on disk it is still to be sent.
            else if (box.discard && !stored.outbox.discard)
                lost.discards += 1
        })
        lost.changes = _unkeptEntries("pendingWorklogWrites").length
        lost.worklogs = lost.entries + lost.stops
        return lost
    }

    // The entries of the work map `key` (unsavedWorklogs, keptWorklogs, pendingWorklogWrites)
    // that memory holds otherwise than the disk, or that the disk lacks.
    function _unkeptEntries(key) {
        var texts = _entryTexts(key, store[key])
        var onDisk = _onDisk[key] || {}
        return Object.keys(texts).filter(function (id) { return texts[id] !== onDisk[id] })
    }

    // The entries of the work map `key` that the disk holds and memory no longer does.
    function _discardedEntries(key) {
        var texts = _entryTexts(key, store[key])
        return Object.keys(_onDisk[key] || {}).filter(function (id) {
            return texts[id] === undefined
        })
    }

    // Each entry of a work map as stored (JSON text), by its id (a kept worklog's by its owner,
    // a newline and its id).
    function _entryTexts(key, map) {
        var texts = {}
        var stored = _storedValue(key, map) || {}
        if (key === "keptWorklogs") {
            for (var owner in stored) {
                for (var tempId in stored[owner])
                    texts[owner + "\n" + tempId] = JSON.stringify(stored[owner][tempId])
            }
            return texts
        }
        for (var id in stored)
            texts[id] = JSON.stringify(stored[id])
        return texts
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

    // A worklog as Jira has it, kept among the saved ones (held back, see above).
    function keepWorklog(worklog) {
        putSavedWorklog(worklog)
        return storeSavedWorklogs()
    }

    // A worklog as Jira has it, put among the saved ones; the map is not stored.
    function putSavedWorklog(worklog) {
        worklog.tracking = false
        savedWorklogs[worklog.id] = worklog
        _savedChanged[String(worklog.id)] = true
        _savedUnwritten[String(worklog.id)] = true
    }

    // Takes a worklog out of the saved ones, whether it was there; the map is not stored.
    function removeSavedWorklog(worklogId) {
        var id = String(worklogId)
        if (!savedWorklogs.hasOwnProperty(id))
            return false
        delete savedWorklogs[id]
        _savedChanged[id] = true
        _savedUnwritten[id] = true
        return true
    }

    // The ids of the saved worklogs put or removed since the last call, each once; null when
    // the map was replaced since, and any of them may have changed.
    function takeSavedChanges() {
        var ids = _savedChangedIn === savedWorklogs ? Object.keys(_savedChanged) : null
        _savedChanged = {}
        _savedChangedIn = savedWorklogs
        return ids
    }

    // Jira confirmed the creation of the unsent worklog `tempId`: it leaves the unsent ones in
    // one write with the creation's `mark` (when it has one) noted with `markFields`, and the
    // worklog it became is kept among the saved ones (held back, see above). A crash leaves it
    // unsent (and looked for by its mark before it is sent again), or settled with its mark,
    // and then in Jira, where the next synchronisation finds it and knows a copy Jira saves
    // late as this one's. False when the write failed; the maps then stay as they were.
    function settleUnsent(tempId, worklog, mark, markFields) {
        var entry = unsavedWorklogs[tempId]
        var hadEntry = unsavedWorklogs.hasOwnProperty(tempId)
        delete unsavedWorklogs[tempId]
        var maps = { unsavedWorklogs: unsavedWorklogs }
        if (mark)
            maps.settledMarks = _settledMarksWith(mark, markFields)
        if (!_storeMaps(maps)) {
            if (hadEntry)
                unsavedWorklogs[tempId] = entry
            return false
        }
        if (mark)
            _settledMarks = maps.settledMarks
        keepWorklog(worklog)
        return true
    }

    // Puts the worklogs on their way to Jira aside for their owner (`owner` for those made
    // before it was known), except those `stays(entry)` keeps here; running timers stay,
    // unless `withTimers` (they go aside with their account too). The move is one write: a
    // crash leaves each worklog under exactly one of the two keys. Returns whether what moved
    // is on disk; when it is not, nothing moved.
    function keepUnsent(owner, stays, withTimers) {
        var unsaved = _copy(unsavedWorklogs)
        var kept = _copy(keptWorklogs)
        var moved = false
        for (var tempId in unsavedWorklogs) {
            var entry = unsavedWorklogs[tempId]
            if (!entry || (!entry.outbox && !(withTimers && entry.tracking))
                    || (stays && stays(entry)))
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

    // Whether the maps (key to map) are on disk now, written in one transaction with the maps
    // held back for the next request.
    function _storeMaps(maps) {
        var values = {}
        for (var key in maps)
            values[key] = _storedValue(key, maps[key])
        return _commit(values, false)
    }

    // An empty map is removed, except the copies of Jira's; a synchronisation point is a date.
    // What only steers the messages about an unsent worklog stays in memory: on disk it would
    // make a record written already differ from the one held.
    function _storedValue(key, value) {
        if (key === "savedWorklogs" || key === "issues" || value instanceof Date)
            return value
        if (Object.keys(value).length === 0)
            return undefined
        if (key === "unsavedWorklogs")
            return _withoutTellings(value)
        if (key === "keptWorklogs") {
            var kept = {}
            for (var owner in value)
                kept[owner] = _withoutTellings(value[owner])
            return kept
        }
        return value
    }

    readonly property var _tellings: ["told", "notKeptTold", "noticeGiven"]

    function _withoutTellings(worklogs) {
        var map = {}
        for (var id in worklogs) {
            var entry = worklogs[id]
            var box = entry ? entry.outbox : undefined
            if (!JiraData.isObject(box) || !_tellings.some(function (name) {
                return box.hasOwnProperty(name)
            })) {
                map[id] = entry
                continue
            }
            var stored = _copy(box)
            _tellings.forEach(function (name) { delete stored[name] })
            map[id] = _withFields(entry, { outbox: stored })
        }
        return map
    }

    // Ids of the saved worklogs put or removed since takeSavedChanges last took them from the
    // map `_savedChangedIn`.
    property var _savedChanged: ({})
    property var _savedChangedIn: null
    // The most worklogs changed in place in one write: SQLite reads and writes the stored map
    // once for each statement of them (60 members), and for more that costs what writing the
    // map whole does.
    readonly property int _savedChangesInPlace: 60

    property var _settledMarks: ({})

    // The settled marks with `fields` noted for `mark`, without those past their life.
    function _settledMarksWith(mark, fields) {
        var now = Date.now()
        var marks = {}
        for (var earlier in _settledMarks) {
            if (now - Number(_settledMarks[earlier].at) < settledMarkLifeMs)
                marks[earlier] = _settledMarks[earlier]
        }
        var record = _withFields(settledMark(mark) || {}, fields)
        record.at = now
        marks[mark] = record
        return marks
    }

    function _readSettledMarks(stored) {
        var marks = {}
        var map = JiraData.isObject(stored) ? stored : {}
        for (var mark in map) {
            var record = map[mark]
            if (JiraData.isObject(record) && typeof record.owner === "string"
                    && isFinite(Number(record.at)))
                marks[mark] = record
        }
        return marks
    }


    // The ledger: what the disk holds of each key, as far as this store knows, what memory
    // holds otherwise and waits for a write, and what is being written. Every write is decided
    // from it (_commit), and so is what ending now would lose (unkeptWork).
    //
    // Held back: key to "work" (wanted on disk before the next request) or "copy" (a copy of
    // Jira's data, for the lazy write); a key not in it is on disk as memory holds it, or is
    // being written, or could not be read (`_unread`).
    property var _heldBack: ({})
    // Being written in the background (Storage.setValuesInBackground): for each write not
    // ended yet, its ticket to the keys it writes. They count as on disk from the moment they
    // are asked for. Every write of one of those keys (and every flush of all) waits for them
    // first, so that none is made on a row they may not have changed; one that failed holds
    // its keys back again and writes the saved worklogs whole the next time. Meanwhile the
    // entries of `_onDisk` may count fewer than the row holds, never more.
    property var _inBackground: ({})
    // Of the user's work maps (unsavedWorklogs, keptWorklogs, pendingWorklogWrites): each
    // entry as last written, JSON text by id (see _entryTexts). What memory holds otherwise,
    // and what it no longer holds, is what the disk lacks.
    property var _onDisk: ({})
    // The saved worklogs as stored: the row holds the map `_savedOnDisk` but for the worklogs
    // of the ids in `_savedUnwritten`, so that a write of a few changes them alone in place;
    // null when the row may differ otherwise (not yet written, cleared, a write that failed),
    // and the map is written whole.
    property var _savedOnDisk: null
    property var _savedUnwritten: ({})
    // Keys whose last read failed, to the reason: memory holds what it held before, and they
    // are never written until read (see the head).
    property var _unread: ({})
    // Keys a clearing emptied whose removal is not on disk yet (key to true): held back,
    // written as removed until a new value is held, and never read back.
    property var _cleared: ({})
    // Why the last write was refused before the store was asked: a key it needed could not
    // be read ("" otherwise).
    property string _refusedFor: ""
    // When the first copy held back now was held back (0: none is).
    property double _firstCopyHeldAt: 0
    // Until when a synchronisation with more pages to come holds the copies back (0: none).
    property double _syncHeldUntil: 0

    // Marks `key` held back as `kind`, or (given an array of keys) no longer held back. The
    // object is replaced, never changed in place: Qt 6.4's script engine now and then crashed
    // adding a member to it after others had been deleted from it.
    function _setHeld(key, kind) {
        var gone = Array.isArray(key) ? key : []
        var held = {}
        for (var k in _heldBack) {
            if (gone.indexOf(k) < 0)
                held[k] = _heldBack[k]
        }
        if (!Array.isArray(key))
            held[key] = kind
        _heldBack = held
    }

    function _hold(key, work) {
        if (_cleared[key])
            _cleared = JiraData.withoutKey(_cleared, key)
        if (work) {
            _setHeld(key, "work")
            workWriteTimer.start()
            return
        }
        if (_heldBack[key] !== "work")
            _setHeld(key, "copy")
        if (_firstCopyHeldAt === 0)
            _firstCopyHeldAt = Date.now()
        _scheduleLazyWrite()
    }

    // The lazy write comes once the copies stayed unchanged for lazyWriteDelay, but not past
    // lazyWriteLimit after the first, and not before the end of a synchronisation's pages.
    function _scheduleLazyWrite() {
        var now = Date.now()
        var at = Math.min(now + lazyWriteDelay, _firstCopyHeldAt + lazyWriteLimit)
        at = Math.max(at, _syncHeldUntil)
        lazyWriteTimer.interval = Math.max(0, at - now)
        lazyWriteTimer.restart()
    }

    // Writes `values` (key to stored value) and the maps held back (all, or those for the next
    // request) in one transaction; whether it is on disk.
    function _commit(values, all, background) {
        // With no work to write, a flush of the work is done: it does not wait for the copies
        // written in the background, which no request waits for.
        if (!all && Object.keys(values).length === 0 && !Object.keys(_heldBack).some(
                    function (key) { return _heldBack[key] === "work" }))
            return true
        var wanted = function (key) { return all || _heldBack[key] === "work" }
        // A write still in the background decides what the rows it writes hold: one that
        // failed leaves its maps held back again before a write of any of them is made. A
        // write of other keys (the user's work while the copies are written) does not wait.
        if (all || _writtenInBackground(Object.keys(values).concat(
                    Object.keys(_heldBack).filter(wanted))))
            waitForBackgroundWrites()
        // A key not read is never written whole: it is read first, and values made without
        // what it held are not written at all (their caller tries again).
        var unread = Object.keys(_unread).filter(function (key) {
            return values.hasOwnProperty(key) || (_heldBack[key] !== undefined && wanted(key))
        })
        if (unread.length > 0) {
            var reason = _unread[unread[0]]
            if (!_reread() || unread.some(function (key) { return values.hasOwnProperty(key) })) {
                _refusedFor = reason
                return false
            }
        }
        for (var key in _heldBack) {
            if (!values.hasOwnProperty(key) && wanted(key))
                values[key] = _cleared[key] ? undefined : _storedValue(key, store[key])
        }
        var keys = Object.keys(values)
        if (keys.length === 0)
            return true
        var savedValue = values.savedWorklogs
        var members = _savedMembers(values)
        background = background && keys.every(function (key) {
            return _heldBack[key] === "copy"
        })
        _refusedFor = ""
        var ticket = background ? setValuesInBackground(values, members) : undefined
        if (background ? ticket === undefined : setValues(values, members) !== 1) {
            if (members !== undefined)
                _savedOnDisk = null
            return false
        }
        if (background)
            _inBackground = JiraData.withKey(_inBackground, ticket, keys)
        if (keys.indexOf("savedWorklogs") >= 0) {
            _savedOnDisk = savedValue === savedWorklogs ? savedWorklogs : null
            _savedUnwritten = {}
        }
        _setHeld(keys)
        var cleared = _cleared
        var onDisk = _onDisk
        for (var i = 0; i < keys.length; ++i) {
            cleared = JiraData.withoutKey(cleared, keys[i])
            if (keys[i] === "pendingWorklogWrites" || keys[i] === "unsavedWorklogs"
                    || keys[i] === "keptWorklogs")
                onDisk = JiraData.withKey(onDisk, keys[i],
                                          _entryTexts(keys[i], values[keys[i]] || {}))
        }
        _cleared = cleared
        _onDisk = onDisk
        if (!Object.keys(_heldBack).some(function (key) { return _heldBack[key] === "copy" })) {
            _firstCopyHeldAt = 0
            lazyWriteTimer.stop()
        }
        return true
    }

    // Where `values` writes the saved worklogs whole while the row differs from them only in a
    // few worklogs: those go in place (returned as setValues' members) instead.
    function _savedMembers(values) {
        if (values.savedWorklogs !== savedWorklogs || _savedOnDisk !== savedWorklogs)
            return undefined
        var ids = Object.keys(_savedUnwritten)
        if (ids.length > _savedChangesInPlace || !ids.every(function (id) {
            return /^[0-9]+$/.test(id)
        }))
            return undefined
        var change = { set: {}, remove: [] }
        for (var i = 0; i < ids.length; ++i) {
            if (savedWorklogs.hasOwnProperty(ids[i]))
                change.set[ids[i]] = savedWorklogs[ids[i]]
            else
                change.remove.push(ids[i])
        }
        delete values.savedWorklogs
        return ids.length > 0 ? { savedWorklogs: change } : {}
    }


    // Whether a write in the background under way writes any of `keys`.
    function _writtenInBackground(keys) {
        for (var ticket in _inBackground) {
            if (_inBackground[ticket].some(function (key) { return keys.indexOf(key) >= 0 }))
                return true
        }
        return false
    }

    onBackgroundWriteEnded: (ticket, failure) => {
        var keys = store._inBackground[ticket]
        if (keys === undefined)
            return
        store._inBackground = JiraData.withoutKey(store._inBackground, ticket)
        if (failure === "")
            return
        // Held back again as a failed write leaves them: the next write that concerns them
        // takes them along, as it would have after a failure in the foreground.
        if (keys.indexOf("savedWorklogs") >= 0)
            store._savedOnDisk = null
        for (var i = 0; i < keys.length; ++i) {
            if (store._heldBack[keys[i]] === undefined)
                store._setHeld(keys[i], "copy")
        }
        // Tried again within lazyWriteLimit, not at every lazyWriteDelay: another program may
        // hold the store a while, and each try waits for it.
        if (store._firstCopyHeldAt === 0)
            store._firstCopyHeldAt = Date.now()
        if (!lazyWriteTimer.running) {
            lazyWriteTimer.interval = Math.max(0, store._firstCopyHeldAt + store.lazyWriteLimit
                                                  - Date.now())
            lazyWriteTimer.start()
        }
    }

    // Fires at the end of this turn of the event loop.
    Timer {
        id: workWriteTimer
        interval: 0
        onTriggered: store.flushWork()
    }

    Timer {
        id: lazyWriteTimer
        onTriggered: {
            // A synchronisation went on with another page meanwhile.
            if (Date.now() < store._syncHeldUntil)
                store._scheduleLazyWrite()
            else
                store._commit({}, true, true)
        }
    }

    // The application ends: the user's work is written, the copies of Jira's data are left
    // as a crash leaves them (see the head).
    Component.onDestruction: flushWork()

    // Drops the issues, worklogs, running timers and both synchronisation points. Worklogs on
    // their way to Jira stay: they are the user's work, not a copy of Jira's. Memory is
    // cleared at once; the removal is written with the unsent worklogs, and held back until it
    // is on disk (see the head).
    function clearCache() {
        ++cacheGeneration
        var unsent = {}
        for (var tempId in unsavedWorklogs) {
            if (unsavedWorklogs[tempId] && unsavedWorklogs[tempId].outbox)
                unsent[tempId] = unsavedWorklogs[tempId]
        }
        _syncHeldUntil = 0
        issues = {}
        savedWorklogs = {}
        _savedOnDisk = null
        _savedUnwritten = {}
        unsavedWorklogs = unsent
        lastWorklogUpdatedLoadDate = _storedDate(undefined)
        lastWorklogDeletedLoadDate = _storedDate(undefined)
        // One write: after a crash no synchronisation point stands on disk past saved worklogs
        // that are gone.
        var keys = ["issues", "savedWorklogs", "lastWorklogUpdatedLoadDate",
                    "lastWorklogDeletedLoadDate"]
        var cleared = _cleared
        for (var i = 0; i < keys.length; ++i) {
            if (_heldBack[keys[i]] !== "work")
                _setHeld(keys[i], "copy")
            _unread = JiraData.withoutKey(_unread, keys[i])
            cleared = JiraData.withKey(cleared, keys[i], true)
        }
        _cleared = cleared
        _hold("unsavedWorklogs", true)
        if (_firstCopyHeldAt === 0)
            _firstCopyHeldAt = Date.now()
        if (!_commit({}, true))
            _scheduleLazyWrite()
    }

    // A stored synchronisation point as a date; none (or one that is no date) is
    // `defaultHistoryDays` before now.
    function _storedDate(stored) {
        var date = stored ? new Date(stored) : new Date(NaN)
        if (isNaN(date.getTime()))
            return new Date(Date.now() - defaultHistoryDays * 24 * 3600 * 1000)
        return date
    }

    // The worklogs of a stored map, each under its own id, without the entries that cannot be
    // one (a value damaged into other JSON): one such entry would stop every synchronisation.
    // The saved worklogs are Jira's, under Jira's ids.
    function _readWorklogs(key, stored) {
        var map = JiraData.isObject(stored) ? stored : {}
        var readable = {}
        var dropped = 0
        for (var id in map) {
            var worklog = map[id]
            if (!JiraData.isStoredWorklog(worklog)
                    || (key === "savedWorklogs" && !JiraData.isJiraId(id))) {
                ++dropped
                continue
            }
            if (String(worklog.id) !== id)
                worklog.id = id
            readable[id] = worklog
        }
        _tellLeftAside(key, dropped)
        return readable
    }

    // The stored changes and deletions that can be sent (JiraData.isStoredWrite): one damaged
    // could reach another resource than its worklog, or never be sent nor set aside.
    function _readWrites(stored) {
        var map = JiraData.isObject(stored) ? stored : {}
        var readable = {}
        var dropped = 0
        for (var key in map) {
            if (JiraData.isStoredWrite(key, map[key]))
                readable[key] = map[key]
            else
                ++dropped
        }
        _tellLeftAside("pendingWorklogWrites", dropped)
        return readable
    }

    function _tellLeftAside(key, dropped) {
        if (dropped > 0)
            console.warn("Left aside", dropped, "entries of", key, "that are not worklogs")
    }

}
