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
// concerns in one transaction, a failed one leaves them held back for the next, and whatever
// is held back is written when the store is destroyed.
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

    function readStore() {
        flush()
        lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
        // The favourites before the issues: the favourites model then filters the cached
        // issues once, not once for each.
        var favorites = getValue("favorites")
        favoriteIssues = Array.isArray(favorites) ? favorites : []
        issues = _readMap("issues")
        var storedSaved = getValue("savedWorklogs")
        savedWorklogs = _readWorklogs("savedWorklogs", storedSaved)
        _savedOnDisk = JiraData.isObject(storedSaved)
                && Object.keys(storedSaved).length === Object.keys(savedWorklogs).length
                ? savedWorklogs : null
        _savedUnwritten = {}
        unsavedWorklogs = _readWorklogs("unsavedWorklogs", getValue("unsavedWorklogs"))
        var kept = _readMap("keptWorklogs")
        keptWorklogs = {}
        for (var owner in kept) {
            var worklogs = _readWorklogs("keptWorklogs", kept[owner])
            if (Object.keys(worklogs).length > 0)
                keptWorklogs[owner] = worklogs
        }
        pendingWorklogWrites = _readWrites(getValue("pendingWorklogWrites"))
        _settledMarks = _readSettledMarks(getValue("settledMarks"))
        _pendingOnDisk = _writeTexts(pendingWorklogWrites)
        _unsavedOnDisk = _writeTexts(unsavedWorklogs)
    }

    // These hold the map back (see above); they return false when the store's last write
    // failed.
    function storeSavedWorklogs() {
        _hold("savedWorklogs", false)
        return writeFailure === ""
    }

    function storeIssues() {
        _hold("issues", false)
        return writeFailure === ""
    }

    function storeUnsavedWorklogs() {
        _hold("unsavedWorklogs", true)
        return writeFailure === ""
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
        return writeFailure === ""
    }

    function storePendingWorklogWrites(writes) {
        pendingWorklogWrites = writes
        var texts = _writeTexts(writes)
        var gains = Object.keys(texts).some(function (key) {
            return texts[key] !== _pendingOnDisk[key]
        })
        _hold("pendingWorklogWrites", gains)
        return writeFailure === ""
    }

    // A synchronisation point (`lastWorklogUpdatedLoadDate` or `lastWorklogDeletedLoadDate`,
    // already set), held back with the saved worklogs it passes; `morePages`: the
    // synchronisation goes on, and what it stores waits for its end. False when the store's
    // last write failed.
    function storeSyncPoint(key, morePages) {
        _syncHeldUntil = morePages ? Date.now() + lazyWriteLimit : 0
        _hold(key, false)
        return writeFailure === ""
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

    // The user's work that only memory holds, after one more try to write it: {worklogs (on
    // their way to Jira, or their last values), changes (changes and deletions)}.
    function unkeptWork() {
        quiet = true
        var written = flush()
        quiet = false
        if (written)
            return { worklogs: 0, changes: 0 }
        var worklogs = 0
        var texts = _writeTexts(unsavedWorklogs)
        for (var tempId in unsavedWorklogs) {
            if (unsavedWorklogs[tempId] && unsavedWorklogs[tempId].outbox
                    && texts[tempId] !== _unsavedOnDisk[tempId])
                worklogs += 1
        }
        var changes = 0
        var pending = _writeTexts(pendingWorklogWrites)
        for (var key in pending) {
            if (pending[key] !== _pendingOnDisk[key])
                changes += 1
        }
        return { worklogs: worklogs, changes: changes }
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
    function _storedValue(key, value) {
        if (key === "savedWorklogs" || key === "issues" || value instanceof Date)
            return value
        return Object.keys(value).length > 0 ? value : undefined
    }

    // Ids of the saved worklogs put or removed since takeSavedChanges last took them from the
    // map `_savedChangedIn`.
    property var _savedChanged: ({})
    property var _savedChangedIn: null
    // The saved worklogs as stored: the row holds the map `_savedOnDisk` but for the worklogs
    // of the ids in `_savedUnwritten`, so that a write of a few changes them alone in place;
    // null when the row may differ otherwise (not yet written, cleared, a write that failed),
    // and the map is written whole.
    property var _savedOnDisk: null
    property var _savedUnwritten: ({})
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

    // Values changed but not written: key to "work" (wanted on disk before the next request)
    // or "copy" (a copy of Jira's data).
    property var _heldBack: ({})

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
    // When the first copy held back now was held back (0: none is).
    property double _firstCopyHeldAt: 0
    // Until when a synchronisation with more pages to come holds the copies back (0: none).
    property double _syncHeldUntil: 0
    // The pending writes as last written, each as JSON text: a write not among them is new.
    property var _pendingOnDisk: ({})
    // The unsaved worklogs as last written, each as JSON text.
    property var _unsavedOnDisk: ({})

    function _hold(key, work) {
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
        // A write still in the background decides what the row holds: one that failed leaves
        // its maps held back again before this one is made.
        waitForBackgroundWrites()
        for (var key in _heldBack) {
            if (!values.hasOwnProperty(key) && (all || _heldBack[key] === "work"))
                values[key] = _storedValue(key, store[key])
        }
        var keys = Object.keys(values)
        if (keys.length === 0)
            return true
        var savedValue = values.savedWorklogs
        var members = _savedMembers(values)
        background = background && keys.every(function (key) {
            return _heldBack[key] === "copy"
        })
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
        for (var i = 0; i < keys.length; ++i) {
            if (keys[i] === "pendingWorklogWrites")
                _pendingOnDisk = _writeTexts(values[keys[i]] || {})
            else if (keys[i] === "unsavedWorklogs")
                _unsavedOnDisk = _writeTexts(values[keys[i]] || {})
        }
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

    function _writeTexts(writes) {
        var texts = {}
        for (var key in writes)
            texts[key] = JSON.stringify(writes[key])
        return texts
    }

    // The copies written in the background (see Storage.setValuesInBackground) are counted as
    // on disk from the moment they are asked for; `_inBackground` holds, for each write not
    // ended yet, its ticket to the keys it writes. Every write waits for them first, so that
    // none is made on a row they may not have changed; one that failed holds its keys back
    // again and writes the saved worklogs whole the next time. Meanwhile the pending writes
    // and unsent worklogs as last written may count fewer than the row holds, never more.
    property var _inBackground: ({})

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
        if (store._firstCopyHeldAt === 0)
            store._firstCopyHeldAt = Date.now()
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

    Component.onDestruction: flush()

    // Drops the issues, worklogs, running timers and both synchronisation points. Worklogs on
    // their way to Jira stay: they are the user's work, not a copy of Jira's.
    function clearCache() {
        ++cacheGeneration
        var unsent = {}
        for (var tempId in unsavedWorklogs) {
            if (unsavedWorklogs[tempId] && unsavedWorklogs[tempId].outbox)
                unsent[tempId] = unsavedWorklogs[tempId]
        }
        // One write: after a crash no synchronisation point stands on disk past saved worklogs
        // that are gone.
        _setHeld(["savedWorklogs"])
        _syncHeldUntil = 0
        _commit({ issues: undefined, savedWorklogs: undefined,
                  unsavedWorklogs: _storedValue("unsavedWorklogs", unsent),
                  lastWorklogUpdatedLoadDate: undefined, lastWorklogDeletedLoadDate: undefined },
                false)
        issues = _readMap("issues")
        savedWorklogs = _readMap("savedWorklogs")
        unsavedWorklogs = unsent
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

    function _readMap(key) {
        var stored = getValue(key)
        return JiraData.isObject(stored) ? stored : {}
    }
}
