import QtQuick
import "JiraData.js" as JiraData

// Changes and deletions of worklogs Jira has. Those of one worklog go to Jira one after
// another; a further press of the same change while one runs is ignored, a different one waits
// and replaces any other waiting one. A write whose outcome is unknown is sent again (changes
// and deletions are repeatable). Worklog ids are per site: each write belongs to the site and
// account it was made for and is sent only there. Until Jira settled them the writes are kept
// in the store too, so that they outlive the application. Internal to the data model.
QtObject {
    id: changes

    required property JiraSession session
    required property LocalStore store
    required property IssueCache issueCache
    required property WorklogRows worklogRows

    signal worklogUpdated(string worklogId, var response)
    signal updateWorklogFailed(string worklogId, var response, var err)
    signal worklogDeleted(string worklogId, var response)
    signal deleteWorklogFailed(var response, var err)
    // Jira answered a deletion, of the user or of the data model's own: `deleted` when it
    // confirmed it (or said the worklog was gone), false when it refused it.
    signal deletionSettled(string worklogId, string owner, bool deleted)
    // A write waits to be sent again.
    signal retryWanted()
    // A write of the user's was not sent since the store could not keep it: `message` says so.
    signal writeNotKept(string message)

    function updateWorklog(worklogId, issueId, started, timeSpentSeconds, comment) {
        _lastUserWrites[String(worklogId)] = Date.now()
        _lastUserChanges[String(worklogId)] = { at: Date.now(), started: started,
                                                timeSpentSeconds: timeSpentSeconds,
                                                comment: comment }
        console.debug("Updating worklog:", worklogId, issueId, started, timeSpentSeconds,
                      comment)
        writeWorklog({ kind: "update", worklogId: String(worklogId), issueId: String(issueId),
                       started: started, timeSpentSeconds: timeSpentSeconds,
                       comment: comment })
    }

    function deleteWorklog(issueId, worklogId) {
        _lastUserWrites[String(worklogId)] = Date.now()
        delete _lastUserChanges[String(worklogId)]
        writeWorklog({ kind: "delete", worklogId: String(worklogId), issueId: String(issueId) })
    }

    // `write`: {kind: "update" or "delete", worklogId, issueId, and for an update started,
    // timeSpentSeconds and comment; quiet: no signal for a write of the data model's own;
    // owner: the site and account it is for, the one signed in when not given; forbidden:
    // how many 403s of Jira Cloud it had (JiraSession.forbiddenSignsOut)}. A write Jira
    // answered is settled: done, or refused (a 4xx, a 403 of the issue's permissions or of a
    // proxy, a second cloud 403) and told once; one of unknown outcome (no answer, 5xx, 429,
    // a 401 or 403 refusing the sign-in) is sent again.
    function writeWorklog(write) {
        _write(write)
        _storePending()
    }

    function _write(write) {
        if (!write.owner)
            write.owner = session.writeOwner
        // Nobody is signed in (Jira ended the sign-in a moment before): the write has no
        // account to wait for, and is told as not made rather than kept where nothing sends it.
        if (!write.owner) {
            console.warn("Not sent: a worklog write while nobody is signed in")
            _refuse(write, new Error(qsTr("You are not signed in to Jira. Sign in and make "
                                          + "the change again.")))
            return
        }
        var key = write.owner + "\n" + write.worklogId
        // The user deleted the worklog and Jira has not settled it yet: the deletion stands, and
        // a change would only bring back what the user asked to be gone (or be refused after).
        if (write.kind === "update" && _deletionPending(key)) {
            console.debug("Worklog being deleted, change not sent:", write.worklogId)
            if (!write.quiet)
                updateWorklogFailed(write.worklogId, undefined,
                                    new Error(qsTr("The worklog is being deleted.")))
            return
        }
        if (!session.isCurrentOwner(write.owner)) {
            // Made for another site or account, or before the account was known: it waits.
            _queuedWorklogWrites = JiraData.withoutKey(_queuedWorklogWrites, key)
            _retriedWorklogWrites = JiraData.withKey(_retriedWorklogWrites, key, write)
            return
        }
        var running = _writesInFlight[key]
        if (running) {
            if (JiraData.sameWrite(running, write)
                    || JiraData.sameWrite(_queuedWorklogWrites[key], write)) {
                console.debug("Same write already under way, ignoring:", write.worklogId)
                return
            }
            _queuedWorklogWrites = JiraData.withKey(_queuedWorklogWrites, key, write)
            return
        }
        _retriedWorklogWrites = JiraData.withoutKey(_retriedWorklogWrites, key)
        if (!JiraData.isJiraId(write.issueId) || !JiraData.isJiraId(write.worklogId)) {
            console.warn("Not sent: a worklog write without Jira's ids")
            _refuse(write, new Error(qsTr("The worklog is not one of Jira's.")))
            return
        }
        var path = "/rest/api/2/issue/" + write.issueId + "/worklog/" + write.worklogId
        // A change asks for the worklog's properties back: the worklog kept keeps its mark, by
        // which a copy a late save makes of it is found.
        var changePath = path + "?expand=properties"
        if (session.isLingering(path) || session.isLingering(changePath)) {
            _retriedWorklogWrites = JiraData.withKey(_retriedWorklogWrites, key, write)
            retryWanted()
            return
        }
        _writesInFlight = JiraData.withKey(_writesInFlight, key, write)
        // An answer that comes after the user left the site or account changes nothing of the
        // worklogs held now (they are another site's); one without an outcome is sent again
        // when that account is back (changes and deletions repeat).
        var elsewhere = function () { return !session.isCurrentOwner(write.owner) }
        var finish = function () {
            _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
            var next = _queuedWorklogWrites[key]
            _queuedWorklogWrites = JiraData.withoutKey(_queuedWorklogWrites, key)
            if (next)
                writeWorklog(next)
            else
                _storePending()
        }
        var unknown = function (response, err) {
            console.debug("Write not confirmed by Jira, sending again later:", write.kind,
                          write.worklogId, err)
            _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
            var next = _queuedWorklogWrites[key]
            _queuedWorklogWrites = JiraData.withoutKey(_queuedWorklogWrites, key)
            // A later change replaces this one, and takes over the sign-outs it caused; nothing
            // replaces a deletion.
            if (next && write.kind !== "delete") {
                if (write.forbidden > 0 && !(next.forbidden >= write.forbidden))
                    next.forbidden = write.forbidden
                writeWorklog(next)
                return
            }
            _retriedWorklogWrites = JiraData.withKey(_retriedWorklogWrites, key, write)
            _storePending()
            retryWanted()
        }
        if (write.kind === "update") {
            session.request("PUT", changePath,
                            JiraData.worklogBody(write.started, write.timeSpentSeconds,
                                                 write.comment),
                            function (statusCode, response, err, refusal) {
                _tellNotKept(key, write, refusal)
                var outcome = JiraData.writeOutcome(statusCode, [200], response, true, refusal)
                if (outcome === "unknown") {
                    unknown(response, err)
                    return
                }
                finish()
                if (outcome === "done" && elsewhere()) {
                    if (!write.quiet)
                        worklogUpdated(write.worklogId, response)
                    return
                }
                if (outcome === "done") {
                    console.debug("Updated worklog")
                    // The synchronisation brings one whose ids cannot be used.
                    if (JiraData.isReadableWorklog(response))
                        store.keepWorklog(response)
                    worklogRows.requestRefresh()
                    issueCache.loadIssues([write.issueId], [], function () {})
                    if (!write.quiet)
                        worklogUpdated(write.worklogId, response)
                    return
                }
                if (statusCode === 400)
                    console.debug("Error: Invalid input", err, JSON.stringify(response))
                else
                    console.debug("Error:", statusCode, err)
                updateWorklogFailed(write.worklogId, response, err)
            }, write)
            return
        }
        session.request("DELETE", path, {}, function (statusCode, response, err, refusal) {
            _tellNotKept(key, write, refusal)
            var outcome = JiraData.writeOutcome(statusCode, [204, 404], response, false, refusal)
            if (outcome === "unknown") {
                unknown(response, err)
                return
            }
            finish()
            if (outcome === "done" && elsewhere()) {
                deletionSettled(write.worklogId, write.owner, true)
                if (!write.quiet)
                    worklogDeleted(write.worklogId, response)
                return
            }
            if (outcome === "done") {
                if (statusCode === 204)
                    console.debug("Deleted worklog")
                else
                    console.debug("Warning: Worklog to delete not found, ignoring error and "
                                  + "removing from datamodel")
                store.removeSavedWorklog(write.worklogId)
                store.storeSavedWorklogs()
                worklogRows.requestRefresh()
                deletionSettled(write.worklogId, write.owner, true)
                if (!write.quiet)
                    worklogDeleted(write.worklogId, response)
                return
            }
            console.debug("Error:", err)
            deletionSettled(write.worklogId, write.owner, false)
            if (!elsewhere())
                issueCache.loadIssues([write.issueId], [], function () {})
            if (!write.quiet)
                deleteWorklogFailed(response, err)
        }, write)
    }

    function hasPendingWrites() {
        return Object.keys(_retriedWorklogWrites).length > 0
                || Object.keys(_writesInFlight).length > 0
    }

    // Sends again the writes whose outcome was unknown, a few at a time (JiraData.resendLimit);
    // those of another site or account keep waiting. Those made in an earlier sign-in of the
    // site whose account Jira never named can go to no account: they are dropped, told.
    function retry() {
        var retried = _retriedWorklogWrites
        // Those that stay are gathered in one pass: thousands of another account's must not
        // cost a copy of the map each.
        var staying = {}
        var toSend = []
        var ownerless = []
        var inFlight = Object.keys(_writesInFlight).length
        var deferred = false
        for (var key in retried) {
            if (session.isUnknowableOwner(retried[key].owner)) {
                ownerless.push(retried[key])
                continue
            }
            if (!session.isCurrentOwner(retried[key].owner)) {
                staying[key] = retried[key]
                continue
            }
            if (inFlight + toSend.length >= JiraData.resendLimit) {
                staying[key] = retried[key]
                deferred = true
                continue
            }
            toSend.push(key)
        }
        _retriedWorklogWrites = staying
        for (var i = 0; i < toSend.length; ++i)
            _write(retried[toSend[i]])
        _storePending()
        for (var o = 0; o < ownerless.length; ++o) {
            console.warn("Not sent: a worklog write of a sign-in whose account is not known")
            _refuse(ownerless[o], new Error(qsTr("This was made before Zolu could load your "
                                                 + "Jira profile, and Jira never named the "
                                                 + "account of that sign-in, so Zolu cannot "
                                                 + "send it to any account. Please make it "
                                                 + "again.")))
        }
        if (deferred)
            retryWanted()
    }

    // The sign-in ended: answers to the requests under way will not come. Their writes, and
    // those waiting behind them, are sent again when their account is back; a later change of
    // any worklog goes out.
    function endBookkeeping() {
        var waiting = _copy(_retriedWorklogWrites)
        for (var key in _writesInFlight)
            waiting[key] = _writesInFlight[key]
        for (var queued in _queuedWorklogWrites) {
            // Nothing replaces a deletion.
            if (!waiting[queued] || waiting[queued].kind !== "delete")
                waiting[queued] = _queuedWorklogWrites[queued]
        }
        _retriedWorklogWrites = waiting
        _writesInFlight = {}
        _queuedWorklogWrites = {}
        _storePending()
    }

    // The store was read: the writes an earlier run left unsettled wait to be sent again with
    // the others (after the next synchronisation), each for its own site and account. Those
    // held here already are the same or newer. The store read them checked (LocalStore); the
    // map is built in one pass.
    function takeStored() {
        var stored = store.pendingWorklogWrites
        var waiting = _copy(_retriedWorklogWrites)
        for (var key in stored) {
            if (!JiraData.isStoredWrite(key, stored[key]) || waiting[key] || _writesInFlight[key]
                    || _queuedWorklogWrites[key])
                continue
            waiting[key] = stored[key]
        }
        _retriedWorklogWrites = waiting
        _storePending()
    }

    // When the user last changed or deleted the worklog in this run (milliseconds since the
    // epoch, 0 if never): a write of the data model's own made for an older wish gives way.
    function lastUserWrite(worklogId) {
        var at = _lastUserWrites[String(worklogId)]
        return at ? at : 0
    }

    // Internals
    property Connections _signOut: Connections {
        target: changes.session

        function onSignedOut() { changes.endBookkeeping() }
    }

    // When the user last changed each worklog in this run, and to what (`at`, started,
    // timeSpentSeconds, comment); none after a deletion.
    function lastUserChange(worklogId) {
        return _lastUserChanges[String(worklogId)]
    }

    property var _lastUserWrites: ({})
    property var _lastUserChanges: ({})

    function _copy(map) {
        var copy = {}
        for (var key in map)
            copy[key] = map[key]
        return copy
    }

    // Jira was never asked, and only memory holds the write: told once (the store's failure
    // is told besides), promising nothing but what holds. It is sent once the store writes.
    function _tellNotKept(key, write, refusal) {
        if (refusal !== "notKept" || write.quiet || _notKeptTold[key] === write)
            return
        _notKeptTold = JiraData.withKey(_notKeptTold, key, write)
        writeNotKept(write.kind === "delete"
                     ? qsTr("The deletion is not sent to Jira until Zolu can save it. If Zolu "
                            + "is closed before, it is lost.")
                     : qsTr("The change is not sent to Jira until Zolu can save it. If Zolu is "
                            + "closed before, it is lost."))
    }

    // The write last told as not kept, per key (in memory only: it steers a message).
    property var _notKeptTold: ({})

    // A write that cannot be sent is dropped, told as Jira's refusal would be.
    function _refuse(write, err) {
        if (write.quiet)
            return
        if (write.kind === "update")
            updateWorklogFailed(write.worklogId, undefined, err)
        else
            deleteWorklogFailed(undefined, err)
    }

    function _deletionPending(key) {
        var isDeletion = function (write) { return !!write && write.kind === "delete" }
        return isDeletion(_writesInFlight[key]) || isDeletion(_queuedWorklogWrites[key])
                || isDeletion(_retriedWorklogWrites[key])
    }

    // Keeps the writes not settled in the store, per worklog the one to be sent last (a
    // deletion is never replaced). One that cannot be stored is not sent: it waits in memory
    // until the store writes again (JiraSession sends no write without its write-ahead).
    // Whether anything changed is judged by the text last handed to the store, not by the
    // map it holds: a write's record changes in place (its cloud 403s are counted in it), and
    // the store's map holds the same record.
    function _storePending() {
        var pending = {}
        for (var retried in _retriedWorklogWrites)
            pending[retried] = _retriedWorklogWrites[retried]
        for (var running in _writesInFlight)
            pending[running] = _writesInFlight[running]
        for (var queued in _queuedWorklogWrites) {
            if (!pending[queued] || pending[queued].kind !== "delete")
                pending[queued] = _queuedWorklogWrites[queued]
        }
        var text = JSON.stringify(pending)
        if (text === _pendingStoredText && store.pendingWorklogWrites === _pendingStoredMap)
            return
        _pendingStoredText = text
        _pendingStoredMap = pending
        if (!store.storePendingWorklogWrites(pending))
            console.debug("Pending worklog writes not stored; they wait for the store")
    }

    // What _storePending last handed to the store, as text, and the map it handed.
    property string _pendingStoredText: ""
    property var _pendingStoredMap: null
    // A key is in flight while its request runs.
    property var _writesInFlight: ({})
    // Per worklog: the change or deletion waiting for the one in flight, and writes whose
    // outcome was unknown, to be sent again.
    property var _queuedWorklogWrites: ({})
    property var _retriedWorklogWrites: ({})
}
