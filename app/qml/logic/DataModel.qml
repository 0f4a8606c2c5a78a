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
    // Why the user was signed out without asking for it ("" otherwise); the sign-in page
    // shows it. A new sign-in attempt clears it.
    readonly property alias signOutMessage: dataModel._signOutMessage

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
    // A stopped timer or new worklog that Jira has not confirmed: it is kept and sent again
    // until Jira answers.
    signal worklogPending(string tempId, var response, var err)

    // Every request to Jira ends within this time (milliseconds); tests shorten it.
    property int requestTimeout: 30000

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

    // The ISO week-numbering year: the year of the Thursday of the date's week.
    function _weekYear(date) {
        var thursday = new Date(date.getTime())
        thursday.setHours(0, 0, 0, 0)
        thursday.setDate(thursday.getDate() + 3 - (thursday.getDay() + 6) % 7)
        return thursday.getFullYear()
    }

    function getCurrentWeekNumber() {
        return getWeekNumber(new Date(_currentDate.getTime()))
    }

    function getCurrentWeekTotal() {
        var week = getCurrentWeekNumber()
        var weekYear = _weekYear(new Date(_currentDate.getTime()))
        var total = 0
        for (var i = 0; i < _worklogsModel.length; ++i) {
            var row = _worklogsModel[i]
            var started = JiraDates.parse(row.started)
            // The same week number of another year is another week.
            if (getWeekNumber(new Date(started.getTime())) === week
                    && _weekYear(started) === weekYear)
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
    property string _signOutMessage: ""
    // Changes whenever a sign-in begins or ends: answers to requests of an earlier one are
    // dropped instead of reaching the callbacks of the current one.
    property int _sessionGeneration: 0
    property var _favoriteFilters: []
    property var _worklogsModel: []
    property var _workdayTotals: ({})
    property var _searchWorklogsModel: []
    // Pictures from the site signed in to (issue-type icons, avatars) carry its authorisation,
    // from the profile request on, so that the avatar of the first answer loads.
    readonly property var _imageCredentials: basicAuthClient.isLoggedIn()
          ? [basicAuthClient.jiraBaseUrl,
             "Basic " + Qt.btoa(basicAuthClient.jiraUser + ":" + basicAuthClient.jiraPassword)]
          : oauthClient.isLoggedIn() && oauthClient.accessToken !== ""
            ? [oauthClient.jiraBaseUrl, "Bearer " + oauthClient.accessToken] : null
    on_ImageCredentialsChanged: {
        if (typeof jiraImageAccess === "undefined" || !jiraImageAccess)
            return
        if (_imageCredentials)
            jiraImageAccess.setCredentials(_imageCredentials[0], _imageCredentials[1])
        else
            jiraImageAccess.clearCredentials()
    }
    property int _searchGeneration: 0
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
        // The request fails at its time-out (below) but runs on: Jira may still do what it
        // asked for, so a write to the same endpoint waits for its end rather than racing it.
        // The client's own, longer time-out ends a connection that never answers.
        request.timeout(Math.max(60000, 2 * requestTimeout))
        var answered = false
        var generation = _sessionGeneration
        var end = function (err, res, timedOut) {
            // One request has exactly one outcome; its real end after a time-out only says
            // that it no longer runs.
            if (answered) {
                if (!timedOut)
                    _lingering(endpoint, -1)
                return
            }
            answered = true
            if (timedOut)
                _lingering(endpoint, 1)
            _unendedRequests = _unendedRequests.filter(function (entry) {
                return entry.end !== end
            })
            if (_unendedRequests.length === 0)
                answerWatchdog.stop()
            _numRequests = Math.max(0, _numRequests - 1)
            var answer = _answerOf(res, err)
            console.debug(responseTag, answer.status, method, endpoint)
            if (generation !== _sessionGeneration) {
                console.debug("Dropped the answer to a request of an earlier sign-in")
                return
            }
            callback(answer.status, answer.body, answer.err)
        }
        _endAtTheLatest(end)
        request.end(end)
        _numRequests += 1
    }

    // Requests whose end has not been reported: each ends as failed at its time-out, so that
    // nothing waits for an answer forever.
    property var _unendedRequests: []
    // Per endpoint, the requests that timed out but still run: the network layer may still
    // deliver (or send again) such a request, so a newer write to the same endpoint waits.
    property var _lingeringRequests: ({})

    function _endAtTheLatest(end) {
        _unendedRequests.push({ deadline: Date.now() + requestTimeout, end: end })
        answerWatchdog.interval = Math.max(20, Math.min(1000, Math.round(requestTimeout / 10)))
        answerWatchdog.start()
    }

    function _lingering(endpoint, change) {
        var entry = _lingeringRequests[endpoint] || { count: 0, until: 0 }
        entry.count += change
        // The client's own time-out ends such a request at the latest.
        if (change > 0)
            entry.until = Date.now() + Math.max(60000, 2 * requestTimeout) + 1000
        if (entry.count > 0)
            _lingeringRequests = _with(_lingeringRequests, endpoint, entry)
        else
            _lingeringRequests = _without(_lingeringRequests, endpoint)
    }

    function _isLingering(endpoint) {
        var entry = _lingeringRequests[endpoint]
        if (entry && entry.until <= Date.now())
            _lingeringRequests = _without(_lingeringRequests, endpoint)
        return !!_lingeringRequests[endpoint]
    }

    function _endOverdueRequests() {
        var now = Date.now()
        var overdue = _unendedRequests.filter(function (entry) { return entry.deadline <= now })
        _unendedRequests = _unendedRequests.filter(function (entry) {
            return entry.deadline > now
        })
        for (var i = 0; i < overdue.length; ++i)
            overdue[i].end(new Error(qsTr("Timeout: no answer from Jira within %1 ms")
                                     .arg(requestTimeout)), undefined, true)
        if (_unendedRequests.length === 0)
            answerWatchdog.stop()
    }

    // A reply that ended in a transport error (a time-out, a connection closed early, a body
    // cut short) holds no answer of Jira's, whatever status line came before the failure: it is
    // a failed request with status 0 and no body.
    function _answerOf(res, err) {
        var status = res ? res.status : 0
        if (err && status < 400)
            return { status: 0, body: undefined, err: err }
        return { status: status, body: res ? _ownCopy(res.body) : undefined, err: err }
    }

    // The data model keeps and changes what Jira sent (worklogs, issues); it does so on a copy
    // of its own rather than on the objects the HTTP client made.
    function _ownCopy(body) {
        return body !== null && typeof body === "object" ? JSON.parse(JSON.stringify(body))
                                                         : body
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
        _loadProfile(function (success, response, err, statusCode) {
            if (!success) {
                console.debug("Error during login:", err)
                loginFailed(_signInFailureText(statusCode, err), isCloudLogin, site, email)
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

    function _signInFailureText(statusCode, err) {
        if (statusCode === 200) {
            return qsTr("The address does not look like a Jira server: it did not answer with "
                        + "a Jira user profile.")
        }
        if (statusCode === 403) {
            return qsTr("Jira refused the sign-in (403 Forbidden). The account needs a sign-in "
                        + "through the browser first: sign in on the Jira web page (answering "
                        + "the CAPTCHA if one is shown), then try again here.")
        }
        return err ? String(err) : ""
    }

    // A Jira user object with the identity the application matches worklog authors by.
    function _isUser(profile) {
        if (!_isObject(profile))
            return false
        var hasText = function (value) { return typeof value === "string" && value !== "" }
        return hasText(profile.accountId) || hasText(profile.name) || hasText(profile.key)
    }

    // An answer for the debug log, shortened: a web page instead of Jira's answer can be long.
    function _bodyForLog(response) {
        var text = typeof response === "string" ? response : JSON.stringify(response)
        text = text === undefined ? String(response) : text
        return text.length > 300 ? text.substring(0, 300) + "..." : text
    }

    // Whatever an earlier attempt left behind must not steer this one (the basic client is
    // preferred whenever its values are set).
    function _beginSignIn() {
        if (_loggedIn)
            return
        _sessionGeneration += 1
        _signOutMessage = ""
        _profile = undefined
        basicAuthClient.forget()
        oauthClient.forget()
    }

    function _cloudSitesFailed(statusCode, response, err) {
        loginFailed(err ? String(err) : "No accessible Jira site", true, "", "")
    }

    function _codeExchangeFailed(message) {
        loginFailed(message, true, "", "")
    }

    // A sign-out the user did not ask for; during a sign-in it is that sign-in's failure.
    function _forceSignOut(message) {
        if (!_loggedIn) {
            var isCloudLogin = !basicAuthClient.isLoggedIn()
            _beginSignIn()
            loginFailed(message, isCloudLogin, "", "")
            return
        }
        _signOutMessage = message
        _logout()
    }

    function _logout() {
        if (!_loggedIn)
            return
        _sessionGeneration += 1
        oauthClient.logout()
        basicAuthClient.logout()
        _profile = undefined
        _loggedIn = false
        _initialDataLoaded = false
        // Requests under way end without an answer: nothing else would end the refresh.
        _reloadingWorklogs = false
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
        _queuedWorklogWrites = {}
        _retriedWorklogWrites = {}
        _copyChecks = []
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
        Qt.callLater(_reloadModels) // qmllint disable type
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
                _retryPendingWrites()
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
            _loadDeletedWorklogs(function (deletedLoaded, deletedResponse, deletedErr) {
                _requestRefresh()
                _reloadingWorklogs = false
                if (!deletedLoaded) {
                    reloadWorkLogsFailed(deletedResponse, deletedErr)
                    return
                }
                _retryPendingWrites()
            })
        })
    }

    // Synchronisation: answers that are not what Jira sends end it with a message
    // Jira pages these lists by 1000; a longer run than this is a server that does not advance.
    readonly property int _maxSyncPages: 200
    // A cursor later than this past our clock is no time Jira can have reached.
    readonly property int _maxClockSkewMs: 24 * 3600 * 1000

    function _answerError(problem) {
        return new Error(qsTr("Unexpected answer from Jira: %1").arg(problem))
    }

    // What is wrong with a page of worklog/updated or worklog/deleted, or "" when nothing is.
    function _changePageProblem(response, since) {
        if (!_isObject(response) || !Array.isArray(response.values))
            return "no list of worklog changes"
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
            if (!_isObject(value) || !isFinite(Number(value.worklogId))
                    || value.worklogId === null || value.worklogId === "")
                return "a change without worklog id"
        }
        return ""
    }

    function _loadUpdatedWorklogs(callback, sinceMs, pageNumber) {
        var since = sinceMs !== undefined ? sinceMs
                                           : appStorage.lastWorklogUpdatedLoadDate.getTime()
        var page = pageNumber ? pageNumber : 1
        _doRequest("GET", "/rest/api/2/worklog/updated", { since: since },
                   function (statusCode, response, err) {
            if (statusCode !== 200) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var problem = _changePageProblem(response, since)
            if (problem !== "") {
                console.debug("Error:", problem)
                callback(false, response, _answerError(problem))
                return
            }
            var ids = response.values.map(function (value) { return String(value.worklogId) })
            console.debug("Parsed", ids.length, "updated worklog ids")
            console.debug("Loaded", ids.length, "worklogs since", new Date(since), "last page:",
                          response.lastPage)
            _loadWorklogs(ids, function (success, listResponse, listErr) {
                if (!success) {
                    callback(false, listResponse, listErr)
                    return
                }
                // Only now that the page's worklogs are stored may the sync point pass them.
                appStorage.lastWorklogUpdatedLoadDate = new Date(Number(response.until))
                appStorage.setValue("lastWorklogUpdatedLoadDate",
                                    appStorage.lastWorklogUpdatedLoadDate)
                console.debug("Loaded updated worklogs until",
                              appStorage.lastWorklogUpdatedLoadDate)
                if (response.lastPage !== false) {
                    callback(true, listResponse, listErr)
                } else if (page >= _maxSyncPages) {
                    callback(false, response, _answerError("too many pages of changes"))
                } else {
                    console.debug("Continue with next page...")
                    _loadUpdatedWorklogs(callback, Number(response.until), page + 1)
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

    function _isReadableWorklog(worklog) {
        return _isObject(worklog) && worklog.id !== undefined && worklog.id !== null
                && worklog.id !== "" && worklog.issueId !== undefined
                && worklog.issueId !== null && typeof worklog.started === "string"
                && !isNaN(JiraDates.parse(worklog.started).getTime())
                && isFinite(Number(worklog.timeSpentSeconds))
    }

    // Jira takes at most this many ids per worklog/list request, and none at all is an error.
    readonly property int _worklogListLimit: 1000

    function _loadWorklogs(worklogIds, callback) {
        var fetched = []
        var fetchChunk = function (start) {
            if (start >= worklogIds.length) {
                _storeFetchedWorklogs(fetched, callback)
                return
            }
            var chunk = worklogIds.slice(start, start + _worklogListLimit)
            _doRequest("POST", "/rest/api/2/worklog/list", { ids: chunk },
                       function (statusCode, response, err) {
                if (statusCode !== 200) {
                    console.debug("Error:", err)
                    callback(false, response, err)
                    return
                }
                if (!Array.isArray(response) || !response.every(_isReadableWorklog)) {
                    console.debug("Error: unreadable worklog list")
                    callback(false, response, _answerError("unreadable worklogs"))
                    return
                }
                fetched = fetched.concat(response)
                fetchChunk(start + _worklogListLimit)
            })
        }
        fetchChunk(0)
    }

    function _storeFetchedWorklogs(worklogs, callback) {
        var issueIds = []
        var kept = 0
        var saved = appStorage.savedWorklogs
        for (var i = 0; i < worklogs.length; ++i) {
            var worklog = worklogs[i]
            if (!_isOwnWorklog(worklog))
                continue
            worklog.tracking = false
            issueIds.push(String(worklog.issueId)) // qmllint disable type
            saved[worklog.id] = worklog
            kept += 1
        }
        if (worklogs.length > 0)
            _storeSavedWorklogs()
        console.debug("Parsed", kept, "user worklogs")
        _settleWorklogPostsWith(worklogs)

        var unsaved = appStorage.unsavedWorklogs
        for (var tempId in unsaved)
            issueIds.push(String(unsaved[tempId].issueId))
        // Worklogs kept from before whose issues the cache lost (a damaged store) get them too.
        for (var savedId in saved)
            issueIds.push(String(saved[savedId].issueId))
        var missing = []
        for (var j = 0; j < issueIds.length; ++j) {
            if (missing.indexOf(issueIds[j]) < 0 && !hasIssue(issueIds[j]))
                missing.push(issueIds[j])
        }
        if (missing.length === 0) {
            console.debug("All issues already loaded, nothing to load for issues.")
            callback(true, worklogs, undefined)
            return
        }
        _loadIssues(missing, [], function () {
            callback(true, worklogs, undefined)
        })
    }

    function _loadDeletedWorklogs(callback, sinceMs, pageNumber) {
        var since = sinceMs !== undefined ? sinceMs
                                           : appStorage.lastWorklogDeletedLoadDate.getTime()
        var page = pageNumber ? pageNumber : 1
        _doRequest("GET", "/rest/api/2/worklog/deleted", { since: since },
                   function (statusCode, response, err) {
            if (statusCode !== 200) {
                console.debug("Error:", err)
                callback(false, response, err)
                return
            }
            var problem = _changePageProblem(response, since)
            if (problem !== "") {
                console.debug("Error:", problem)
                callback(false, response, _answerError(problem))
                return
            }
            var values = response.values
            var saved = appStorage.savedWorklogs
            for (var i = 0; i < values.length; ++i) {
                var worklogId = String(values[i].worklogId)
                if (saved.hasOwnProperty(worklogId)) {
                    delete saved[worklogId]
                    _storeSavedWorklogs()
                }
            }
            appStorage.lastWorklogDeletedLoadDate = new Date(Number(response.until))
            appStorage.setValue("lastWorklogDeletedLoadDate",
                                appStorage.lastWorklogDeletedLoadDate)
            console.debug("Loaded deleted worklogs until", appStorage.lastWorklogDeletedLoadDate)
            if (response.lastPage !== false) {
                callback(true, response, err)
            } else if (page >= _maxSyncPages) {
                callback(false, response, _answerError("too many pages of deletions"))
            } else {
                console.debug("Continue with next page...")
                _loadDeletedWorklogs(callback, Number(response.until), page + 1)
            }
        })
    }

    // Running entries and worklog changes
    function _startWorklog(tempId, issueId, tracking, issueObject) {
        var issue = issueObject ? issueObject : appStorage.issues[issueId]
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
        appStorage.unsavedWorklogs[tempId] = entry
        _storeUnsavedWorklogs()
        _worklogsModel.unshift(entry)
        _worklogsModelChanged()
        // A refresh already under way would not hold the new entry.
        _requestRefresh()
        return true
    }

    function _removeRunningWorklog(tempId) {
        var entry = appStorage.unsavedWorklogs[tempId]
        // A stopped timer whose worklog is on its way to Jira is no longer the user's to drop.
        if (entry && entry.outbox && _writesInFlight["post:" + tempId])
            return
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

    // What an answer to a write says about it: "done" (the expected status with a readable
    // answer), "refused" (Jira answered and did not do it) or "unknown" (no answer, a server
    // error, rate limiting or an unreadable success: the write may or may not have happened,
    // and must be found out or sent again, never assumed).
    function _writeOutcome(statusCode, expected, response, needsBody) {
        if (expected.indexOf(statusCode) >= 0 && (!needsBody || _isObject(response)))
            return "done"
        if (statusCode === 0 || statusCode === 408 || statusCode === 429 || statusCode >= 500
                || (statusCode >= 200 && statusCode < 300))
            return "unknown"
        return "refused"
    }

    // Writes the user asked for. A key is in flight while its request runs; a second press of
    // the same action meanwhile is ignored.
    property var _writesInFlight: ({})
    // Per worklog: the change or deletion waiting for the one in flight, and writes whose
    // outcome was unknown, to be sent again (changes and deletions are repeatable).
    property var _queuedWorklogWrites: ({})
    property var _retriedWorklogWrites: ({})
    // Time between attempts to reach Jira with writes it has not confirmed; tests shorten it.
    property int retryInterval: 30000

    // Stopping a timer: the stop (time and comment) is kept with the running entry until Jira
    // has the worklog, across restarts, so that an unreachable Jira loses nothing.
    function _saveWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
        console.debug("Add worklog:", issueId, started, timeSpentSeconds, comment)
        var entry = appStorage.unsavedWorklogs[tempId]
        if (!entry || !entry.tracking) {
            console.debug("Timer already stopped, ignoring:", tempId)
            return
        }
        _queueWorklogPost(tempId, entry, "save", String(issueId), started, timeSpentSeconds,
                          comment)
    }

    function _createWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
        var entry = appStorage.unsavedWorklogs[tempId]
        if (entry && entry.outbox) {
            if (_writesInFlight["post:" + tempId]) {
                console.debug("Worklog already being created, ignoring:", tempId)
                return
            }
            _queueWorklogPost(tempId, entry, entry.outbox.kind, String(issueId), started,
                              timeSpentSeconds, comment)
            return
        }
        if (hasIssue(issueId)) {
            _startWorklog(tempId, issueId, false)
            _queueWorklogPost(tempId, appStorage.unsavedWorklogs[tempId], "create",
                              String(issueId), started, timeSpentSeconds, comment)
            return
        }
        // An issue the cache does not know yet is fetched first; one Jira does not know is
        // reported, so that no worklog the user entered vanishes without a word.
        console.debug("Issue not cached, loading it first:", issueId)
        _loadIssues([String(issueId)], [], function (success, found, err) {
            var issue = success ? found.filter(function (candidate) {
                return candidate && String(candidate.id) === String(issueId)
            })[0] : undefined
            if (!issue) {
                createWorklogFailed(tempId, success ? undefined : found,
                                    success ? new Error(qsTr("The issue %1 was not found.")
                                                        .arg(issueId)) : err)
                return
            }
            _startWorklog(tempId, issueId, false, issue)
            _queueWorklogPost(tempId, appStorage.unsavedWorklogs[tempId], "create",
                              String(issueId), started, timeSpentSeconds, comment)
        })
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
        _storeUnsavedWorklogs()
        _requestRefresh()
        _sendWorklogPost(tempId)
    }

    function _isAlikeWorklog(worklog, box) {
        return !!worklog && String(worklog.issueId) === box.issueId
                && Number(worklog.timeSpentSeconds) === Number(box.timeSpentSeconds)
                && (worklog.comment ? worklog.comment : "") === (box.comment ? box.comment : "")
                && Math.abs(JiraDates.parse(worklog.started).getTime()
                            - JiraDates.parse(box.started).getTime()) < 1000
    }

    function _alikeWorklogIds(issueId, started, timeSpentSeconds, comment) {
        var box = { issueId: issueId, started: started, timeSpentSeconds: timeSpentSeconds,
                    comment: comment }
        var saved = appStorage.savedWorklogs
        return Object.keys(saved).filter(function (id) { return _isAlikeWorklog(saved[id], box) })
    }

    function _sendWorklogPost(tempId) {
        var key = "post:" + tempId
        var entry = appStorage.unsavedWorklogs[tempId]
        if (!entry || !entry.outbox || _writesInFlight[key])
            return
        if (_isLingering("/rest/api/2/issue/" + entry.outbox.issueId + "/worklog")) {
            retryTimer.start()
            return
        }
        _writesInFlight = _with(_writesInFlight, key, true)
        var box = entry.outbox
        var earlierAttempt = box.attempts > 0
        box.attempts += 1
        _storeUnsavedWorklogs()
        var post = function () {
            _doRequest("POST", "/rest/api/2/issue/" + box.issueId + "/worklog",
                       _worklogBody(box.started, box.timeSpentSeconds, box.comment),
                       function (statusCode, response, err) {
                _writesInFlight = _without(_writesInFlight, key)
                var outcome = _writeOutcome(statusCode, [201], response, true)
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
                _writesInFlight = _without(_writesInFlight, key)
                return
            }
            if (found === undefined) {
                _writesInFlight = _without(_writesInFlight, key)
                _worklogPostUnknown(tempId, response, err)
            } else if (found) {
                _writesInFlight = _without(_writesInFlight, key)
                _worklogPostDone(tempId, worklogs[0])
                _deleteResentCopies(box, worklogs[0], worklogs)
            } else {
                post()
            }
        })
    }

    // Looks among the issue's worklogs (which Jira lists at once, unlike worklog/updated) for
    // the ones this creation made: callback(true, worklogs), callback(false) when there is
    // none, callback(undefined, response, err) when Jira could not tell.
    function _findSentWorklog(box, callback) {
        var startedMs = JiraDates.parse(box.started).getTime()
        _doRequest("GET", "/rest/api/2/issue/" + box.issueId + "/worklog",
                   { startedAfter: startedMs - 1000, startedBefore: startedMs + 1000 },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response) || !Array.isArray(response.worklogs)
                    || !response.worklogs.every(_isReadableWorklog)) {
                callback(undefined, response,
                         statusCode === 200 ? _answerError("unreadable worklogs") : err)
                return
            }
            var mine = response.worklogs.filter(function (worklog) {
                return _isOwnWorklog(worklog) && _isAlikeWorklog(worklog, box)
                        && box.known.indexOf(String(worklog.id)) < 0
            })
            if (mine.length > 0)
                callback(true, mine)
            else
                callback(false)
        })
    }

    // A worklog a synchronisation brought that an unconfirmed creation made settles that
    // creation: it is done and is never sent again, also while an attempt or a look for it is
    // under way (that one ends quietly; the user may change the worklog meanwhile, after which
    // no look would know it again).
    function _settleWorklogPostsWith(worklogs) {
        var unsaved = appStorage.unsavedWorklogs
        var settled = []
        for (var tempId in unsaved) {
            var box = unsaved[tempId] ? unsaved[tempId].outbox : undefined
            if (!box || box.attempts === 0)
                continue
            for (var i = 0; i < worklogs.length; ++i) {
                if (_isOwnWorklog(worklogs[i]) && _isAlikeWorklog(worklogs[i], box)
                        && box.known.indexOf(String(worklogs[i].id)) < 0) {
                    settled.push({ tempId: tempId, worklog: worklogs[i] })
                    break
                }
            }
        }
        for (var j = 0; j < settled.length; ++j) {
            var settledBox = unsaved[settled[j].tempId].outbox
            settledBox.settledWith = String(settled[j].worklog.id)
            _worklogPostDone(settled[j].tempId, settled[j].worklog)
            _checkForResentCopies(settledBox, settled[j].worklog)
        }
    }

    // A creation sent again may find that Jira did the earlier attempt after all, late (a
    // request the client gave up on at its own time-out). After each creation the issue's
    // worklogs are looked at (again later when Jira cannot tell), and copies this creation
    // made besides the one kept are deleted.
    property var _copyChecks: []
    property int _copyChecksRunning: 0

    function _checkForResentCopies(box, kept) {
        // An earlier attempt still under way may yet make a copy: look once it has ended.
        if (_isLingering("/rest/api/2/issue/" + box.issueId + "/worklog")) {
            _copyChecks = _copyChecks.concat([{ box: box, kept: kept }])
            retryTimer.start()
            return
        }
        _copyChecksRunning += 1
        _findSentWorklog(box, function (found, worklogs) {
            _copyChecksRunning -= 1
            if (found === undefined) {
                _copyChecks = _copyChecks.concat([{ box: box, kept: kept }])
                retryTimer.start()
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
            _writeWorklog({ kind: "delete", worklogId: String(worklogs[i].id),
                            issueId: box.issueId, quiet: true })
        }
    }

    function _worklogPostDone(tempId, worklog) {
        var entry = appStorage.unsavedWorklogs[tempId]
        var kind = entry && entry.outbox ? entry.outbox.kind : "save"
        console.debug("Added worklog")
        _keepWorklog(worklog)
        delete appStorage.unsavedWorklogs[tempId]
        _storeUnsavedWorklogs()
        _requestRefresh()
        _loadIssues([String(worklog.issueId)], [], function () {})
        if (kind === "create")
            worklogCreated(tempId, worklog)
        else
            worklogSaved(tempId, worklog)
    }

    function _worklogPostRefused(tempId, response, err) {
        console.debug("Error:", err)
        var entry = appStorage.unsavedWorklogs[tempId]
        if (!entry)
            return
        var kind = entry.outbox ? entry.outbox.kind : "save"
        if (kind === "create") {
            delete appStorage.unsavedWorklogs[tempId]
            _storeUnsavedWorklogs()
            _requestRefresh()
            createWorklogFailed(tempId, response, err)
            return
        }
        // Jira refused the worklog: the timer runs on, with the comment the user gave.
        delete entry.outbox
        entry.tracking = true
        _storeUnsavedWorklogs()
        _requestRefresh()
        saveWorklogFailed(response, err)
    }

    function _worklogPostUnknown(tempId, response, err) {
        console.debug("Worklog not confirmed by Jira, kept to send again:", tempId, err)
        var entry = appStorage.unsavedWorklogs[tempId]
        if (!entry || !entry.outbox)
            return
        if (!entry.outbox.told) {
            entry.outbox.told = true
            _storeUnsavedWorklogs()
            worklogPending(tempId, response, err)
        }
        retryTimer.start()
    }

    // Changes and deletions of one worklog go to Jira one after another; a further press of
    // the same change while one runs is ignored, a different one waits and replaces any other
    // waiting one.
    function _updateWorklog(worklogId, issueId, started, timeSpentSeconds, comment) {
        console.debug("Updating worklog:", worklogId, issueId, started, timeSpentSeconds,
                      comment)
        _writeWorklog({ kind: "update", worklogId: String(worklogId), issueId: String(issueId),
                        started: started, timeSpentSeconds: timeSpentSeconds,
                        comment: comment })
    }

    function _deleteWorklog(issueId, worklogId) {
        console.debug("Delete worklog:", issueId, worklogId)
        var entry = appStorage.unsavedWorklogs[worklogId]
        if (entry) {
            // A worklog not yet in Jira is dropped here, unless it is on its way.
            if (_writesInFlight["post:" + worklogId])
                return
            delete appStorage.unsavedWorklogs[worklogId]
            _storeUnsavedWorklogs()
            _requestRefresh()
            worklogDeleted(worklogId, undefined)
            return
        }
        _writeWorklog({ kind: "delete", worklogId: String(worklogId), issueId: String(issueId) })
    }

    // The bookkeeping maps of writes change often; each change makes a new map rather than
    // adding to and deleting from one object over and over.
    function _with(map, key, value) {
        var result = {}
        for (var k in map)
            result[k] = map[k]
        result[key] = value
        return result
    }

    function _without(map, key) {
        var result = {}
        for (var k in map) {
            if (k !== String(key))
                result[k] = map[k]
        }
        return result
    }

    function _sameWrite(a, b) {
        return !!a && !!b && JSON.stringify(a) === JSON.stringify(b)
    }

    function _writeWorklog(write) {
        var key = "worklog:" + write.worklogId
        var running = _writesInFlight[key]
        if (running) {
            if (_sameWrite(running, write) || _sameWrite(_queuedWorklogWrites[key], write)) {
                console.debug("Same write already under way, ignoring:", write.worklogId)
                return
            }
            _queuedWorklogWrites = _with(_queuedWorklogWrites, key, write)
            return
        }
        _retriedWorklogWrites = _without(_retriedWorklogWrites, key)
        var path = "/rest/api/2/issue/" + write.issueId + "/worklog/" + write.worklogId
        if (_isLingering(path)) {
            _retriedWorklogWrites = _with(_retriedWorklogWrites, key, write)
            retryTimer.start()
            return
        }
        _writesInFlight = _with(_writesInFlight, key, write)
        var finish = function () {
            _writesInFlight = _without(_writesInFlight, key)
            var next = _queuedWorklogWrites[key]
            _queuedWorklogWrites = _without(_queuedWorklogWrites, key)
            if (next)
                _writeWorklog(next)
        }
        var unknown = function (response, err) {
            console.debug("Write not confirmed by Jira, sending again later:", write.kind,
                          write.worklogId, err)
            _writesInFlight = _without(_writesInFlight, key)
            var next = _queuedWorklogWrites[key]
            _queuedWorklogWrites = _without(_queuedWorklogWrites, key)
            // A later change replaces this one; nothing replaces a deletion.
            if (next && write.kind !== "delete") {
                _writeWorklog(next)
                return
            }
            _retriedWorklogWrites = _with(_retriedWorklogWrites, key, write)
            retryTimer.start()
        }
        if (write.kind === "update") {
            _doRequest("PUT", path,
                       _worklogBody(write.started, write.timeSpentSeconds, write.comment),
                       function (statusCode, response, err) {
                var outcome = _writeOutcome(statusCode, [200], response, true)
                if (outcome === "unknown") {
                    unknown(response, err)
                    return
                }
                finish()
                if (outcome === "done") {
                    console.debug("Updated worklog")
                    _keepWorklog(response)
                    _requestRefresh()
                    _loadIssues([write.issueId], [], function () {})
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
        _doRequest("DELETE", path, {}, function (statusCode, response, err) {
            var outcome = _writeOutcome(statusCode, [204, 404], response, false)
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
                delete appStorage.savedWorklogs[write.worklogId]
                _storeSavedWorklogs()
                _requestRefresh()
                if (!write.quiet)
                    worklogDeleted(write.worklogId, response)
                return
            }
            console.debug("Error:", err)
            _loadIssues([write.issueId], [], function () {})
            if (!write.quiet)
                deleteWorklogFailed(response, err)
        })
    }

    function _hasPendingWrites() {
        if (Object.keys(_retriedWorklogWrites).length > 0 || _copyChecks.length > 0
                || Object.keys(_lingeringRequests).some(_isLingering)
                || _copyChecksRunning > 0 || Object.keys(_writesInFlight).length > 0)
            return true
        var unsaved = appStorage.unsavedWorklogs
        for (var tempId in unsaved) {
            if (unsaved[tempId] && unsaved[tempId].outbox)
                return true
        }
        return false
    }

    function _retryPendingWrites() {
        if (!_loggedIn)
            return
        var retried = _retriedWorklogWrites
        _retriedWorklogWrites = {}
        for (var key in retried)
            _writeWorklog(retried[key])
        var checks = _copyChecks
        _copyChecks = []
        for (var c = 0; c < checks.length; ++c)
            _checkForResentCopies(checks[c].box, checks[c].kept)
        var unsaved = appStorage.unsavedWorklogs
        for (var tempId in unsaved) {
            if (unsaved[tempId] && unsaved[tempId].outbox)
                _sendWorklogPost(tempId)
        }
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

    // A value as a JQL string: quoted, with the characters JQL escapes inside quotes escaped,
    // so that no id, key or text can change the query around it.
    function _jqlString(value) {
        return "\"" + String(value).replace(/\\/g, "\\\\").replace(/"/g, "\\\"")
                .replace(/'/g, "\\'").replace(/\n/g, "\\n").replace(/\r/g, "\\r")
                .replace(/\t/g, "\\t") + "\""
    }

    function _jqlList(values) {
        return "(" + values.map(_jqlString).join(",") + ")"
    }

    // Jira answers a search a page at a time; this many pages are the most a load follows.
    readonly property int _maxSearchPages: 100

    function _loadIssues(issueIds, issueKeys, callback) {
        var parts = []
        if (issueIds && issueIds.length > 0)
            parts.push("id in " + _jqlList(issueIds)) // qmllint disable type
        if (issueKeys && issueKeys.length > 0)
            parts.push("key in " + _jqlList(issueKeys))
        var jql = parts.join(" OR ")
        var found = []
        var loadPage = function (startAt, page) {
            _doRequest("POST", "/rest/api/2/search",
                       { "jql": jql, "expand": ["renderedFields"], "startAt": startAt,
                         "maxResults": 100 },
                       function (statusCode, response, err) {
                if (statusCode !== 200 || !_isObject(response)
                        || !Array.isArray(response.issues)) {
                    console.debug("Error:", err)
                    var failure = statusCode === 200 ? _answerError("no list of issues") : err
                    if (found.length > 0)
                        _mergeIssues(found)
                    callback(false, response, failure)
                    return
                }
                var issues = response.issues.filter(_isObject)
                found = found.concat(issues)
                var total = Number(response.total)
                var next = startAt + response.issues.length
                if (issues.length > 0 && isFinite(total) && next < total
                        && page < _maxSearchPages) {
                    loadPage(next, page + 1)
                    return
                }
                console.debug("Loaded", found.length, "of", response.total, "issues")
                _mergeIssues(found)
                callback(true, found, err)
            })
        }
        loadPage(0, 1)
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

    // Every search and every emptying of the rows starts a new generation; answers and worker
    // replies of an older one never replace the rows of a newer one.
    function _newSearchGeneration() {
        _searchGeneration += 1
        return _searchGeneration
    }

    function _clearSearchRows() {
        _newSearchGeneration()
        _searchWorklogsModel = []
    }

    function _queryIssues(jql) {
        console.debug("Search issues with jql:", JSON.stringify(jql))
        _clearSearchRows()
        var generation = _searchGeneration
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
                                       generation: generation, data: found })
        })
    }

    // The issue picker's answer, and for a text that is an issue key the issue of that key, so
    // that a key finds its issue even where the picker lists it nowhere.
    function _searchIssues(query) {
        console.debug("Search issues with query:", query)
        var generation = _newSearchGeneration()
        var pending = 1
        var exact = []
        var pickerAnswer
        var failed = false
        function finish() {
            pending -= 1
            if (pending > 0 || failed)
                return
            searchWorker.sendMessage({ action: "syncSearchModel", type: "search", query: query,
                                       generation: generation,
                                       data: { result: pickerAnswer, exact: exact,
                                               issues: appStorage.issues } })
        }
        var key = String(query).trim()
        if (/^[A-Za-z][A-Za-z0-9_]*-[0-9]+$/.test(key)) {
            pending += 1
            _doRequest("POST", "/rest/api/2/search",
                       { "jql": "key = " + _jqlString(key.toUpperCase()),
                         "validateQuery": "warn", "maxResults": 1 },
                       function (statusCode, response, err) {
                if (statusCode === 200 && _isObject(response) && Array.isArray(response.issues))
                    exact = response.issues
                finish()
            })
        }
        _doRequest("GET", "/rest/api/2/issue/picker",
                   { query: query, showSubTasks: true, currentJQL: "" },
                   function (statusCode, response, err) {
            if (statusCode !== 200 || !_isObject(response)) {
                console.debug("Error:", err)
                failed = true
                issuesSearched(query)
                searchIssuesFailed(query, response, err)
                return
            }
            pickerAnswer = response
            finish()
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
        _clearSearchRows()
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
            if (message.generation === dataModel._searchGeneration)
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
                // Rows built before the issues arrived show a bare time until rebuilt.
                dataModel._requestRefresh()
            }
            dataModel._postIssueMerge()
        }
    }

    Timer {
        id: answerWatchdog
        repeat: true
        onTriggered: dataModel._endOverdueRequests()
    }

    Timer {
        id: retryTimer
        interval: dataModel.retryInterval
        onTriggered: dataModel._retryPendingWrites()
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
            dataModel._beginSignIn()
            basicAuthClient.login(isCloudLogin, site, email, password)
        }
        function onOAuthLogin(authorizationCode) {
            dataModel._beginSignIn()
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
        function onClearSearchResults() { dataModel._clearSearchRows() }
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
