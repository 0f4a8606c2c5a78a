import QtQuick
import "JiraDates.js" as JiraDates
import "JiraData.js" as JiraData

// Running timers and the worklogs on their way to Jira (the outbox). Stopping a timer or
// entering a worklog keeps it with the entry until Jira has the worklog, across restarts and
// sign-outs, so that an unreachable Jira loses nothing. Internal to the data model.
//
// The stored record. An entry of "unsavedWorklogs" (of "keptWorklogs" while its account is
// not signed in) is a running entry; one on its way also holds:
//   owner    the site and account it was made for (JiraData.ownerKey), or while that account
//            was not known the sign-in it was made in (the provisional owner, whose life
//            JiraSession writes down); absent only in entries of versions before owners
//   outbox   kind ("save": a stopped timer, "create": an entered worklog), issueId, and the
//            values to end with: started, timeSpentSeconds, comment; mark (the creation's own
//            worklog property, JiraData.attemptProperties; "" where none could be proved);
//            attempts (POSTs sent); sent (each distinct set of values sent once); editedAt;
//            forbidden (how many of its requests Jira Cloud answered 403, each signing the
//            user out: after the first it is sent again at the next sign-in, the second
//            refuses it; JiraSession.forbiddenSignsOut counts them); and while settling:
//            discard, discardQuietly. In memory only (the store leaves them out, so that they
//            never make a record on disk differ from the one held): told, noticeGiven,
//            notKeptTold (which messages were given)
// A record that is not sound (JiraData.isStoredWorklog) is set aside where the store is read.
//
// The states of a write:
//   kept      attempts 0: nothing sent; a discard drops it at once
//   under way a POST runs (_writesInFlight); a further save only changes the values to end with
//   unknown   attempts > 0, no answer (time-out, dropped connection, 5xx, 429, a 401 or 403
//             refusing the sign-in, not the write: JiraSession.request): before it is sent
//             again its issue's worklogs are looked at for its mark
//   settled   Jira has a worklog holding the mark: the entry goes, the worklog is kept; of
//             several holding the mark on the creation's issue the oldest stays and the others
//             are deleted (_removeCopies), wherever they are seen (the look, the copy check
//             after a resend, a synchronisation for the same account: LocalStore.settledMarks
//             keeps each settled mark with its owner, issue and worklog for a while)
//   refused   Jira answered and did not do it (any other 4xx, a 403 of the issue's
//             permissions or of a proxy, a second cloud 403): a stop runs on as a timer, a
//             creation fails; told once
//
// The one rule for owners: an entry or a change is sent only while its owner is signed in
// (JiraSession.isCurrentOwner); at any other time it waits, kept for that owner. An entry of a
// sign-in whose account was never learned (JiraSession.isUnknowableOwner) can go to no
// account: it is shown as waiting to the later sign-ins of its site, never sent, and a discard
// drops it at once.
QtObject {
    id: unsaved

    required property JiraSession session
    required property LocalStore store
    required property IssueCache issueCache
    required property WorklogRows worklogRows
    required property WorklogChanges worklogChanges

    signal worklogSaved(string tempId, var worklog)
    signal saveWorklogFailed(var response, var err)
    signal worklogCreated(string tempId, var response)
    signal createWorklogFailed(string tempId, var response, var err)
    signal worklogDeleted(string worklogId, var response)
    // A stopped timer or new worklog that Jira has not confirmed.
    signal worklogPending(string tempId, var response, var err)
    // A creation or a look for copies waits to be tried again.
    signal retryWanted()
    // Something about a worklog the user should check in Jira (a possible second copy that
    // cannot be told apart, a look that cannot be made).
    signal worklogNotice(string tempId, string message)
    // A stopped or entered worklog waits in memory only, not sent, since the store cannot
    // hold it (told once per worklog, with the store's own failure).
    signal worklogNotKept(string tempId, string message)

    // Puts a running entry (or, not tracking, a worklog being created) for the issue in front
    // of the rows; false when the issue is not known or the entry could not be stored.
    function startWorklog(tempId, issueId, tracking, issueObject) {
        var issue = issueObject ? issueObject : store.issues[issueId]
        if (!issue)
            return false
        var now = new Date()
        var worktime = JiraDates.timeText(now)
        var fields = issue.fields ? issue.fields : {}
        var entry = {
            id: tempId,
            title: fields.summary,
            description: "<b>" + issue.key + "</b> at " + worktime,
            imageSrc: fields.issuetype ? fields.issuetype.iconUrl : "",
            started: JiraDates.toJira(now),
            worktime: worktime,
            timeSpent: "",
            timeSpentSeconds: 0,
            tracking: tracking,
            issueId: String(issue.id)
        }
        store.unsavedWorklogs[tempId] = entry
        // A timer that is not on disk would be lost with the next start: it does not run.
        store.storeUnsavedWorklogs()
        if (!store.flushWork()) {
            delete store.unsavedWorklogs[tempId]
            return false
        }
        worklogRows.prepend(entry)
        // A refresh already under way would not hold the new entry.
        worklogRows.requestRefresh()
        return true
    }

    function removeRunningWorklog(tempId) {
        var entry = store.unsavedWorklogs[tempId]
        // A stopped timer on its way to Jira is dropped like a pending row.
        if (entry && entry.outbox) {
            discard(tempId, true)
            return
        }
        delete store.unsavedWorklogs[tempId]
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
    }

    function isUnsaved(worklogId) {
        return !!store.unsavedWorklogs[worklogId]
    }

    // The worklog in Jira that the pending row `tempId` became in this run, for the account
    // signed in: {worklogId, issueId}, or undefined.
    // Only a temporary id is one creation's own: any other text (the empty one included) may
    // be given again for a new worklog, which must not become a change of the earlier one.
    function settledWorklog(tempId) {
        if (!JiraData.isTemporaryId(tempId))
            return undefined
        var settled = _settledRows[tempId]
        return settled && session.isCurrentOwner(settled.owner) ? settled : undefined
    }

    // The user changes a worklog Jira has. A copy being removed (a page may still show it)
    // passes the change to the worklog of its creation that stays.
    function updateCreated(worklogId, issueId, started, timeSpentSeconds, comment) {
        var stays = _copiesRemoved[String(worklogId)]
        if (stays && session.isCurrentOwner(stays.owner)) {
            console.debug("Changing the worklog a removed copy stands for:", stays.worklogId)
            worklogId = stays.worklogId
            issueId = stays.issueId
        }
        worklogChanges.updateWorklog(worklogId, issueId, started, timeSpentSeconds, comment)
    }

    // The user deletes a worklog Jira has. The last one of a creation of this account is gone
    // with every copy of it: a copy Jira saves late is deleted too when it is seen. (Of two
    // shown, the user deleting one keeps the other.)
    function deleteCreated(issueId, worklogId) {
        var saved = store.savedWorklogs[String(worklogId)]
        // Clear Cache drops the copy kept until the synchronisation brings it again, while the
        // rows may still show it: a settled creation's mark is known by its worklog too.
        var mark = saved ? JiraData.attemptMarkOf(saved) : _settledMarkOf(worklogId)
        var settled = store.settledMark(mark)
        var others = _holdingMark(_savedWorklogList(), mark).filter(function (worklog) {
            return String(worklog.id) !== String(worklogId)
        })
        if (settled && session.isCurrentOwner(settled.owner) && !settled.deleted
                && others.length === 0)
            store.noteSettledMark(mark, { deleting: true, worklogId: String(worklogId) })
        worklogChanges.deleteWorklog(issueId, worklogId)
    }

    // Jira answered the deletion of `worklogId` made for `owner` (also one an earlier run
    // left): a creation whose last worklog it was is deleted once Jira confirmed it (or said
    // it is gone), and stays when Jira refused; copies seen meanwhile go or give way then.
    function deletionSettled(worklogId, owner, deleted) {
        // Jira refused to delete a copy (a permission of the issue's project): the worklog
        // is there twice, in Jira and in the rows, and the copy is a worklog of its own again
        // (a change of it stays with it). Told once per refusal.
        var removed = _copiesRemoved[String(worklogId)]
        if (!deleted && removed && removed.owner === owner) {
            _copiesRemoved = JiraData.withoutKey(_copiesRemoved, worklogId)
            worklogNotice("", qsTr("Jira did not let Zolu delete worklog %1, a copy of worklog "
                                   + "%2 that an earlier attempt to send it made. Jira now "
                                   + "holds this worklog twice: please delete the copy in "
                                   + "Jira.").arg(String(worklogId)).arg(removed.worklogId))
        }
        var marks = store.settledMarks
        for (var mark in marks) {
            var settled = marks[mark]
            if (!settled.deleting || settled.owner !== owner
                    || settled.worklogId !== String(worklogId))
                continue
            store.noteSettledMark(mark, deleted ? { deleting: undefined, deleted: true }
                                                : { deleting: undefined })
            if (session.isCurrentOwner(owner))
                _removeLateCopies(_holdingMark(_savedWorklogList(), mark), {})
        }
    }

    // Drops a worklog not yet in Jira. One whose earlier attempt may have reached Jira is
    // looked for first (after the request under way, if any): found, it is deleted, since it
    // is provably the one this entry made.
    function discard(tempId, quietly) {
        var entry = store.unsavedWorklogs[tempId]
        if (!entry)
            return
        if (session.isUnknowableOwner(entry.owner)) {
            _dropEntry(tempId, !quietly)
            return
        }
        var box = entry.outbox
        if (box && (box.attempts > 0 || _writesInFlight["post:" + tempId])) {
            box.discard = true
            box.discardQuietly = !!quietly
            store.storeUnsavedWorklogs()
            if (!_writesInFlight["post:" + tempId])
                _sendWorklogPost(tempId)
            return
        }
        _dropEntry(tempId, !quietly)
    }

    function _dropEntry(tempId, tell) {
        delete store.unsavedWorklogs[tempId]
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
        if (tell)
            worklogDeleted(tempId, undefined)
    }

    // Stopping a timer: the stop (time and comment) goes to Jira as a new worklog.
    function saveWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
        console.debug("Add worklog:", issueId, started, timeSpentSeconds, comment)
        var entry = store.unsavedWorklogs[tempId]
        if (!entry || !entry.tracking) {
            console.debug("Timer already stopped, ignoring:", tempId)
            return
        }
        _queueWorklogPost(tempId, entry, "save", String(issueId), started, timeSpentSeconds,
                          comment)
    }

    function createWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
        var entry = store.unsavedWorklogs[tempId]
        var settled = settledWorklog(tempId)
        if (!entry && settled) {
            // The pending row was settled while the user edited it: the edit is of the worklog
            // it became, not a new one.
            console.debug("Pending row already in Jira, changing its worklog:", settled.worklogId)
            worklogChanges.updateWorklog(settled.worklogId, settled.issueId, started,
                                         timeSpentSeconds, comment)
            return
        }
        if (entry && entry.outbox) {
            // Saving a pending row again edits that pending worklog: the values given last
            // are the ones Jira ends up with, whether or not an earlier attempt arrived.
            _queueWorklogPost(tempId, entry, entry.outbox.kind, String(issueId), started,
                              timeSpentSeconds, comment)
            return
        }
        if (issueCache.hasIssue(issueId)) {
            if (!startWorklog(tempId, issueId, false)) {
                _notStored(tempId)
                return
            }
            _queueWorklogPost(tempId, store.unsavedWorklogs[tempId], "create",
                              String(issueId), started, timeSpentSeconds, comment)
            return
        }
        // An issue the cache does not know yet is fetched first; one Jira does not know is
        // reported, so that no worklog the user entered vanishes without a word. The worklog
        // is kept at once, for the site and account it was made on: should the answer not
        // come (a sign-out, a site switch), it is sent when that account is back, and Jira
        // refuses it then if the issue does not exist.
        console.debug("Issue not cached, loading it first:", issueId)
        if (!startWorklog(tempId, issueId, false, { id: String(issueId), key: "", fields: {} })) {
            _notStored(tempId)
            return
        }
        var pending = store.unsavedWorklogs[tempId]
        _issueChecks = JiraData.withKey(_issueChecks, tempId, true)
        _queueWorklogPost(tempId, pending, "create", String(issueId), started, timeSpentSeconds,
                          comment)
        var generation = _bookkeepingGeneration
        issueCache.loadIssues([String(issueId)], [], function (success, found, err) {
            if (generation !== _bookkeepingGeneration)
                return
            _issueChecks = JiraData.withoutKey(_issueChecks, tempId)
            var entry = store.unsavedWorklogs[tempId]
            if (entry !== pending || !entry.outbox)
                return
            var known = success && found.some(function (candidate) {
                return candidate && String(candidate.id) === String(issueId)
            })
            if (success && !known && entry.outbox.attempts === 0) {
                _dropEntry(tempId, false)
                createWorklogFailed(tempId, undefined,
                                    new Error(qsTr("The issue %1 was not found.").arg(issueId)))
                return
            }
            if (!success)
                console.debug("Issue not loaded, sending the worklog anyway:", issueId, err)
            _sendWorklogPost(tempId)
        })
    }

    // A worklog a synchronisation brought that holds the mark of an unconfirmed creation
    // settles that creation (Jira answers the marks only where it was asked for properties).
    // The mark alone says whose it is: the profile may not be known. A worklog holding the
    // mark of one kept already is a copy a late save made, and goes.
    function settleWith(worklogs) {
        var entries = store.unsavedWorklogs
        var waiting = {}
        for (var tempId in entries) {
            var box = entries[tempId] ? entries[tempId].outbox : undefined
            if (!box || !box.mark || (entries[tempId].owner
                                      && !session.isCurrentOwner(entries[tempId].owner)))
                continue
            waiting[box.mark] = true
            if (box.attempts === 0 || _writesInFlight["post:" + tempId])
                continue
            var marked = _holdingMark(worklogs, box.mark)
            if (marked.length > 0)
                _attemptArrived(tempId, _oldestFirst(marked)[0], marked, true)
        }
        _removeLateCopies(worklogs, waiting)
    }

    function hasPendingWrites() {
        if (_copyChecks.length > 0 || _copyChecksUnderWay.length > 0
                || Object.keys(_writesInFlight).length > 0)
            return true
        var entries = store.unsavedWorklogs
        for (var tempId in entries) {
            if (_isSendable(entries[tempId]))
                return true
        }
        return false
    }

    // How many stopped or entered worklogs of the account signed in Jira does not have yet.
    function unsentCount() {
        var count = 0
        var entries = store.unsavedWorklogs
        for (var tempId in entries) {
            if (_isSendable(entries[tempId]) && !entries[tempId].outbox.discard)
                count += 1
        }
        return count
    }

    // How many of them were made before the account signed in was known: they reach Jira only
    // once it is.
    function unsentOfUnknownAccount() {
        var count = 0
        var entries = store.unsavedWorklogs
        for (var tempId in entries) {
            var entry = entries[tempId]
            if (_isSendable(entry) && !entry.outbox.discard && entry.owner
                    && JiraData.ownerAccount(entry.owner).charAt(0) === "?")
                count += 1
        }
        return count
    }

    // An entry on its way that goes to Jira when it can (one of an unknowable owner never).
    function _isSendable(entry) {
        return !!entry && !!entry.outbox && !session.isUnknowableOwner(entry.owner)
    }

    // The account signed in is known: entries kept for it come back, entries stored before
    // pending writes had owners become its own, and entries of another account are put aside.
    function takeUpAccount() {
        var owner = session.ownerKey
        if (owner === "" || JiraData.ownerAccount(owner) === "")
            return
        var entries = store.unsavedWorklogs
        var changed = false
        for (var tempId in entries) {
            var entry = entries[tempId]
            if (!entry || !entry.outbox)
                continue
            if (!entry.owner || session.isCurrentOwner(entry.owner)) {
                if (entry.owner !== owner) {
                    entry.owner = owner
                    changed = true
                }
                // A worklog stored before creations carried marks: a look can only find
                // worklogs alike to it, never prove one its own.
                if (entry.outbox.mark === undefined) {
                    entry.outbox.mark = entry.outbox.attempts > 0 ? "" : _newMark(tempId)
                    changed = true
                }
            }
        }
        if (changed)
            store.storeUnsavedWorklogs()
        store.keepUnsent(owner, function (entry) {
            return entry.owner === owner || session.isUnknowableOwner(entry.owner)
        })
        // Those of a sign-in whose account was never learned are shown, as waiting.
        store.takeKept(function (candidate) {
            return session.isCurrentOwner(candidate) || session.isUnknowableOwner(candidate)
        })
        var taken = store.unsavedWorklogs
        var timersOfNoAccount = []
        for (var takenId in taken) {
            var takenEntry = taken[takenId]
            if (takenEntry && takenEntry.outbox && takenEntry.owner !== owner
                    && session.isCurrentOwner(takenEntry.owner))
                takenEntry.owner = owner
            else if (takenEntry && !takenEntry.outbox
                     && session.isUnknowableOwner(takenEntry.owner))
                timersOfNoAccount.push(takenId)
        }
        // A timer kept at a forced sign-out whose account was never learned can run for no
        // account: it goes, told.
        if (timersOfNoAccount.length > 0) {
            var names = _timerNames(timersOfNoAccount)
            for (var i = 0; i < timersOfNoAccount.length; ++i)
                delete store.unsavedWorklogs[timersOfNoAccount[i]]
            store.storeUnsavedWorklogs()
            worklogNotice("", qsTr("%n timer(s) running when Jira ended an earlier sign-in to "
                                   + "this site could not be kept: Zolu never learned the "
                                   + "account of that sign-in, so they cannot run on for this "
                                   + "one: %1. The time they counted is not logged.", "",
                                   timersOfNoAccount.length).arg(names))
        }
        worklogRows.requestRefresh()
    }

    // Puts the unsent worklogs aside for their account (before a sign-out or a site switch).
    // At a sign-out the user did not ask for (`forced`: Jira ended the sign-in) the running
    // timers go along, to run on when the account signs in again; one that cannot be kept
    // (the store cannot write) is told before it goes with the cache.
    function putAsideAccount(forced) {
        var owner = session.writeOwner
        var entries = store.unsavedWorklogs
        var timers = []
        for (var tempId in entries) {
            var entry = entries[tempId]
            if (!entry)
                continue
            if (entry.outbox && !entry.owner)
                entry.owner = owner
            if (forced && !entry.outbox && entry.tracking) {
                if (!entry.owner)
                    entry.owner = owner
                timers.push(tempId)
            }
        }
        // The timers' message tells the store's failure as well.
        store.quiet = timers.length > 0
        var kept = store.keepUnsent(owner, undefined, !!forced)
        store.quiet = false
        if (kept || timers.length === 0)
            return
        worklogNotice("", qsTr("Jira ended the sign-in, and Zolu could not keep %n running "
                               + "timer(s) for the next sign-in (%1): %2. Note the time they "
                               + "counted so far; it is not logged.", "", timers.length)
                          .arg(store.failureText(store.writeFailure)).arg(_timerNames(timers)))
    }

    // The issues and start times of the running timers `tempIds`, for the user.
    function _timerNames(tempIds) {
        return tempIds.map(function (tempId) {
            var entry = store.unsavedWorklogs[tempId]
            return entry ? String(entry.description).replace(/<[^>]*>/g, "") : tempId
        }).join(", ")
    }

    // Looks again for copies where Jira could not tell, and sends the creations again, a few
    // at a time (JiraData.resendLimit). Only those of the account signed in go out.
    function retry() {
        var deferred = false
        var checks = _copyChecks
        var waiting = []
        var due = []
        for (var c = 0; c < checks.length; ++c) {
            if (!session.isCurrentOwner(checks[c].owner)) {
                waiting.push(checks[c])
            } else if (_requestsUnderWay() + due.length >= JiraData.resendLimit) {
                waiting.push(checks[c])
                deferred = true
            } else {
                due.push(checks[c])
            }
        }
        _copyChecks = waiting
        for (var d = 0; d < due.length; ++d)
            _checkForResentCopies(due[d].tempId, due[d].box, due[d].kept, due[d].owner)
        var entries = store.unsavedWorklogs
        for (var tempId in entries) {
            if (!entries[tempId] || !entries[tempId].outbox || _writesInFlight["post:" + tempId]
                    || !session.isCurrentOwner(entries[tempId].owner))
                continue
            if (_requestsUnderWay() >= JiraData.resendLimit) {
                deferred = true
                break
            }
            _sendWorklogPost(tempId)
        }
        if (deferred)
            retryWanted()
    }

    // The sign-in ended: answers to the requests under way will not come; what they would
    // have settled is looked for when the account is back. Copy checks under way wait for
    // their owner again.
    function endBookkeeping() {
        _bookkeepingGeneration += 1
        _issueChecks = {}
        _writesInFlight = {}
        _copyChecks = _copyChecks.concat(_copyChecksUnderWay)
        _copyChecksUnderWay = []
    }

    // Internals
    // The owner hand-over: what is an account's own is put aside when the user leaves it (a
    // sign-out of any kind, a site switch) and comes back when it is signed in again and
    // known (a sign-in, a site switch, a profile loaded); the bookkeeping of requests ends
    // with the sign-in they were sent under.
    property Connections _handOver: Connections {
        target: unsaved.session

        // Only with a profile: at a restart the owner is known before the store is read, and
        // the profile is loaded after.
        function onLeavingAccount(forced) { unsaved.putAsideAccount(forced) }
        function onSignedOut() { unsaved.endBookkeeping() }
        function onOwnerKeyChanged() {
            if (unsaved.session.profile)
                unsaved.takeUpAccount()
        }
        function onProfileChanged() {
            if (unsaved.session.profile)
                unsaved.takeUpAccount()
        }
    }

    property Connections _deletions: Connections {
        target: unsaved.worklogChanges

        function onDeletionSettled(worklogId, owner, deleted) {
            unsaved.deletionSettled(worklogId, owner, deleted)
        }
    }

    // Creations ("post:" and the temporary id) whose request runs; a further save of the same
    // entry meanwhile only changes the values it is to end with.
    property var _writesInFlight: ({})
    // A creation sent again may find that Jira did the earlier attempt after all, late (a
    // request the client gave up on at its own time-out). After a creation that was sent more
    // than once the issue's worklogs are looked at (again later when Jira cannot tell), and
    // copies holding this creation's mark besides the one kept are deleted.
    property var _copyChecks: []
    // The copy checks whose look runs.
    property var _copyChecksUnderWay: []
    // New worklogs whose issue is being looked up: sent once Jira has answered.
    property var _issueChecks: ({})
    property int _bookkeepingGeneration: 0
    // Temporary id of each pending row settled in this run to its worklog ({worklogId,
    // issueId, owner}): a page still showing the pending row acts on that worklog. Only the
    // latest are kept (the ids in `_settledOrder`, oldest first): a page shows a pending row
    // that the list showed, and a whole list of newer rows settles long after any page left
    // it.
    property var _settledRows: ({})
    property var _settledOrder: []
    readonly property int _settledRowsKept: 100
    // Copies removed in this run: copy id to the worklog that stays ({worklogId, issueId,
    // owner}).
    property var _copiesRemoved: ({})
    // How far around the starts it sent a look reaches (a Jira may store another time).
    readonly property int _lookMarginMs: 10 * 60 * 1000

    // Creations ask for the new worklog's properties back: a Jira that keeps them shows so.
    function _postEndpoint(issueId) {
        return "/rest/api/2/issue/" + issueId + "/worklog?expand=properties"
    }

    function _requestsUnderWay() {
        return Object.keys(_writesInFlight).length + _copyChecksUnderWay.length
    }

    function _isOwnWorklog(worklog) {
        return JiraData.isOwnWorklog(worklog, session.profile)
    }

    function _newMark(tempId) {
        var random = typeof secureRandom !== "undefined" && secureRandom
                ? secureRandom.hex(16) : ""
        return random !== "" ? random
                             : Qt.md5(tempId + "#" + Date.now() + "#" + Math.random())
    }

    function _oldestFirst(worklogs) {
        return worklogs.slice().sort(function (a, b) { return Number(a.id) - Number(b.id) })
    }

    function _queueWorklogPost(tempId, entry, kind, issueId, started, timeSpentSeconds,
                               comment) {
        entry.tracking = false
        entry.comment = comment
        if (!entry.owner)
            entry.owner = session.writeOwner
        var box = entry.outbox
        if (!box) {
            box = { kind: kind, issueId: issueId, mark: _newMark(tempId), attempts: 0,
                    sent: [] }
            entry.outbox = box
        } else if (box.attempts === 0 && !_writesInFlight["post:" + tempId]) {
            box.issueId = issueId
        } else if (box.issueId !== issueId) {
            console.debug("The issue of a worklog already sent stays:", box.issueId)
        }
        box.started = started
        box.timeSpentSeconds = timeSpentSeconds
        box.comment = comment
        box.editedAt = Date.now()
        delete box.discard
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
        _sendWorklogPost(tempId)
    }

    // The send path of one entry, in steps: may it go now; look first where an earlier
    // attempt may have arrived; post; settle by the outcome.
    function _sendWorklogPost(tempId) {
        var entry = store.unsavedWorklogs[tempId]
        if (!_maySend(tempId, entry))
            return
        var box = entry.outbox
        if (box.discard && box.attempts === 0) {
            _dropEntry(tempId, !box.discardQuietly)
            return
        }
        if (!JiraData.isJiraId(box.issueId)) {
            _worklogPostRefused(tempId, undefined,
                                new Error(qsTr("The issue %1 was not found.").arg(box.issueId)))
            return
        }
        // A request to the endpoint that timed out may still run: it is waited for.
        if (session.isLingering(_postEndpoint(box.issueId))) {
            retryWanted()
            return
        }
        var attempt = { tempId: tempId, entry: entry, owner: entry.owner }
        _beginAttempt(attempt)
        if (box.attempts === 0)
            _post(attempt)
        else
            _lookThenPost(attempt)
    }

    // An entry on its way, of the site and account signed in, with nothing of it under way.
    function _maySend(tempId, entry) {
        return !!entry && !!entry.outbox && !_writesInFlight["post:" + tempId]
                && !_issueChecks[tempId] && session.isCurrentOwner(entry.owner)
    }

    function _beginAttempt(attempt) {
        _writesInFlight = JiraData.withKey(_writesInFlight, "post:" + attempt.tempId, true)
    }

    function _endAttempt(attempt) {
        _writesInFlight = JiraData.withoutKey(_writesInFlight, "post:" + attempt.tempId)
    }

    // The entry an answer is for is still the one kept, and its account is signed in: an
    // answer that comes after the user left the account is settled on return.
    function _isStillWanted(attempt) {
        return store.unsavedWorklogs[attempt.tempId] === attempt.entry
                && session.isCurrentOwner(attempt.owner)
    }

    // An earlier attempt may have reached Jira although its answer did not reach us.
    function _lookThenPost(attempt) {
        var tempId = attempt.tempId
        var box = attempt.entry.outbox
        _findSentWorklog(box, function (found, worklogs, response, err, lasting, refusal) {
            if (!_isStillWanted(attempt)) {
                _endAttempt(attempt)
                return
            }
            if (found === "found") {
                _endAttempt(attempt)
                _attemptArrived(tempId, worklogs[0], worklogs, false)
            } else if (found === "failed") {
                _endAttempt(attempt)
                if (lasting)
                    _worklogPostRefused(tempId, response, err)
                else
                    _worklogPostUnknown(tempId, response, err, refusal)
            } else if (box.discard) {
                _endAttempt(attempt)
                _dropEntry(tempId, !box.discardQuietly)
            } else {
                if (found === "unprovable")
                    _tellOnce(tempId, box, _maybeTwiceText(worklogs))
                _post(attempt)
            }
        })
    }

    function _post(attempt) {
        var tempId = attempt.tempId
        var box = attempt.entry.outbox
        var values = { started: box.started, timeSpentSeconds: box.timeSpentSeconds,
                       comment: box.comment }
        box.attempts += 1
        // Each value once: a stop waiting all day is sent again every while.
        var sent = box.sent ? box.sent : []
        if (!sent.some(function (earlier) { return JiraData.sameWrite(earlier, values) }))
            box.sent = sent.concat([values])
        // A restarted application looks for what went out before it sends again.
        store.storeUnsavedWorklogs()
        session.request("POST", _postEndpoint(box.issueId),
                        JiraData.worklogBody(values.started, values.timeSpentSeconds,
                                             values.comment, box.mark),
                        function (statusCode, response, err, refusal) {
            _endAttempt(attempt)
            // It did not leave: no attempt of it may have reached Jira.
            if (refusal === "notKept" || refusal === "notSent")
                box.attempts -= 1
            if (!_isStillWanted(attempt))
                return
            if (refusal === "notKept") {
                _worklogNotKept(tempId, box)
                return
            }
            var outcome = JiraData.writeOutcome(statusCode, [201], response, true, refusal)
            // Without Jira's ids the answer proves nothing: the worklog is looked for by its
            // mark instead.
            if (outcome === "done" && !JiraData.isReadableWorklog(response))
                outcome = "unknown"
            if (outcome === "done")
                _attemptArrived(tempId, response, undefined, box.attempts > 1)
            else if (outcome === "refused")
                _worklogPostRefused(tempId, response, err)
            else
                _worklogPostUnknown(tempId, response, err, refusal)
        }, box)
    }

    // Looks among the issue's worklogs (which Jira lists at once, unlike worklog/updated) for
    // the ones this creation made, by its mark: callback("found", worklogs oldest first);
    // "absent" when there is none; "unprovable" with the worklogs that might be it where
    // Jira answers no properties (or the creation carries no mark) and some of the user's
    // worklogs are alike to what went out; "failed" with the answer, whether the failure
    // lasts (the issue gone or closed to the user) and the session's refusal (see
    // JiraSession.request) when Jira could not tell.
    function _findSentWorklog(box, callback) {
        var sent = box.sent && box.sent.length > 0 ? box.sent : [box]
        var starts = sent.map(function (values) {
            return JiraDates.parse(values.started).getTime()
        })
        session.request("GET", "/rest/api/2/issue/" + box.issueId + "/worklog",
                        { startedAfter: Math.min.apply(Math, starts) - _lookMarginMs,
                          startedBefore: Math.max.apply(Math, starts) + _lookMarginMs,
                          expand: "properties" },
                        function (statusCode, response, err, refusal) {
            if (statusCode !== 200 || !JiraData.isObject(response)
                    || !Array.isArray(response.worklogs)
                    || !response.worklogs.every(JiraData.isReadableWorklog)) {
                // The issue gone, or closed to the user (a 403 that is not the sign-in's).
                callback("failed", [], response,
                         statusCode === 200 ? session.answerError("unreadable worklogs") : err,
                         statusCode === 404 || (statusCode === 403 && !refusal), refusal)
                return
            }
            var own = response.worklogs.filter(_isOwnWorklog)
            var marked = _holdingMark(response.worklogs, box.mark)
            if (marked.length > 0) {
                callback("found", _oldestFirst(marked))
                return
            }
            var answersProperties = response.worklogs.some(JiraData.hasProperties)
            if (box.mark && answersProperties) {
                callback("absent", [])
                return
            }
            var alike = own.filter(function (worklog) {
                return !JiraData.attemptMarkOf(worklog) && sent.some(function (values) {
                    return JiraData.isAlikeWorklog(worklog, {
                        issueId: box.issueId, started: values.started,
                        timeSpentSeconds: values.timeSpentSeconds, comment: values.comment })
                })
            })
            callback(alike.length > 0 ? "unprovable" : "absent", alike)
        }, box)
    }

    // Jira has the worklog of a creation: `worklog` is kept; `marked` (when a look found them)
    // are all worklogs holding its mark, of which the others are copies a resent request
    // made. `checkCopies`: an earlier attempt may yet have made a copy.
    function _attemptArrived(tempId, worklog, marked, checkCopies) {
        var entry = store.unsavedWorklogs[tempId]
        if (!entry || !entry.outbox)
            return
        var box = entry.outbox
        var owner = entry.owner
        if (marked)
            worklog = _keepOneOf(box, worklog, marked)
        else if (checkCopies)
            _checkForResentCopies(tempId, box, worklog, owner)
        if (box.discard) {
            console.debug("Deleting the worklog of a discarded pending row:", worklog.id)
            worklogChanges.writeWorklog({ kind: "delete", worklogId: String(worklog.id),
                                          issueId: box.issueId, quiet: true, owner: owner })
            _dropEntry(tempId, !box.discardQuietly)
            return
        }
        // The pending row was edited after the attempt that arrived went out: Jira gets the
        // values the user gave last. A worklog that holds none of the values sent was changed
        // in Jira since (by the user, on the web): that change stands, and so does a change
        // the user made of the worklog's own row after editing the pending one (the worklog
        // read here may be older than that change).
        var sent = box.sent ? box.sent : []
        if (!JiraData.holdsValues(worklog, box)
                && worklogChanges.lastUserWrite(worklog.id) <= (box.editedAt ? box.editedAt : 0)
                && sent.some(function (values) { return JiraData.holdsValues(worklog, values) })) {
            console.debug("Correcting the worklog of an edited pending row:", worklog.id)
            worklogChanges.writeWorklog({ kind: "update", worklogId: String(worklog.id),
                                          issueId: box.issueId, started: box.started,
                                          timeSpentSeconds: box.timeSpentSeconds,
                                          comment: box.comment, quiet: true, owner: owner })
            worklog.started = box.started
            worklog.timeSpentSeconds = box.timeSpentSeconds
            worklog.comment = box.comment
        }
        _worklogPostDone(tempId, worklog)
    }

    function _checkForResentCopies(tempId, box, kept, owner) {
        var check = { tempId: tempId, box: box, kept: kept, owner: owner }
        // An earlier attempt still under way may yet make a copy: look once it has ended.
        if (session.isLingering(_postEndpoint(box.issueId))) {
            _copyChecks = _copyChecks.concat([check])
            retryWanted()
            return
        }
        _copyChecksUnderWay = _copyChecksUnderWay.concat([check])
        var generation = _bookkeepingGeneration
        _findSentWorklog(box, function (found, worklogs, response, err, lasting) {
            // A sign-out in between put the check back to wait for its owner.
            if (generation !== _bookkeepingGeneration)
                return
            _copyChecksUnderWay = _copyChecksUnderWay.filter(function (underWay) {
                return underWay !== check
            })
            if (!session.isCurrentOwner(owner)) {
                _copyChecks = _copyChecks.concat([check])
                return
            }
            var deletion = store.settledMark(box.mark ? box.mark : "")
            if (found === "found" && deletion && deletion.deleting) {
                // The user deleted the creation's worklog meanwhile: Jira's answer to that
                // deletion decides whether its copies all go, so the look is made again then.
                _copyChecks = _copyChecks.concat([check])
                retryWanted()
            } else if (found === "found" && deletion && deletion.deleted) {
                _removeCopies(_holdingMark(worklogs, box.mark), box.issueId, owner, true)
            } else if (found === "found") {
                var stays = _keepOneOf(box, kept, worklogs)
                if (String(stays.id) !== String(kept.id))
                    _staysInstead(tempId, box, stays, kept)
            } else if (found === "unprovable") {
                var others = worklogs.filter(function (worklog) {
                    return String(worklog.id) !== String(kept.id)
                })
                if (others.length > 0)
                    _tellOnce(tempId, box, _maybeTwiceText(others))
            } else if (found === "failed") {
                if (lasting) {
                    _tellOnce(tempId, box, qsTr("Jira did not let the application check "
                                                + "whether worklog %1 was saved more than "
                                                + "once. Please check the issue's worklogs in "
                                                + "Jira.").arg(kept.id))
                } else {
                    _copyChecks = _copyChecks.concat([check])
                    retryWanted()
                }
            }
        })
    }

    // The worklogs of a creation (`box`) that Jira holds: `kept`, the one it settles with, and
    // `worklogs`, those a look or a synchronisation found holding its mark, with those kept
    // already (one a synchronisation brought while the creation was on its way is not
    // brought again). Returns the one that stays (_removeCopies); the others go.
    function _keepOneOf(box, kept, worklogs) {
        if (!box.mark)
            return kept
        var marked = _holdingMark(worklogs.concat(_savedWorklogList()), box.mark)
        if (JiraData.attemptMarkOf(kept) === box.mark || marked.length > 0)
            marked = [kept].concat(marked)
        var stays = _removeCopies(marked, box.issueId, session.writeOwner, false)
        return stays ? stays : kept
    }

    // A look after the creation settled found an older worklog of it than the one it settled
    // with (`kept`): that one stays instead, with the values the user gave last (a change of
    // `kept` the user made after the creation's last edit included), and the settled
    // creation's row and mark name it.
    function _staysInstead(tempId, box, stays, kept) {
        var change = worklogChanges.lastUserChange(kept.id)
        var values = change && change.at > (box.editedAt ? box.editedAt : 0) ? change : box
        if (!JiraData.holdsValues(stays, values)) {
            worklogChanges.writeWorklog({ kind: "update", worklogId: String(stays.id),
                                          issueId: box.issueId, started: values.started,
                                          timeSpentSeconds: values.timeSpentSeconds,
                                          comment: values.comment, quiet: true })
            stays.started = values.started
            stays.timeSpentSeconds = values.timeSpentSeconds
            stays.comment = values.comment
        }
        store.keepWorklog(stays)
        if (_settledRows[tempId])
            _settledRows[tempId].worklogId = String(stays.id)
        store.noteSettledMark(box.mark, { worklogId: String(stays.id) })
        worklogRows.requestRefresh()
    }

    // The one rule for copies. `candidates` are worklogs of one creation on `issueId` (each
    // holds its mark or is the one its request answered); of those on another issue none is
    // touched: a worklog there was moved or copied by a tool that keeps its properties, and a
    // look (which lists the creation's issue) never sees it either. Of the others the oldest
    // stays, or none when `keepNone` (the user deleted the creation's worklog); each other
    // one is deleted at its own issue, as `owner`. Returns the worklog that stays (undefined
    // when none). Every place copies are seen keeps the same one, so that no two keep
    // different ones and delete the other.
    function _removeCopies(candidates, issueId, owner, keepNone) {
        var seen = {}
        var copies = []
        for (var i = 0; i < candidates.length; ++i) {
            var worklog = candidates[i]
            var id = String(worklog.id)
            if (seen[id] === true || String(worklog.issueId) !== String(issueId))
                continue
            seen[id] = true
            copies.push(worklog)
        }
        var stays = keepNone ? undefined : _oldestFirst(copies)[0]
        for (var c = 0; c < copies.length; ++c) {
            var copy = copies[c]
            if (copy === stays)
                continue
            console.debug("Deleting a copy of a creation's worklog:", copy.id)
            if (stays)
                _copiesRemoved[String(copy.id)] = { worklogId: String(stays.id),
                                                    issueId: String(stays.issueId),
                                                    owner: owner }
            worklogChanges.writeWorklog({ kind: "delete", worklogId: String(copy.id),
                                          issueId: String(copy.issueId), quiet: true,
                                          owner: owner })
        }
        return stays
    }

    // The worklogs a synchronisation brought that hold the mark of a creation settled for the
    // account signed in (`waiting`: marks of creations still on their way, which settle their
    // own), with the creation's worklog kept: of each mark the oldest stays. Only what the
    // synchronisation brought is walked, and the marks are looked up by key: a quiet one
    // costs nothing however many creations settled lately. Worklog ids and marks are per
    // site: another site's creation is never acted on here.
    function _removeLateCopies(worklogs, waiting) {
        var byMark = {}
        for (var i = 0; i < worklogs.length; ++i) {
            var mark = JiraData.attemptMarkOf(worklogs[i])
            var settled = store.settledMark(mark)
            // A deletion under way decides, once Jira answered it, whether the creation's
            // copies all go or the oldest stays (deletionSettled).
            if (!settled || waiting[mark] === true || settled.deleting
                    || !session.isCurrentOwner(settled.owner))
                continue
            if (!byMark.hasOwnProperty(mark))
                byMark[mark] = []
            byMark[mark].push(worklogs[i])
        }
        for (var m in byMark) {
            var record = store.settledMark(m)
            var group = byMark[m]
            var own = record.worklogId !== undefined ? store.savedWorklogs[record.worklogId]
                                                     : undefined
            if (own && JiraData.attemptMarkOf(own) === m)
                group = [own].concat(group)
            var issueId = record.issueId !== undefined ? record.issueId
                                                       : _oldestFirst(group)[0].issueId
            var stays = _removeCopies(group, issueId, session.writeOwner, !!record.deleted)
            if (stays && String(stays.id) !== record.worklogId)
                store.noteSettledMark(m, { worklogId: String(stays.id) })
        }
    }

    function _savedWorklogList() {
        var saved = store.savedWorklogs
        return Object.keys(saved).map(function (id) { return saved[id] })
    }

    function _holdingMark(worklogs, mark) {
        return !mark ? [] : worklogs.filter(function (worklog) {
            return JiraData.attemptMarkOf(worklog) === mark
        })
    }

    function _maybeTwiceText(worklogs) {
        return qsTr("Jira may now hold this worklog twice (see worklog %1): Jira could not "
                    + "tell whether an earlier attempt had arrived, and nothing was deleted. "
                    + "Please check the issue's worklogs in Jira.")
                .arg(worklogs.map(function (worklog) { return worklog.id }).join(", "))
    }

    function _tellOnce(tempId, box, message) {
        if (box.noticeGiven === message)
            return
        box.noticeGiven = message
        store.storeUnsavedWorklogs()
        worklogNotice(tempId, message)
    }

    function _worklogPostDone(tempId, worklog) {
        var entry = store.unsavedWorklogs[tempId]
        var kind = entry && entry.outbox ? entry.outbox.kind : "save"
        // Not on disk, the worklog stays unsent: it is looked for by its mark and settled on
        // the next try.
        var box = entry && entry.owner ? entry.outbox : undefined
        if (!store.settleUnsent(tempId, worklog, box && box.mark ? box.mark : "",
                                box ? { owner: String(entry.owner), issueId: box.issueId,
                                        worklogId: String(worklog.id) } : {})) {
            retryWanted()
            return
        }
        console.debug("Added worklog")
        _keepSettled(tempId, { worklogId: String(worklog.id),
                               issueId: entry && entry.outbox ? entry.outbox.issueId
                                                              : String(worklog.issueId),
                               owner: entry ? entry.owner : session.writeOwner })
        worklogRows.requestRefresh()
        issueCache.loadIssues([String(worklog.issueId)], [], function () {})
        if (kind === "create")
            worklogCreated(tempId, worklog)
        else
            worklogSaved(tempId, worklog)
    }

    // The mark of the settled creation, for the account signed in, whose worklog is
    // `worklogId` ("" when there is none): the stored mark names the worklog it became.
    function _settledMarkOf(worklogId) {
        var id = String(worklogId)
        var marks = store.settledMarks
        for (var mark in marks) {
            if (marks[mark].worklogId === id && session.isCurrentOwner(marks[mark].owner))
                return mark
        }
        return ""
    }

    function _keepSettled(tempId, settled) {
        var index = _settledOrder.indexOf(tempId)
        if (index >= 0)
            _settledOrder.splice(index, 1)
        _settledOrder.push(tempId)
        _settledRows[tempId] = settled
        while (_settledOrder.length > _settledRowsKept)
            delete _settledRows[_settledOrder.shift()]
    }

    // A worklog that could not be kept until Jira has it is not sent: without a kept copy an
    // unreachable Jira would lose it. The creation fails with the reason instead.
    function _notStored(tempId) {
        createWorklogFailed(tempId, undefined, new Error(store.failureText(store.failure)))
    }

    function _worklogPostRefused(tempId, response, err) {
        console.debug("Error:", err)
        var entry = store.unsavedWorklogs[tempId]
        if (!entry)
            return
        var box = entry.outbox
        var kind = box ? box.kind : "save"
        if (kind === "create" || (box && box.discard)) {
            _dropEntry(tempId, false)
            if (box && box.discard) {
                if (!box.discardQuietly)
                    worklogDeleted(tempId, undefined)
                return
            }
            createWorklogFailed(tempId, response, err)
            return
        }
        // Jira refused the worklog: the timer runs on, with the comment the user gave.
        delete entry.outbox
        entry.tracking = true
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
        saveWorklogFailed(response, err)
    }

    // Jira was never asked, and only memory holds the worklog: nothing is promised but what
    // holds. It is sent once the store writes again.
    function _worklogNotKept(tempId, box) {
        if (!box.notKeptTold) {
            box.notKeptTold = true
            worklogNotKept(tempId, qsTr("The worklog is not sent to Jira until Zolu can save "
                                        + "it. If Zolu is closed before, it is lost."))
        }
        retryWanted()
    }

    function _worklogPostUnknown(tempId, response, err, refusal) {
        console.debug("Worklog not confirmed by Jira, kept to send again:", tempId, err)
        var entry = store.unsavedWorklogs[tempId]
        if (!entry || !entry.outbox)
            return
        // Jira Cloud answered, and signs the user out right after: its count of such answers
        // is kept with the worklog (JiraSession.forbiddenSignsOut). The sign-out tells the
        // user; the worklog is sent again at the next sign-in, and Jira's answer then is the
        // one told, so nothing is told of it here.
        if (refusal === "signOut") {
            store.storeUnsavedWorklogs()
            retryWanted()
            return
        }
        if (!entry.outbox.told) {
            entry.outbox.told = true
            store.storeUnsavedWorklogs()
            worklogPending(tempId, response, err)
        }
        if (session.signInRefused !== "")
            _tellOnce(tempId, entry.outbox, session.signInRefused)
        retryWanted()
    }
}
