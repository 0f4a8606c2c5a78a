import QtQuick
import "JiraDates.js" as JiraDates
import "JiraData.js" as JiraData

// Running timers and the worklogs on their way to Jira. Stopping a timer or entering a
// worklog keeps it with the entry until Jira has the worklog, across restarts, so that an
// unreachable Jira loses nothing; a creation whose outcome is unknown is looked for and sent
// again, and copies a resent request made are deleted. Internal to the data model.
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
        if (!store.storeUnsavedWorklogs()) {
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
        // A stopped timer whose worklog is on its way to Jira is no longer the user's to drop.
        if (entry && entry.outbox && _writesInFlight["post:" + tempId])
            return
        delete store.unsavedWorklogs[tempId]
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
    }

    function isUnsaved(worklogId) {
        return !!store.unsavedWorklogs[worklogId]
    }

    // A worklog not yet in Jira is dropped here, unless it is on its way.
    function discard(tempId) {
        if (_writesInFlight["post:" + tempId])
            return
        delete store.unsavedWorklogs[tempId]
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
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
        if (entry && entry.outbox) {
            if (_writesInFlight["post:" + tempId]) {
                console.debug("Worklog already being created, ignoring:", tempId)
                return
            }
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
        // reported, so that no worklog the user entered vanishes without a word.
        console.debug("Issue not cached, loading it first:", issueId)
        issueCache.loadIssues([String(issueId)], [], function (success, found, err) {
            var issue = success ? found.filter(function (candidate) {
                return candidate && String(candidate.id) === String(issueId)
            })[0] : undefined
            if (!issue) {
                createWorklogFailed(tempId, success ? undefined : found,
                                    success ? new Error(qsTr("The issue %1 was not found.")
                                                        .arg(issueId)) : err)
                return
            }
            if (!startWorklog(tempId, issueId, false, issue)) {
                _notStored(tempId)
                return
            }
            _queueWorklogPost(tempId, store.unsavedWorklogs[tempId], "create",
                              String(issueId), started, timeSpentSeconds, comment)
        })
    }

    // A worklog a synchronisation brought that an unconfirmed creation made settles that
    // creation: it is done and is never sent again, also while an attempt or a look for it is
    // under way (that one ends quietly; the user may change the worklog meanwhile, after which
    // no look would know it again).
    function settleWith(worklogs) {
        var entries = store.unsavedWorklogs
        var settled = []
        for (var tempId in entries) {
            var box = entries[tempId] ? entries[tempId].outbox : undefined
            if (!box || box.attempts === 0)
                continue
            for (var i = 0; i < worklogs.length; ++i) {
                if (_isOwnWorklog(worklogs[i]) && JiraData.isAlikeWorklog(worklogs[i], box)
                        && box.known.indexOf(String(worklogs[i].id)) < 0) {
                    settled.push({ tempId: tempId, worklog: worklogs[i] })
                    break
                }
            }
        }
        for (var j = 0; j < settled.length; ++j) {
            var settledBox = entries[settled[j].tempId].outbox
            settledBox.settledWith = String(settled[j].worklog.id)
            _worklogPostDone(settled[j].tempId, settled[j].worklog)
            _checkForResentCopies(settledBox, settled[j].worklog)
        }
    }

    function hasPendingWrites() {
        if (_copyChecks.length > 0 || _copyChecksRunning > 0
                || Object.keys(_writesInFlight).length > 0)
            return true
        var entries = store.unsavedWorklogs
        for (var tempId in entries) {
            if (entries[tempId] && entries[tempId].outbox)
                return true
        }
        return false
    }

    // Looks again for copies where Jira could not tell, and sends the creations again, a few
    // at a time (JiraData.resendLimit).
    function retry() {
        var deferred = false
        var checks = _copyChecks
        _copyChecks = []
        for (var c = 0; c < checks.length; ++c) {
            if (_requestsUnderWay() >= JiraData.resendLimit) {
                _copyChecks = _copyChecks.concat([checks[c]])
                deferred = true
                continue
            }
            _checkForResentCopies(checks[c].box, checks[c].kept)
        }
        var entries = store.unsavedWorklogs
        for (var tempId in entries) {
            if (!entries[tempId] || !entries[tempId].outbox || _writesInFlight["post:" + tempId])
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

    // The cache was cleared: the creations whose copies were to be looked for are gone.
    function clear() {
        _copyChecks = []
    }

    // Internals
    // Creations ("post:" and the temporary id) whose request runs; a second press of the same
    // action meanwhile is ignored.
    property var _writesInFlight: ({})
    // A creation sent again may find that Jira did the earlier attempt after all, late (a
    // request the client gave up on at its own time-out). After each creation the issue's
    // worklogs are looked at (again later when Jira cannot tell), and copies this creation
    // made besides the one kept are deleted.
    property var _copyChecks: []
    property int _copyChecksRunning: 0

    function _requestsUnderWay() {
        return Object.keys(_writesInFlight).length + _copyChecksRunning
    }

    function _isOwnWorklog(worklog) {
        return JiraData.isOwnWorklog(worklog, session.profile)
    }

    function _queueWorklogPost(tempId, entry, kind, issueId, started, timeSpentSeconds,
                               comment) {
        entry.tracking = false
        entry.comment = comment
        entry.outbox = {
            kind: kind, issueId: issueId, started: started,
            timeSpentSeconds: timeSpentSeconds, comment: comment,
            attempts: entry.outbox ? entry.outbox.attempts : 0,
            // Worklogs alike to this one before it was sent are not the one it became.
            known: _alikeWorklogIds(issueId, started, timeSpentSeconds, comment)
        }
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
        _sendWorklogPost(tempId)
    }

    function _alikeWorklogIds(issueId, started, timeSpentSeconds, comment) {
        var box = { issueId: issueId, started: started, timeSpentSeconds: timeSpentSeconds,
                    comment: comment }
        var saved = store.savedWorklogs
        return Object.keys(saved).filter(function (id) {
            return JiraData.isAlikeWorklog(saved[id], box)
        })
    }

    function _sendWorklogPost(tempId) {
        var key = "post:" + tempId
        var entry = store.unsavedWorklogs[tempId]
        if (!entry || !entry.outbox || _writesInFlight[key])
            return
        if (session.isLingering("/rest/api/2/issue/" + entry.outbox.issueId + "/worklog")) {
            retryWanted()
            return
        }
        _writesInFlight = JiraData.withKey(_writesInFlight, key, true)
        var box = entry.outbox
        var earlierAttempt = box.attempts > 0
        box.attempts += 1
        // What must survive a restart is that an attempt went out (a restarted application
        // looks before it sends again), not how many: the whole map of entries is written
        // once, not at every resend.
        if (!earlierAttempt)
            store.storeUnsavedWorklogs()
        var post = function () {
            session.request("POST", "/rest/api/2/issue/" + box.issueId + "/worklog",
                            JiraData.worklogBody(box.started, box.timeSpentSeconds,
                                                 box.comment),
                            function (statusCode, response, err) {
                _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
                var outcome = JiraData.writeOutcome(statusCode, [201], response, true)
                if (box.settledWith !== undefined) {
                    // A synchronisation brought this creation's worklog meanwhile; one made
                    // now besides it is a copy.
                    if (outcome === "done" && String(response.id) !== box.settledWith)
                        _deleteResentCopies(box, { id: box.settledWith }, [response])
                    return
                }
                if (outcome === "done") {
                    _worklogPostDone(tempId, response)
                    _checkForResentCopies(box, response)
                } else if (outcome === "refused")
                    _worklogPostRefused(tempId, response, err)
                else
                    _worklogPostUnknown(tempId, response, err)
            })
        }
        if (!earlierAttempt) {
            post()
            return
        }
        // An earlier attempt may have reached Jira although its answer did not reach us.
        _findSentWorklog(box, function (found, worklogs, response, err) {
            if (box.settledWith !== undefined) {
                _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
                return
            }
            if (found === undefined) {
                _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
                _worklogPostUnknown(tempId, response, err)
            } else if (found) {
                _writesInFlight = JiraData.withoutKey(_writesInFlight, key)
                _worklogPostDone(tempId, worklogs[0])
                _deleteResentCopies(box, worklogs[0], worklogs)
            } else {
                post()
            }
        })
    }

    // Looks among the issue's worklogs (which Jira lists at once, unlike worklog/updated) for
    // the ones this creation made: callback(true, worklogs), callback(false) when there is
    // none, callback(undefined, [], response, err) when Jira could not tell.
    function _findSentWorklog(box, callback) {
        var startedMs = JiraDates.parse(box.started).getTime()
        session.request("GET", "/rest/api/2/issue/" + box.issueId + "/worklog",
                        { startedAfter: startedMs - 1000, startedBefore: startedMs + 1000 },
                        function (statusCode, response, err) {
            if (statusCode !== 200 || !JiraData.isObject(response)
                    || !Array.isArray(response.worklogs)
                    || !response.worklogs.every(JiraData.isReadableWorklog)) {
                callback(undefined, [], response,
                         statusCode === 200 ? session.answerError("unreadable worklogs") : err)
                return
            }
            var mine = response.worklogs.filter(function (worklog) {
                return _isOwnWorklog(worklog) && JiraData.isAlikeWorklog(worklog, box)
                        && box.known.indexOf(String(worklog.id)) < 0
            })
            if (mine.length > 0)
                callback(true, mine)
            else
                callback(false)
        })
    }

    function _checkForResentCopies(box, kept) {
        // An earlier attempt still under way may yet make a copy: look once it has ended.
        if (session.isLingering("/rest/api/2/issue/" + box.issueId + "/worklog")) {
            _copyChecks = _copyChecks.concat([{ box: box, kept: kept }])
            retryWanted()
            return
        }
        _copyChecksRunning += 1
        _findSentWorklog(box, function (found, worklogs) {
            _copyChecksRunning -= 1
            if (found === undefined) {
                _copyChecks = _copyChecks.concat([{ box: box, kept: kept }])
                retryWanted()
            } else if (found) {
                _deleteResentCopies(box, kept, worklogs)
            }
        })
    }

    function _deleteResentCopies(box, kept, worklogs) {
        for (var i = 0; i < worklogs.length; ++i) {
            if (String(worklogs[i].id) === String(kept.id))
                continue
            console.debug("Deleting a copy of worklog", kept.id, "made by a resent request:",
                          worklogs[i].id)
            worklogChanges.writeWorklog({ kind: "delete", worklogId: String(worklogs[i].id),
                                          issueId: box.issueId, quiet: true })
        }
    }

    function _worklogPostDone(tempId, worklog) {
        var entry = store.unsavedWorklogs[tempId]
        var kind = entry && entry.outbox ? entry.outbox.kind : "save"
        console.debug("Added worklog")
        store.keepWorklog(worklog)
        delete store.unsavedWorklogs[tempId]
        store.storeUnsavedWorklogs()
        worklogRows.requestRefresh()
        issueCache.loadIssues([String(worklog.issueId)], [], function () {})
        if (kind === "create")
            worklogCreated(tempId, worklog)
        else
            worklogSaved(tempId, worklog)
    }

    // A worklog that could not be kept until Jira has it is not sent: without a kept copy an
    // unreachable Jira would lose it. The creation fails with the reason instead.
    function _notStored(tempId) {
        createWorklogFailed(tempId, undefined, new Error(store.failureText(store.writeFailure)))
    }

    function _worklogPostRefused(tempId, response, err) {
        console.debug("Error:", err)
        var entry = store.unsavedWorklogs[tempId]
        if (!entry)
            return
        var kind = entry.outbox ? entry.outbox.kind : "save"
        if (kind === "create") {
            delete store.unsavedWorklogs[tempId]
            store.storeUnsavedWorklogs()
            worklogRows.requestRefresh()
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

    function _worklogPostUnknown(tempId, response, err) {
        console.debug("Worklog not confirmed by Jira, kept to send again:", tempId, err)
        var entry = store.unsavedWorklogs[tempId]
        if (!entry || !entry.outbox)
            return
        if (!entry.outbox.told) {
            entry.outbox.told = true
            store.storeUnsavedWorklogs()
            worklogPending(tempId, response, err)
        }
        retryWanted()
    }
}
