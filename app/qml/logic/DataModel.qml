import QtQuick
import Sarvo 4.0
import "JiraDates.js" as JiraDates

// The application's single store: performs the dispatcher's actions against Jira, keeps what
// it learned in a local store and offers it to the pages as properties, list models, signals
// and functions. Pages never change it directly.
Item {
    id: dataModel

    // Public interface
    property Item dispatcher: null

    readonly property bool loading: _numRequests > 0
    readonly property alias loggedIn: dataModel._loggedIn
    readonly property alias initialized: dataModel._initialized
    readonly property alias initialDataLoaded: dataModel._initialDataLoaded
    readonly property alias reloadingWorklogs: dataModel._reloadingWorklogs
    readonly property bool isOnline: true
    readonly property bool isTouchInput: !System.desktopPlatform

    readonly property alias currentDate: dataModel._currentDate
    readonly property string workdayFormat: "dddd dd.MM."
    readonly property string fullDateFormat: "dd.MM.yyyy"
    readonly property string fullTimeFormat: "HH:mm"
    readonly property alias secondsTimer: secondsTimer

    readonly property var runningTimers: appStorage.unsavedWorklogs
    readonly property alias worklogs: worklogsListModel
    readonly property var issues: appStorage.issues
    readonly property alias issuesModel: issuesListModel
    readonly property alias searchResults: searchListModel
    readonly property alias favoriteFilters: dataModel._favoriteFilters
    readonly property alias favorites: favoritesController

    readonly property string cloudBaseUrl: _buildSetting("cloudBaseUrl")
    readonly property string authorizationUrl: oauthClient.authorizationUrl
    readonly property string redirectUri: oauthClient.redirectUri
    readonly property string jiraSiteName: {
        if (oauthClient.jiraSites.length > 0) {
            for (var i = 0; i < oauthClient.jiraSites.length; ++i) {
                if (String(oauthClient.jiraSites[i].id) === oauthClient.currentCloudId)
                    return oauthClient.jiraSites[i].name
            }
            return ""
        }
        return basicAuthClient.jiraBaseUrl.toLowerCase().replace("https://", "")
                .replace("http://", "")
    }
    readonly property string jiraBaseUrl: basicAuthClient.jiraBaseUrl !== ""
                                          ? basicAuthClient.jiraBaseUrl : oauthClient.jiraBaseUrl
    readonly property string jiraSiteBaseUrl: oauthClient.jiraSites.length > 0
                                              ? "https://" + jiraSiteName + cloudBaseUrl
                                              : basicAuthClient.jiraBaseUrl
    readonly property var jiraCloudSites: oauthClient.jiraSites
    readonly property string jiraCloudId: oauthClient.currentCloudId
    readonly property var userProfile: _profile

    // The build settings (OAuth client, hosts); the window's come from the application.
    property var buildSettings: typeof zoluBuildSettings !== "undefined" && zoluBuildSettings
                                ? zoluBuildSettings : ({})

    signal userLoggedIn(bool isCloudLogin, string site, string email)
    signal loginFailed(string error, bool isCloudLogin, string site, string email)
    signal issuesQueried(string jql)
    signal queryIssuesFailed(string jql, var response, var err)
    signal issuesSearched(string query)
    signal searchIssuesFailed(string query, var response, var err)
    signal issueLoaded(string issueId)
    signal issueLoadedByKey(string key)
    signal loadIssueFailed(string issueId, var response, var err)
    signal loadIssueByKeyFailed(string key, var response, var err)
    signal worklogSaved(string tempId, var worklog)
    signal saveWorklogFailed(var response, var err)
    signal worklogCreated(string tempId, var response)
    signal createWorklogFailed(string tempId, var response, var err)
    signal worklogUpdated(string worklogId, var response)
    signal updateWorklogFailed(string worklogId, var response, var err)
    signal worklogDeleted(string worklogId, var response)
    signal deleteWorklogFailed(var response, var err)
    signal reloadWorkLogsFailed(var response, var err)

    function getWorkdayTotal(workday) {
        var total = _workdayTotals[workday]
        return total ? total : 0
    }

    function getCurrentWorkdayTotal() {
        return getWorkdayTotal(Qt.formatDate(_currentDate, workdayFormat))
    }

    function getWeekNumber(date) {
        date.setHours(0, 0, 0, 0)
        date.setDate(date.getDate() + 3 - (date.getDay() + 6) % 7)
        var week1 = new Date(date.getFullYear(), 0, 4)
        return 1 + Math.round(((date.getTime() - week1.getTime()) / 86400000 - 3
                               + (week1.getDay() + 6) % 7) / 7)
    }

    function getCurrentWeekNumber() {
        return getWeekNumber(new Date(_currentDate.getTime()))
    }

    function getCurrentWeekTotal() {
        var week = getCurrentWeekNumber()
        var total = 0
        for (var i = 0; i < _worklogsModel.length; ++i) {
            var row = _worklogsModel[i]
            if (getWeekNumber(JiraDates.parse(row.started)) === week)
                total += row.timeSpentSeconds ? row.timeSpentSeconds : 0
        }
        return total
    }

    function hasUnsavedWorklogs() {
        var unsaved = appStorage.unsavedWorklogs
        return !!unsaved && Object.keys(unsaved).length > 0
    }

    function hasIssue(issueId) {
        var cache = appStorage.issues
        return !!cache && cache.hasOwnProperty(String(issueId))
    }

    function getIssueIdForKey(key) {
        var cache = appStorage.issues
        var ids = _sortedIssueIds(cache)
        for (var i = 0; i < ids.length; ++i) {
            if (cache[ids[i]] && cache[ids[i]].key === key)
                return ids[i]
        }
        return undefined
    }

    // A new state for the authorisation request; the sign-in page calls it before it opens
    // `authorizationUrl` again.
    function renewAuthorizationState() {
        oauthClient.renewState()
    }

    // Internals
    property int _numRequests: 0
    property bool _reloadingWorklogs: false
    property bool _initialized: false
    property bool _initialDataLoaded: false
    property bool _loggedIn: false
    property var _profile: undefined
    property var _favoriteFilters: []
    property var _worklogsModel: []
    property var _workdayTotals: ({})
    property var _searchWorklogsModel: []
    readonly property int _defaultHistoryDays: 14
    property date _currentDate: new Date()

    function _buildSetting(name) {
        return buildSettings && buildSettings[name] !== undefined ? String(buildSettings[name])
                                                                  : ""
    }

    function _randomHex(bytes) {
        if (typeof secureRandom !== "undefined" && secureRandom)
            return secureRandom.hex(bytes)
        console.warn("DataModel: no secure random source")
        return ""
    }

    function _storedText(key) {
        var value = appStorage.getValue(key)
        return value === undefined || value === null ? "" : String(value)
    }

    // A secret from the secure store; one that an earlier version left in the storage is
    // moved into the secure store.
    function _secret(key) {
        var legacy = appStorage.getValue(key)
        if (legacy !== undefined && legacy !== null && legacy !== "") {
            NativeUtils.setKeychainValue(key, String(legacy))
            appStorage.clearValue(key)
            return String(legacy)
        }
        var value = NativeUtils.getKeychainValue(key)
        return value ? value : ""
    }

    // Transport shared by both clients.
    function _send(requestTag, responseTag, url, method, endpoint, body, authorization,
                   callback) {
        var request
        if (method === "POST")
            request = HttpRequest.post(url).send(body)
        else if (method === "PUT")
            request = HttpRequest.put(url).send(body)
        else if (method === "DELETE")
            request = HttpRequest.del(url)
        else {
            method = "GET"
            request = HttpRequest.get(url).query(body ? body : {})
        }
        // Answers of Jira are the user's own data and must reflect the server's status:
        // never kept in, nor served from, the HTTP client's disk cache.
        request.cacheSave(false).cacheLoad(0)
        request.accept("application/json").type("application/json")
            .set("Accept-Language", "en-US").set("Authorization", authorization)
        console.debug(requestTag, method, endpoint)
        request.end(function (err, res) {
            _numRequests = Math.max(0, _numRequests - 1)
            var statusCode = res ? res.status : 0
            var response = res ? res.body : undefined
            console.debug(responseTag, statusCode, method, endpoint)
            callback(statusCode, response, err)
        })
        _numRequests += 1
    }

    function _doRequest(method, endpoint, body, callback) {
        if (basicAuthClient.isLoggedIn())
            basicAuthClient.request(method, endpoint, body, callback)
        else if (oauthClient.isLoggedIn())
            oauthClient.request(method, endpoint, body, callback)
    }

    function _loadProfile(callback) {
        if (basicAuthClient.isLoggedIn())
            basicAuthClient.loadProfile(callback)
        else if (oauthClient.isLoggedIn())
            oauthClient.loadProfile(callback)
    }

    function _loadInitialProfile(isCloudLogin, site, email) {
        console.debug("Load initial profile...")
        _loadProfile(function (success, response, err) {
            if (!success) {
                console.debug("Error during login:", err)
                loginFailed(err ? String(err) : "", isCloudLogin, site, email)
                return
            }
            console.debug("Successfully loaded profile, load data")
            _loggedIn = true
            _readStore()
            _requestRefresh()
            userLoggedIn(isCloudLogin, site, email)
            _synchronise()
        })
    }

    function _cloudSitesFailed(statusCode, response, err) {
        loginFailed(err ? String(err) : "No accessible Jira site", true, "", "")
    }

    function _logout() {
        if (!_loggedIn)
            return
        oauthClient.logout()
        basicAuthClient.logout()
        _profile = undefined
        _loggedIn = false
        _initialDataLoaded = false
        _clearCache()
    }

    function _isObject(value) {
        return value !== null && typeof value === "object" && !Array.isArray(value)
    }

    // Store
    function _readDate(key) {
        var stored = appStorage.getValue(key)
        var date = stored ? new Date(stored) : new Date(NaN)
        if (isNaN(date.getTime()))
            return new Date(Date.now() - _defaultHistoryDays * 24 * 3600 * 1000)
        return date
    }

    function _readMap(key) {
        var stored = appStorage.getValue(key)
        return _isObject(stored) ? stored : {}
    }

    function _readStore() {
        appStorage.lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        appStorage.lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
        appStorage.issues = _readMap("issues")
        appStorage.savedWorklogs = _readMap("savedWorklogs")
        appStorage.unsavedWorklogs = _readMap("unsavedWorklogs")
        var favorites = appStorage.getValue("favorites")
        appStorage.favoriteIssues = Array.isArray(favorites) ? favorites : []
    }

    function _storeSavedWorklogs() {
        appStorage.setValue("savedWorklogs", appStorage.savedWorklogs)
    }

    function _storeUnsavedWorklogs() {
        if (Object.keys(appStorage.unsavedWorklogs).length > 0)
            appStorage.setValue("unsavedWorklogs", appStorage.unsavedWorklogs)
        else
            appStorage.clearValue("unsavedWorklogs")
    }

    function _clearCache() {
        _worklogsModel = []
        _workdayTotals = {}
        appStorage.clearValue("issues")
        appStorage.clearValue("savedWorklogs")
        appStorage.clearValue("unsavedWorklogs")
        _issueCacheGeneration += 1
        _pendingIssueMerges = []
        appStorage.issues = _readMap("issues")
        appStorage.savedWorklogs = _readMap("savedWorklogs")
        appStorage.unsavedWorklogs = _readMap("unsavedWorklogs")
        appStorage.clearValue("lastWorklogUpdatedLoadDate")
        appStorage.clearValue("lastWorklogDeletedLoadDate")
        appStorage.lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        appStorage.lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
    }

    // Refreshing the worklog view: any number of requests in one turn give one refresh.
    function _requestRefresh() {
        Qt.callLater(_reloadModels)
    }

    function _reloadModels() {
        console.debug("Reload models")
        appStorage.savedWorklogsChanged()
        appStorage.issuesChanged()
        var merged = {}
        var saved = appStorage.savedWorklogs
        for (var id in saved)
            merged[id] = saved[id]
        var unsaved = appStorage.unsavedWorklogs
        for (var tempId in unsaved)
            merged[tempId] = unsaved[tempId]
        worklogWorker.sendMessage({ action: "syncModel", data: merged,
                                    issues: appStorage.issues, dayNames: _dayNames() })
    }

    // The weekday names as the day keys of the pages are formatted (Sunday first), so that the
    // worker's day keys equal Qt.formatDate(date, workdayFormat).
    function _dayNames() {
        var names = []
        var sunday = new Date(2023, 0, 1, 12)
        for (var day = 0; day < 7; ++day)
            names.push(Qt.formatDate(new Date(sunday.getTime() + day * 86400000), "dddd"))
        return names
    }

    // Loading after start, sign-in and site switch
    function _loadData() {
        if (!_loggedIn)
            return
        _loadProfile(function () {
            console.debug("Successfully loaded profile, load data")
            _synchronise()
        })
    }

    function _synchronise() {
        _loadUpdatedWorklogs(function () {
            _loadDeletedWorklogs(function () {
                _requestRefresh()
                _initialDataLoaded = true
            })
        })
        _loadFavouriteFilters()
        _loadFavoriteIssues()
    }

    function _reloadWorklogs() {
        console.debug("Reload worklogs")
        _reloadingWorklogs = true
        _loadUpdatedWorklogs(function (success, response, err) {
            if (!success) {
                _reloadingWorklogs = false
                reloadWorkLogsFailed(response, err)
                return
            }
            _loadDeletedWorklogs(function () {
                _requestRefresh()
                _reloadingWorklogs = false
            })
        })
    }

    function _loadUpdatedWorklogs(callback, sinceMs) {
        var since = sinceMs !== undefined ? sinceMs
                                           : appStorage.lastWorklogUpdatedLoadDate.getTime()
        _doRequest("GET", "/rest/api/2/worklog/updated", { since: since },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response)) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var values = Array.isArray(response.values) ? response.values : []
            var ids = values.map(function (value) { return value.worklogId })
            console.debug("Parsed", ids.length, "updated worklog ids")
            console.debug("Loaded", ids.length, "worklogs since", new Date(since), "last page:",
                          response.lastPage)
            _loadWorklogs(ids, function (success, listResponse, listErr) {
                if (!success) {
                    callback(false, listResponse, listErr)
                    return
                }
                appStorage.lastWorklogUpdatedLoadDate = new Date(Number(response.until))
                appStorage.setValue("lastWorklogUpdatedLoadDate",
                                    appStorage.lastWorklogUpdatedLoadDate)
                console.debug("Loaded updated worklogs until",
                              appStorage.lastWorklogUpdatedLoadDate)
                if (response.lastPage === false) {
                    console.debug("Continue with next page...")
                    _loadUpdatedWorklogs(callback, Number(response.until))
                } else {
                    callback(true, listResponse, listErr)
                }
            })
        })
    }

    function _isOwnWorklog(worklog) {
        var author = worklog.author
        var profile = _profile
        if (!author || !profile)
            return false
        if (profile.accountId)
            return !!author.accountId && author.accountId === profile.accountId
        // A Jira Server names its users by key (and name) instead of account ids.
        if (profile.key)
            return author.key === profile.key
        return !!profile.name && author.name === profile.name
    }

    function _loadWorklogs(worklogIds, callback) {
        _doRequest("POST", "/rest/api/2/worklog/list", { ids: worklogIds },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !Array.isArray(response)) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var issueIds = []
            var kept = 0
            var saved = appStorage.savedWorklogs
            for (var i = 0; i < response.length; ++i) {
                var worklog = response[i]
                if (!worklog || !_isOwnWorklog(worklog))
                    continue
                worklog.tracking = false
                issueIds.push(String(worklog.issueId))
                saved[worklog.id] = worklog
                kept += 1
            }
            _storeSavedWorklogs()
            console.debug("Parsed", kept, "user worklogs")

            var unsaved = appStorage.unsavedWorklogs
            for (var tempId in unsaved)
                issueIds.push(String(unsaved[tempId].issueId))
            var missing = []
            for (var j = 0; j < issueIds.length; ++j) {
                if (missing.indexOf(issueIds[j]) < 0 && !hasIssue(issueIds[j]))
                    missing.push(issueIds[j])
            }
            if (missing.length === 0) {
                console.debug("All issues already loaded, nothing to load for issues.")
                callback(true, response, err)
                return
            }
            _loadIssues(missing, [], function () {
                callback(true, response, err)
            })
        })
    }

    function _loadDeletedWorklogs(callback, sinceMs) {
        var since = sinceMs !== undefined ? sinceMs
                                           : appStorage.lastWorklogDeletedLoadDate.getTime()
        _doRequest("GET", "/rest/api/2/worklog/deleted", { since: since },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response)) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var values = Array.isArray(response.values) ? response.values : []
            var saved = appStorage.savedWorklogs
            for (var i = 0; i < values.length; ++i) {
                if (saved.hasOwnProperty(values[i].worklogId)) {
                    delete saved[values[i].worklogId]
                    _storeSavedWorklogs()
                }
            }
            appStorage.lastWorklogDeletedLoadDate = new Date(Number(response.until))
            appStorage.setValue("lastWorklogDeletedLoadDate",
                                appStorage.lastWorklogDeletedLoadDate)
            console.debug("Loaded deleted worklogs until", appStorage.lastWorklogDeletedLoadDate)
            if (response.lastPage === false) {
                console.debug("Continue with next page...")
                _loadDeletedWorklogs(callback, Number(response.until))
            } else {
                callback(true, response, err)
            }
        })
    }

    // Running entries and worklog changes
    function _startWorklog(tempId, issueId, tracking) {
        var issue = appStorage.issues[issueId]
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
            issueId: issue.id
        }
        appStorage.unsavedWorklogs[tempId] = entry
        _storeUnsavedWorklogs()
        _worklogsModel.unshift(entry)
        _worklogsModelChanged()
        // A refresh already under way would not hold the new entry.
        _requestRefresh()
        return true
    }

    function _removeRunningWorklog(tempId) {
        delete appStorage.unsavedWorklogs[tempId]
        _storeUnsavedWorklogs()
        _requestRefresh()
    }

    function _keepWorklog(worklog) {
        worklog.tracking = false
        appStorage.savedWorklogs[worklog.id] = worklog
        _storeSavedWorklogs()
    }

    function _worklogBody(started, timeSpentSeconds, comment) {
        return { "comment": comment, "started": started, "timeSpentSeconds": timeSpentSeconds }
    }

    function _saveWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
        console.debug("Add worklog:", issueId, started, timeSpentSeconds, comment)
        _doRequest("POST", "/rest/api/2/issue/" + issueId + "/worklog",
                   _worklogBody(started, timeSpentSeconds, comment),
                   function (statusCode, response, err) {
            if (statusCode !== 201 || !_isObject(response)) {
                console.debug("Error:", err)
                saveWorklogFailed(response, err)
                return
            }
            console.debug("Added worklog")
            _keepWorklog(response)
            _removeRunningWorklog(tempId)
            _loadIssues([String(issueId)], [], function () {})
            worklogSaved(tempId, response)
        })
    }

    function _createWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
        if (!_startWorklog(tempId, issueId, false))
            return
        _doRequest("POST", "/rest/api/2/issue/" + issueId + "/worklog",
                   _worklogBody(started, timeSpentSeconds, comment),
                   function (statusCode, response, err) {
            _removeRunningWorklog(tempId)
            if (statusCode !== 201 || !_isObject(response)) {
                console.debug("Error:", err)
                createWorklogFailed(tempId, response, err)
                return
            }
            _keepWorklog(response)
            _loadIssues([String(issueId)], [], function () {})
            worklogCreated(tempId, response)
        })
    }

    function _updateWorklog(worklogId, issueId, started, timeSpentSeconds, comment) {
        console.debug("Updating worklog:", worklogId, issueId, started, timeSpentSeconds,
                      comment)
        _doRequest("PUT", "/rest/api/2/issue/" + issueId + "/worklog/" + worklogId,
                   _worklogBody(started, timeSpentSeconds, comment),
                   function (statusCode, response, err) {
            if (statusCode === 200 && _isObject(response)) {
                console.debug("Updated worklog")
                _keepWorklog(response)
                _requestRefresh()
                _loadIssues([String(issueId)], [], function () {})
                worklogUpdated(worklogId, response)
                return
            }
            if (statusCode === 400)
                console.debug("Error: Invalid input", err, JSON.stringify(response))
            else
                console.debug("Error:", statusCode, err)
            updateWorklogFailed(worklogId, response, err)
        })
    }

    function _deleteWorklog(issueId, worklogId) {
        console.debug("Delete worklog:", issueId, worklogId)
        _doRequest("DELETE", "/rest/api/2/issue/" + issueId + "/worklog/" + worklogId, {},
                   function (statusCode, response, err) {
            if (statusCode === 204 || statusCode === 404) {
                if (statusCode === 204)
                    console.debug("Deleted worklog")
                else
                    console.debug("Warning: Worklog to delete not found, ignoring error and "
                                  + "removing from datamodel")
                delete appStorage.savedWorklogs[worklogId]
                _storeSavedWorklogs()
                _requestRefresh()
                worklogDeleted(worklogId, response)
                return
            }
            console.debug("Error:", err)
            _loadIssues([String(issueId)], [], function () {})
            deleteWorklogFailed(response, err)
        })
    }

    // Issue cache, queries, filters, sites
    property int _issueCacheGeneration: 0
    property var _pendingIssueMerges: []
    property bool _issueMergeRunning: false

    function _sortedIssueIds(cache) {
        return Object.keys(cache ? cache : {}).sort(function (a, b) {
            var difference = Number(a) - Number(b)
            return isNaN(difference) ? (a < b ? -1 : a > b ? 1 : 0) : difference
        })
    }

    // Merges run one at a time, each on the cache as the previous one left it, so that no
    // merge undoes another.
    function _mergeIssues(changedIssues) {
        _pendingIssueMerges = _pendingIssueMerges.concat(changedIssues)
        if (!_issueMergeRunning)
            _postIssueMerge()
    }

    function _postIssueMerge() {
        if (_pendingIssueMerges.length === 0)
            return
        _issueMergeRunning = true
        var changed = _pendingIssueMerges
        _pendingIssueMerges = []
        issuesWorker.sendMessage({ action: "syncIssueModel", generation: _issueCacheGeneration,
                                   data: { issues: appStorage.issues, changedIssues: changed } })
    }

    function _loadIssues(issueIds, issueKeys, callback) {
        var parts = []
        if (issueIds && issueIds.length > 0)
            parts.push("id in (" + issueIds.join(",") + ")")
        if (issueKeys && issueKeys.length > 0)
            parts.push("key in (" + issueKeys.join(",") + ")")
        _doRequest("POST", "/rest/api/2/search",
                   { "jql": parts.join(" OR "), "expand": ["renderedFields"] },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response)) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var found = Array.isArray(response.issues) ? response.issues : []
            console.debug("Loaded", response.total, "issues")
            _mergeIssues(found)
            callback(true, found, err)
        })
    }

    function _loadIssue(issueId) {
        console.debug("Load issue:", issueId)
        _loadIssues([issueId], [], function (success, response, err) {
            if (success)
                issueLoaded(issueId)
            else
                loadIssueFailed(issueId, response, err)
        })
    }

    function _loadIssueByKey(key) {
        console.debug("Load issues for key:", key)
        _loadIssues([], [key], function (success, response, err) {
            if (success)
                issueLoadedByKey(key)
            else
                loadIssueByKeyFailed(key, response, err)
        })
    }

    function _loadFavoriteIssues() {
        var favorites = appStorage.favoriteIssues
        if (!favorites || favorites.length === 0)
            return
        _loadIssues(favorites.slice(), [], function () {})
    }

    function _queryIssues(jql) {
        console.debug("Search issues with jql:", JSON.stringify(jql))
        _searchWorklogsModel = []
        _doRequest("POST", "/rest/api/2/search", { "jql": jql, "expand": ["renderedFields"] },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response)) {
                console.debug("Error:", err)
                issuesQueried(jql)
                queryIssuesFailed(jql, response, err)
                return
            }
            var found = Array.isArray(response.issues) ? response.issues : []
            console.debug("Loaded", response.total, "issues")
            _mergeIssues(found)
            searchWorker.sendMessage({ action: "syncSearchModel", type: "jql", query: jql,
                                       data: found })
        })
    }

    function _searchIssues(query) {
        console.debug("Search issues with query:", query)
        _doRequest("GET", "/rest/api/2/issue/picker",
                   { query: query, showSubTasks: true, currentJQL: "" },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response)) {
                console.debug("Error:", err)
                issuesSearched(query)
                searchIssuesFailed(query, response, err)
                return
            }
            searchWorker.sendMessage({ action: "syncSearchModel", type: "search", query: query,
                                       data: { result: response, issues: appStorage.issues } })
        })
    }

    function _loadFavouriteFilters() {
        _doRequest("GET", "/rest/api/2/filter/favourite", {},
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !Array.isArray(response)) {
                console.debug("Error:", err)
                return
            }
            var rows = []
            for (var i = 0; i < response.length; ++i) {
                rows.push({ text: response[i].name, cat: qsTr("Starred"), icon: IconType.star,
                            iconColor: _yellow(), jql: response[i].jql })
            }
            _favoriteFilters = rows
        })
    }

    function _yellow() {
        return typeof viewHelper !== "undefined" && viewHelper ? viewHelper.jiraYellow
                                                               : "#FFAB00"
    }

    function _changeJiraSite(siteId) {
        if (!oauthClient.isLoggedIn() || siteId === oauthClient.currentCloudId)
            return
        oauthClient.selectSite(siteId)
        var name = siteId
        for (var i = 0; i < oauthClient.jiraSites.length; ++i) {
            if (String(oauthClient.jiraSites[i].id) === siteId)
                name = oauthClient.jiraSites[i].name
        }
        console.debug("Changing Jira site to:", name)
        _initialDataLoaded = false
        _searchWorklogsModel = []
        _clearCache()
        _requestRefresh()
        _loadData()
    }

    // Start-up
    Component.onCompleted: {
        if (!oauthClient.state)
            oauthClient.renewState()
        oauthClient.initialize()
        basicAuthClient.initialize()
        if (basicAuthClient.isLoggedIn() || oauthClient.isLoggedIn()) {
            _loggedIn = true
            _readStore()
            _requestRefresh()
            _loadData()
        } else {
            _readStore()
        }
        _initialized = true
    }

    Storage {
        id: appStorage

        property date lastWorklogUpdatedLoadDate: new Date()
        property date lastWorklogDeletedLoadDate: new Date()
        property var savedWorklogs: ({})
        property var unsavedWorklogs: ({})
        property var issues: ({})
        property var favoriteIssues: []
    }

    BasicAuthClient {
        id: basicAuthClient
        model: dataModel
        appStorage: appStorage
    }

    OAuthClient {
        id: oauthClient
        model: dataModel
        appStorage: appStorage
        settings: dataModel.buildSettings
    }

    FavoritesController {
        id: favoritesController
        appStorage: appStorage
        sourceModel: issuesListModel
        site: dataModel.jiraBaseUrl
        profile: dataModel.userProfile
        signedIn: dataModel.loggedIn

        onFavoriteUpdated: (issueId, favorite) => {
            if (favorite)
                dataModel._loadIssues([issueId], [], function () {})
        }
    }

    JsonListModel {
        id: worklogsListModel
        keyField: "id"
        fields: ["id", "title", "started", "tracking", "timeSpent", "timeSpentSeconds",
                 "imageSrc", "description", "comment", "issueId"]
        source: dataModel._worklogsModel.slice(0, 100)
    }

    JsonListModel {
        id: searchListModel
        keyField: "id"
        fields: ["id", "key", "summaryText", "statusName", "statusColorName", "img"]
        source: dataModel._searchWorklogsModel
    }

    JsonListModel {
        id: issuesListModel
        keyField: "id"
        fields: ["id", "key", "fields"]
        source: {
            var cache = appStorage.issues
            return dataModel._sortedIssueIds(cache).map(function (id) { return cache[id] })
        }
    }

    WorkerScript {
        id: worklogWorker
        source: "ModelUpdater.js"
        onMessage: message => {
            if (message.action !== "syncModelReply")
                return
            dataModel._worklogsModel = message.model
            dataModel._workdayTotals = message.dailyTotals
        }
    }

    WorkerScript {
        id: searchWorker
        source: "SearchModelUpdater.js"
        onMessage: message => {
            if (message.action !== "syncSearchModelReply")
                return
            dataModel._searchWorklogsModel = message.model
            if (message.type === "jql")
                dataModel.issuesQueried(message.query)
            else if (message.type === "search")
                dataModel.issuesSearched(message.query)
        }
    }

    WorkerScript {
        id: issuesWorker
        source: "IssuesModelUpdater.js"
        onMessage: message => {
            if (message.action !== "syncIssuesModelReply")
                return
            dataModel._issueMergeRunning = false
            // A merge begun before the cache was cleared belongs to the old cache.
            if (message.generation === dataModel._issueCacheGeneration) {
                appStorage.issues = message.model
                appStorage.setValue("issues", message.model)
            }
            dataModel._postIssueMerge()
        }
    }

    Timer {
        id: secondsTimer
        interval: 1000
        repeat: true
        running: true
    }

    Timer {
        interval: 60000
        repeat: true
        running: true
        triggeredOnStart: true
        onTriggered: {
            var today = new Date()
            today.setHours(0, 0, 0, 0)
            if (today.getTime() !== dataModel._currentDate.getTime())
                dataModel._currentDate = today
        }
    }

    Connections {
        target: dataModel.dispatcher
        ignoreUnknownSignals: true

        function onLogin(isCloudLogin, site, email, password) {
            basicAuthClient.login(isCloudLogin, site, email, password)
        }
        function onOAuthLogin(authorizationCode) {
            oauthClient.login(authorizationCode)
        }
        function onLogout() {
            dataModel._logout()
            dataModel._requestRefresh()
        }
        function onReloadWorklogs() { dataModel._reloadWorklogs() }
        function onClearCache() {
            dataModel._clearCache()
            dataModel._requestRefresh()
        }
        function onSearchIssues(query) { dataModel._searchIssues(query) }
        function onClearSearchResults() { dataModel._searchWorklogsModel = [] }
        function onQueryIssues(jql) { dataModel._queryIssues(jql) }
        function onLoadIssueByKey(key) { dataModel._loadIssueByKey(key) }
        function onLoadIssue(issueId) { dataModel._loadIssue(issueId) }
        function onStartWorklog(tempId, issueId) {
            dataModel._startWorklog(tempId, String(issueId), true)
        }
        function onSaveWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
            dataModel._saveWorklog(tempId, issueId, started, timeSpentSeconds, comment)
        }
        function onUpdateWorklog(worklogId, issueId, started, timeSpentSeconds, comment) {
            dataModel._updateWorklog(worklogId, issueId, started, timeSpentSeconds, comment)
        }
        function onCreateWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
            dataModel._createWorklog(tempId, String(issueId), started, timeSpentSeconds,
                                     comment)
        }
        function onDeleteWorklog(issueId, worklogId) {
            dataModel._deleteWorklog(issueId, worklogId)
        }
        function onRemoveRunningWorklog(tempId) { dataModel._removeRunningWorklog(tempId) }
        function onChangeJiraSite(siteId) { dataModel._changeJiraSite(siteId) }
    }
}
