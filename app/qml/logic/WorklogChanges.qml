import QtQuick
import "JiraData.js" as JiraData

// Changes and deletions of worklogs Jira has. Those of one worklog go to Jira one after
// another; a further press of the same change while one runs is ignored, a different one waits
// and replaces any other waiting one. A write whose outcome is unknown is sent again (changes
// and deletions are repeatable). Internal to the data model.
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
    // A write waits to be sent again.
    signal retryWanted()

    function updateWorklog(worklogId, issueId, started, timeSpentSeconds, comment) {
        console.debug("Updating worklog:", worklogId, issueId, started, timeSpentSeconds,
                      comment)
        writeWorklog({ kind: "update", worklogId: String(worklogId), issueId: String(issueId),
                       started: started, timeSpentSeconds: timeSpentSeconds,
                       comment: comment })
    }

    function deleteWorklog(issueId, worklogId) {
        writeWorklog({ kind: "delete", worklogId: String(worklogId), issueId: String(issueId) })
    }

    // `write`: {kind: "update" or "delete", worklogId, issueId, and for an update started,
    // timeSpentSeconds and comment; quiet: no signal for a deletion of the data model's own}.
    function writeWorklog(write) {
        var key = "worklog:" + write.worklogId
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
        var path = "/rest/api/2/issue/" + write.issueId + "/worklog/" + write.worklogId
        if (session.isLingering(path)) {
            _retriedWorklogWrites = JiraData.withKey(_retriedWorklogWrites, key, write)
            retryWanted()
            return
        }
        _writesInFlight = JiraData.withKey(_writesInFlight, key, write)
        var finish = function () {
            _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
            var next = _queuedWorklogWrites[key]
            _queuedWorklogWrites = JiraData.withoutKey(_queuedWorklogWrites, key)
            if (next)
                writeWorklog(next)
        }
        var unknown = function (response, err) {
            console.debug("Write not confirmed by Jira, sending again later:", write.kind,
                          write.worklogId, err)
            _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
            var next = _queuedWorklogWrites[key]
            _queuedWorklogWrites = JiraData.withoutKey(_queuedWorklogWrites, key)
            // A later change replaces this one; nothing replaces a deletion.
            if (next && write.kind !== "delete") {
                writeWorklog(next)
                return
            }
            _retriedWorklogWrites = JiraData.withKey(_retriedWorklogWrites, key, write)
            retryWanted()
        }
        if (write.kind === "update") {
            session.request("PUT", path,
                            JiraData.worklogBody(write.started, write.timeSpentSeconds,
                                                 write.comment),
                            function (statusCode, response, err) {
                var outcome = JiraData.writeOutcome(statusCode, [200], response, true)
                if (outcome === "unknown") {
                    unknown(response, err)
                    return
                }
                finish()
                if (outcome === "done") {
                    console.debug("Updated worklog")
                    store.keepWorklog(response)
                    worklogRows.requestRefresh()
                    issueCache.loadIssues([write.issueId], [], function () {})
                    worklogUpdated(write.worklogId, response)
                    return
                }
                if (statusCode === 400)
                    console.debug("Error: Invalid input", err, JSON.stringify(response))
                else
                    console.debug("Error:", statusCode, err)
                updateWorklogFailed(write.worklogId, response, err)
            })
            return
        }
        session.request("DELETE", path, {}, function (statusCode, response, err) {
            var outcome = JiraData.writeOutcome(statusCode, [204, 404], response, false)
            if (outcome === "unknown") {
                unknown(response, err)
                return
            }
            finish()
            if (outcome === "done") {
                if (statusCode === 204)
                    console.debug("Deleted worklog")
                else
                    console.debug("Warning: Worklog to delete not found, ignoring error and "
                                  + "removing from datamodel")
                delete store.savedWorklogs[write.worklogId]
                store.storeSavedWorklogs()
                worklogRows.requestRefresh()
                if (!write.quiet)
                    worklogDeleted(write.worklogId, response)
                return
            }
            console.debug("Error:", err)
            issueCache.loadIssues([write.issueId], [], function () {})
            if (!write.quiet)
                deleteWorklogFailed(response, err)
        })
    }

    function hasPendingWrites() {
        return Object.keys(_retriedWorklogWrites).length > 0
                || Object.keys(_writesInFlight).length > 0
    }

    // Sends again the writes whose outcome was unknown, a few at a time (JiraData.resendLimit).
    function retry() {
        var retried = _retriedWorklogWrites
        _retriedWorklogWrites = {}
        var deferred = false
        for (var key in retried) {
            if (Object.keys(_writesInFlight).length >= JiraData.resendLimit) {
                // A write of the same worklog made meanwhile is newer than this one.
                if (!_retriedWorklogWrites[key])
                    _retriedWorklogWrites = JiraData.withKey(_retriedWorklogWrites, key,
                                                             retried[key])
                deferred = true
                continue
            }
            writeWorklog(retried[key])
        }
        if (deferred)
            retryWanted()
    }

    // The cache was cleared: waiting writes are of the worklogs it held.
    function clear() {
        _queuedWorklogWrites = {}
        _retriedWorklogWrites = {}
    }

    // Internals
    // A key is in flight while its request runs.
    property var _writesInFlight: ({})
    // Per worklog: the change or deletion waiting for the one in flight, and writes whose
    // outcome was unknown, to be sent again.
    property var _queuedWorklogWrites: ({})
    property var _retriedWorklogWrites: ({})
}
