import QtQuick
import "JiraData.js" as JiraData

// Synchronisation of the user's worklogs with Jira: the worklogs changed and deleted since the
// stored sync points, page by page; answers that are not what Jira sends end it with a
// message. Internal to the data model.
QtObject {
    id: sync

    required property JiraSession session
    required property LocalStore store
    required property IssueCache issueCache
    required property UnsavedWorklogs unsavedWorklogs

    // The stored worklogs changed: some were kept or removed.
    signal worklogsChanged()

    // Loads the worklogs changed since the sync point, and the issues they and the running
    // timers need: callback(true, worklogs) or callback(false, response, err).
    function loadUpdatedWorklogs(callback, sinceMs, pageNumber) {
        // The user's worklogs are told apart by the profile: without it every worklog would be
        // dropped as another's, and the sync point would pass them for good. The data model
        // loads the profile before it synchronises; this only keeps a slip from costing data.
        if (!session.profile) {
            callback(false, undefined, session.answerError("no profile"))
            return
        }
        var since = sinceMs !== undefined ? sinceMs : store.lastWorklogUpdatedLoadDate.getTime()
        var page = pageNumber ? pageNumber : 1
        var generation = store.cacheGeneration
        session.request("GET", "/rest/api/2/worklog/updated", { since: since },
                        function (statusCode, response, err) {
            if (_cacheClearedSince(generation, callback))
                return
            if (statusCode !== 200) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var problem = _changePageProblem(response, since)
            if (problem !== "") {
                console.debug("Error:", problem)
                callback(false, response, session.answerError(problem))
                return
            }
            if (_isQuietLastPage(response)) {
                console.debug("No worklogs changed since", new Date(since))
                _keepSyncPoint("lastWorklogUpdatedLoadDate", since)
                // The issues of the worklogs kept are still fetched where the cache lacks them.
                _storeFetchedWorklogs([], callback)
                return
            }
            var ids = response.values.map(function (value) { return value.worklogId })
            console.debug("Parsed", ids.length, "updated worklog ids")
            console.debug("Loaded", ids.length, "worklogs since", new Date(since), "last page:",
                          response.lastPage)
            _loadWorklogs(ids, function (success, listResponse, listErr) {
                if (_cacheClearedSince(generation, callback))
                    return
                if (!success) {
                    callback(false, listResponse, listErr)
                    return
                }
                // Only now that the page's worklogs are kept may the sync point pass them.
                store.lastWorklogUpdatedLoadDate = new Date(Number(response.until))
                store.storeSyncPoint("lastWorklogUpdatedLoadDate",
                                     _continues(response, page))
                console.debug("Loaded updated worklogs until", store.lastWorklogUpdatedLoadDate)
                if (response.lastPage !== false) {
                    callback(true, listResponse, listErr)
                } else if (page >= _maxSyncPages) {
                    callback(false, response, session.answerError("too many pages of changes"))
                } else {
                    console.debug("Continue with next page...")
                    loadUpdatedWorklogs(callback, Number(response.until), page + 1)
                }
            })
        })
    }

    // Drops the worklogs deleted since the sync point: callback(success, response, err).
    function loadDeletedWorklogs(callback, sinceMs, pageNumber) {
        var since = sinceMs !== undefined ? sinceMs : store.lastWorklogDeletedLoadDate.getTime()
        var page = pageNumber ? pageNumber : 1
        var generation = store.cacheGeneration
        session.request("GET", "/rest/api/2/worklog/deleted", { since: since },
                        function (statusCode, response, err) {
            if (_cacheClearedSince(generation, callback))
                return
            if (statusCode !== 200) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var problem = _changePageProblem(response, since)
            if (problem !== "") {
                console.debug("Error:", problem)
                callback(false, response, session.answerError(problem))
                return
            }
            if (_isQuietLastPage(response)) {
                console.debug("No worklogs deleted since", new Date(since))
                _keepSyncPoint("lastWorklogDeletedLoadDate", since)
                callback(true, response, err)
                return
            }
            var values = response.values
            var removed = false
            for (var i = 0; i < values.length; ++i) {
                if (store.removeSavedWorklog(values[i].worklogId))
                    removed = true
            }
            // Held back once per page, to be written with the sync point.
            if (removed) {
                store.storeSavedWorklogs()
                worklogsChanged()
            }
            store.lastWorklogDeletedLoadDate = new Date(Number(response.until))
            store.storeSyncPoint("lastWorklogDeletedLoadDate", _continues(response, page))
            console.debug("Loaded deleted worklogs until", store.lastWorklogDeletedLoadDate)
            if (response.lastPage !== false) {
                callback(true, response, err)
            } else if (page >= _maxSyncPages) {
                callback(false, response, session.answerError("too many pages of deletions"))
            } else {
                console.debug("Continue with next page...")
                loadDeletedWorklogs(callback, Number(response.until), page + 1)
            }
        })
    }

    // Internals
    // Jira pages these lists by 1000; a longer run than this is a server that does not advance.
    readonly property int _maxSyncPages: 200
    // A cursor later than this past our clock is no time Jira can have reached.
    readonly property int _maxClockSkewMs: 24 * 3600 * 1000
    // Jira takes at most this many ids per worklog/list request, and none at all is an error.
    readonly property int _worklogListLimit: 1000

    // The stored worklog map whose issues were all in the cache when it was last walked.
    property var _savedWithAllIssues: null

    // The ids not in the issue cache, each once, in their first order.
    function _missingIssues(issueIds) {
        var missing = []
        var seen = {}
        for (var i = 0; i < issueIds.length; ++i) {
            var issueId = issueIds[i]
            if (seen[issueId] === true)
                continue
            seen[issueId] = true
            if (!issueCache.hasIssue(issueId))
                missing.push(issueId)
        }
        return missing
    }

    // An empty last page says that nothing changed, whatever its `until` holds (Jira leaves
    // it undocumented there: 0, none and `since` are all seen): the sync point stays.
    function _isQuietLastPage(response) {
        return response.values.length === 0 && response.lastPage !== false
    }

    // Whether another page follows this one.
    function _continues(response, page) {
        return response.lastPage === false && page < _maxSyncPages
    }

    // The sync point stays at `since`; it is stored, so that a later start continues there.
    function _keepSyncPoint(key, since) {
        store[key] = new Date(since)
        store.storeSyncPoint(key)
    }

    // The cache was cleared while a page was on its way: its answer belongs to the cleared
    // sync point, and storing it would move the new one past every older worklog. The
    // synchronisation ends without a change; the next one starts from the new sync point.
    function _cacheClearedSince(generation, callback) {
        if (generation === store.cacheGeneration)
            return false
        console.debug("Cache cleared during the synchronisation, its answer is dropped")
        callback(true, [])
        return true
    }

    // What is wrong with a page of worklog/updated or worklog/deleted, or "" when nothing is.
    function _changePageProblem(response, since) {
        if (!JiraData.isObject(response) || !Array.isArray(response.values))
            return "no list of worklog changes"
        if (_isQuietLastPage(response))
            return ""
        var until = Number(response.until)
        if (response.until === null || response.until === undefined || !isFinite(until))
            return "the page has no end time"
        if (until < since)
            return "the page ends before it begins"
        if (response.lastPage === false && until <= since)
            return "the next page does not advance"
        if (until > Date.now() + _maxClockSkewMs)
            return "the page ends in the future"
        for (var i = 0; i < response.values.length; ++i) {
            var value = response.values[i]
            if (!JiraData.isObject(value) || !isFinite(Number(value.worklogId))
                    || value.worklogId === null || value.worklogId === "")
                return "a change without worklog id"
        }
        return ""
    }

    function _loadWorklogs(worklogIds, callback) {
        var fetched = []
        var generation = store.cacheGeneration
        var fetchChunk = function (start) {
            if (_cacheClearedSince(generation, callback))
                return
            if (start >= worklogIds.length) {
                _storeFetchedWorklogs(fetched, callback)
                return
            }
            var chunk = worklogIds.slice(start, start + _worklogListLimit)
            // With their properties: a worklog holding the mark of a creation settles it.
            session.request("POST", "/rest/api/2/worklog/list?expand=properties", { ids: chunk },
                            function (statusCode, response, err) {
                if (statusCode !== 200) {
                    console.debug("Error:", err)
                    callback(false, response, err)
                    return
                }
                if (!Array.isArray(response) || !response.every(_isReadableAnswer)) {
                    console.debug("Error: unreadable worklog list")
                    callback(false, response, session.answerError("unreadable worklogs"))
                    return
                }
                // Another's worklog that is none as stored is nobody's creation either.
                fetched = fetched.concat(response.filter(JiraData.isReadableWorklog))
                fetchChunk(start + _worklogListLimit)
            })
        }
        fetchChunk(0)
    }

    // Only the user's own worklogs are kept, and only they must be readable as stored ones:
    // on a Jira where many log work, one of another's stops nothing.
    function _isReadableAnswer(worklog) {
        return JiraData.isObject(worklog)
                && (!JiraData.isOwnWorklog(worklog, session.profile)
                    || JiraData.isReadableWorklog(worklog))
    }

    // Stores the user's own worklogs among those fetched.
    function _storeFetchedWorklogs(worklogs, callback) {
        var issueIds = []
        var kept = 0
        var saved = store.savedWorklogs
        for (var i = 0; i < worklogs.length; ++i) {
            var worklog = worklogs[i]
            if (!JiraData.isOwnWorklog(worklog, session.profile))
                continue
            issueIds.push(String(worklog.issueId)) // qmllint disable type
            store.putSavedWorklog(worklog)
            kept += 1
        }
        // Held back with no worklog changed, the map is not written at all.
        if (worklogs.length > 0)
            store.storeSavedWorklogs()
        console.debug("Parsed", kept, "user worklogs")
        if (kept > 0)
            worklogsChanged()
        unsavedWorklogs.settleWith(worklogs)

        var unsaved = store.unsavedWorklogs
        for (var tempId in unsaved)
            issueIds.push(String(unsaved[tempId].issueId))
        var missing = _missingIssues(issueIds)
        // Worklogs kept from before whose issues the cache lost (a damaged store) get them too.
        // The cache loses issues only where the stored worklogs are read or cleared, which puts
        // a new map in their place; so each map is walked until its issues were all there
        // once, not at every synchronisation.
        if (saved !== _savedWithAllIssues) {
            var storedIssueIds = []
            for (var savedId in saved)
                storedIssueIds.push(String(saved[savedId].issueId))
            var storedMissing = _missingIssues(storedIssueIds)
            if (storedMissing.length === 0)
                _savedWithAllIssues = saved
            missing = _missingIssues(missing.concat(storedMissing))
        }
        if (missing.length === 0) {
            console.debug("All issues already loaded, nothing to load for issues.")
            callback(true, worklogs, undefined)
            return
        }
        issueCache.loadIssues(missing, [], function () {
            callback(true, worklogs, undefined)
        })
    }
}
