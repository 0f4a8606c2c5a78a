import QtQuick
import "JiraData.js" as JiraData

// The issues the user meets (of their worklogs, timers and favourites, and those found or
// opened), kept in the store and loaded from Jira by id or key. Internal to the data model.
QtObject {
    id: cache

    required property JiraSession session
    required property LocalStore store

    signal issueLoaded(string issueId)
    signal issueLoadedByKey(string key)
    signal loadIssueFailed(string issueId, var response, var err)
    signal loadIssueByKeyFailed(string key, var response, var err)
    // Issues were merged into the cache.
    signal merged()

    function hasIssue(issueId) {
        var issues = store.issues
        return !!issues && issues.hasOwnProperty(String(issueId))
    }

    function getIssueIdForKey(key) {
        var issues = store.issues
        var ids = sortedIssueIds(issues)
        for (var i = 0; i < ids.length; ++i) {
            if (issues[ids[i]] && issues[ids[i]].key === key)
                return ids[i]
        }
        return undefined
    }

    function sortedIssueIds(issues) {
        return Object.keys(issues ? issues : {}).sort(function (a, b) {
            var difference = Number(a) - Number(b)
            return isNaN(difference) ? (a < b ? -1 : a > b ? 1 : 0) : difference
        })
    }

    // Loads the issues of the ids and keys into the cache: callback(true, issues) with the
    // issues found, once they are in the cache, or callback(false, response, err).
    function loadIssues(issueIds, issueKeys, callback) {
        var parts = []
        if (issueIds && issueIds.length > 0)
            parts.push("id in " + JiraData.jqlList(issueIds)) // qmllint disable type
        if (issueKeys && issueKeys.length > 0)
            parts.push("key in " + JiraData.jqlList(issueKeys))
        var jql = parts.join(" OR ")
        var found = []
        var loadPage = function (startAt, page) {
            session.request("POST", "/rest/api/2/search",
                            { "jql": jql, "expand": ["renderedFields"], "startAt": startAt,
                              "maxResults": 100 },
                            function (statusCode, response, err) {
                if (statusCode !== 200 || !JiraData.isObject(response)
                        || !Array.isArray(response.issues)) {
                    console.debug("Error:", err)
                    var failure = statusCode === 200 ? session.answerError("no list of issues")
                                                     : err
                    if (found.length > 0)
                        mergeIssues(found)
                    callback(false, response, failure)
                    return
                }
                var issues = response.issues.filter(JiraData.isObject)
                found = found.concat(issues)
                var total = Number(response.total)
                var next = startAt + response.issues.length
                if (issues.length > 0 && isFinite(total) && next < total
                        && page < _maxSearchPages) {
                    loadPage(next, page + 1)
                    return
                }
                console.debug("Loaded", found.length, "of", response.total, "issues")
                mergeIssues(found, function () { callback(true, found, err) })
            })
        }
        loadPage(0, 1)
    }

    function loadIssue(issueId) {
        console.debug("Load issue:", issueId)
        loadIssues([issueId], [], function (success, response, err) {
            if (success)
                issueLoaded(issueId)
            else
                loadIssueFailed(issueId, response, err)
        })
    }

    function loadIssueByKey(key) {
        console.debug("Load issues for key:", key)
        loadIssues([], [key], function (success, response, err) {
            if (success)
                issueLoadedByKey(key)
            else
                loadIssueByKeyFailed(key, response, err)
        })
    }

    function loadFavoriteIssues() {
        var favorites = store.favoriteIssues
        if (!favorites || favorites.length === 0)
            return
        loadIssues(favorites.slice(), [], function () {})
    }

    // Merges run one at a time, each on the cache as the previous one left it, so that no
    // merge undoes another. `whenMerged` runs once the issues are in the cache (or the cache
    // they were meant for has been emptied): a caller told that an issue is loaded finds it.
    function mergeIssues(changedIssues, whenMerged) {
        _pendingIssueMerges = _pendingIssueMerges.concat(changedIssues)
        if (whenMerged)
            _pendingMergeCallbacks = _pendingMergeCallbacks.concat([whenMerged])
        if (!_issueMergeRunning)
            _postIssueMerge()
    }

    // The cache was emptied: merges begun before belong to the old cache.
    function clear() {
        _issueCacheGeneration += 1
        _pendingIssueMerges = []
        // Loads waiting for a merge that was dropped with the old cache end now.
        if (!_issueMergeRunning)
            _postIssueMerge()
    }

    // Internals
    property int _issueCacheGeneration: 0
    property var _pendingIssueMerges: []
    property bool _issueMergeRunning: false
    // Callers waiting for their issues: those of the merges still to send, and those of the
    // merge the worker runs now.
    property var _pendingMergeCallbacks: []
    property var _runningMergeCallbacks: []
    // Jira answers a search a page at a time; this many pages are the most a load follows.
    readonly property int _maxSearchPages: 100

    function _runCallbacks(callbacks) {
        for (var i = 0; i < callbacks.length; ++i)
            callbacks[i]()
    }

    function _postIssueMerge() {
        if (_pendingIssueMerges.length === 0) {
            var waiting = _pendingMergeCallbacks
            _pendingMergeCallbacks = []
            _runCallbacks(waiting)
            return
        }
        _issueMergeRunning = true
        var changed = _pendingIssueMerges
        _pendingIssueMerges = []
        _runningMergeCallbacks = _pendingMergeCallbacks
        _pendingMergeCallbacks = []
        _worker.sendMessage({ action: "syncIssueModel", generation: _issueCacheGeneration,
                              data: { issues: store.issues, changedIssues: changed } })
    }

    property WorkerScript _worker: WorkerScript {
        source: "IssuesModelUpdater.js"
        onMessage: message => {
            if (message.action !== "syncIssuesModelReply")
                return
            cache._issueMergeRunning = false
            // A merge begun before the cache was cleared belongs to the old cache.
            if (message.generation === cache._issueCacheGeneration) {
                cache.store.issues = message.model
                cache.store.storeIssues()
                // Rows built before the issues arrived show a bare time until rebuilt.
                cache.merged()
            }
            var done = cache._runningMergeCallbacks
            cache._runningMergeCallbacks = []
            cache._postIssueMerge()
            cache._runCallbacks(done)
        }
    }
}
