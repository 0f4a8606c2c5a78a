import QtQuick
import Sarvo 4.0

// The application's single store: performs the dispatcher's actions against Jira, keeps what
// it learned in a local store and offers it to the pages as properties, list models, signals
// and functions. Pages never change it directly. Each concern has a document of its own
// (sign-in and transport, synchronisation, unsaved worklogs, changes, issues, search); this
// one holds the interface, the state the pages follow, and the order in which they act at
// start-up, sign-in, sign-out and site switch.
Item {
    id: dataModel

    // Public interface
    property Item dispatcher: null

    readonly property bool loading: session.numRequests > 0
    readonly property alias loggedIn: session.loggedIn
    readonly property alias initialized: dataModel._initialized
    readonly property alias initialDataLoaded: dataModel._initialDataLoaded
    readonly property alias reloadingWorklogs: dataModel._reloadingWorklogs
    // The worklog list is empty while its rows are still being built from the stored worklogs
    // and timers (with a year of them stored that takes a while): they are coming.
    readonly property alias rowsComing: worklogRows.rowsComing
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
    readonly property alias favoriteFilters: issueSearch.favoriteFilters
    readonly property alias favorites: favoritesController

    readonly property alias cloudBaseUrl: session.cloudBaseUrl
    readonly property alias authorizationUrl: session.authorizationUrl
    readonly property alias redirectUri: session.redirectUri
    readonly property alias jiraSiteName: session.jiraSiteName
    readonly property alias jiraBaseUrl: session.jiraBaseUrl
    readonly property alias jiraSiteBaseUrl: session.jiraSiteBaseUrl
    readonly property alias jiraCloudSites: session.jiraCloudSites
    readonly property alias jiraCloudId: session.jiraCloudId
    readonly property alias userProfile: session.profile
    // Why the user was signed out without asking for it ("" otherwise); the sign-in page
    // shows it. A new sign-in attempt clears it.
    readonly property alias signOutMessage: session.signOutMessage
    // Why the worklogs cannot be shown yet ("" when they can): the signed-in user's profile,
    // by which they are told apart, could not be loaded. It is asked for again meanwhile.
    readonly property alias profileProblem: dataModel._profileProblem
    // Why no worklogs can be shown ("" while they can): none were loaded since the start or
    // the last Clear Cache, and loading them from Jira failed. They are asked for again
    // meanwhile.
    readonly property alias loadProblem: dataModel._loadProblem
    // Why Jira no longer takes the sign-in and how to sign in again ("" while it does).
    readonly property alias signInRefused: session.signInRefused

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
    // Something about a worklog on its way the user should check in Jira.
    signal worklogNotice(string tempId, string message)

    // The local store could not save or read (message in the user's words); what it could
    // not store is not shown as kept.
    signal storageFailed(string message)
    // The sign-in holds for this run only: the platform's secure store did not keep its
    // secrets (message in the user's words).
    signal signInNotKept(string message)
    // Where the local store was moved when it could not be read ("" while it was not): a
    // fresh store took its place, and the data is fetched again from Jira.
    readonly property string storageResetPath: appStorage.storageResetPath
    // Why the local store's last write failed ("" once one succeeds; see Storage.writeFailure).
    readonly property string storageWriteFailure: appStorage.failure

    // Every request to Jira ends within this time (milliseconds); tests shorten it.
    property int requestTimeout: 30000
    // Time between attempts to reach Jira with writes it has not confirmed; tests shorten it.
    property int retryInterval: 30000

    function getWorkdayTotal(workday) {
        return worklogRows.workdayTotal(workday)
    }

    function getCurrentWorkdayTotal() {
        return getWorkdayTotal(_currentDate.toLocaleDateString(Qt.locale(), workdayFormat))
    }

    function getWeekNumber(date) {
        return worklogRows.weekNumber(date)
    }

    function getCurrentWeekNumber() {
        return getWeekNumber(new Date(_currentDate.getTime()))
    }

    function getCurrentWeekTotal() {
        return worklogRows.weekTotal(_currentDate)
    }

    function hasUnsavedWorklogs() {
        var unsaved = appStorage.unsavedWorklogs
        return !!unsaved && Object.keys(unsaved).length > 0
    }

    // How many stopped or entered worklogs of the account signed in Jira does not have yet.
    // They are kept across sign-outs, site switches and Clear Cache.
    function unsentWorklogCount() {
        return unsavedWorklogs.unsentCount()
    }

    // How many of those were made before the account signed in was known (its profile did not
    // load): a sign-out asks for the profile first, and they are sent only when it comes.
    function unsentWorklogsOfUnknownAccount() {
        return unsavedWorklogs.unsentOfUnknownAccount()
    }

    // What ending the application now would lose or bring back: the user's stops, entries,
    // changes, deletions and discards held in memory only, since the store could not write
    // them (it is tried once more first). {entries, stops, discards, changes, worklogs}: see
    // LocalStore.unkeptWork; all 0 when the user's work is on disk.
    function unkeptWork() {
        return appStorage.unkeptWork()
    }

    // Why a local store cannot save (a `Storage.writeFailure`), in the user's words.
    function storageFailureText(reason) {
        return appStorage.failureText(reason)
    }

    function hasIssue(issueId) {
        return issueCache.hasIssue(issueId)
    }

    function getIssueIdForKey(key) {
        return issueCache.getIssueIdForKey(key)
    }

    // A new state for the authorisation request; the sign-in page calls it before it opens
    // `authorizationUrl` again.
    function renewAuthorizationState() {
        session.renewAuthorizationState()
    }

    // Internals
    property bool _reloadingWorklogs: false
    // A refresh was asked for while one ran.
    property bool _reloadAgain: false
    property bool _initialized: false
    property bool _initialDataLoaded: false
    property string _profileProblem: ""
    // Whether a synchronisation succeeded since the start or the last clearing of the cache.
    property bool _worklogsLoaded: false
    property string _loadProblem: ""
    property date _currentDate: new Date()

    // True while a write the user asked for has not been settled with Jira.
    function _hasPendingWrites() {
        return worklogChanges.hasPendingWrites() || unsavedWorklogs.hasPendingWrites()
                || session.hasLingeringRequests()
    }

    function _readStore() {
        appStorage.readStore()
        worklogChanges.takeStored()
    }

    function _clearCache() {
        _worklogsLoaded = false
        _loadProblem = ""
        // The writes waiting and the copy checks stay, each for its owner: they are the
        // user's work, and a copy left in Jira is a worklog twice, whatever the cache holds.
        worklogRows.clear()
        issueCache.clear()
        appStorage.clearCache()
    }

    function _requestRefresh() {
        worklogRows.requestRefresh()
    }

    // A synchronisation kept or removed worklogs since the rows were last rebuilt for one.
    // The rows follow at its end, once the issues of the new worklogs are in the cache, so
    // that they never show a bare time meanwhile.
    property bool _syncChangedWorklogs: false

    function _refreshAfterSync() {
        if (!_syncChangedWorklogs)
            return
        _syncChangedWorklogs = false
        _requestRefresh()
    }

    // Loading after start, sign-in and site switch. Nothing is synchronised before the user's
    // profile is known: the worklogs are told apart by it.
    function _loadData() {
        if (!session.loggedIn)
            return
        _loadProfile(function (success) {
            if (success)
                _synchronise()
        }, true)
    }

    // callback(true) once the profile is known (asked for again with `reload`);
    // callback(false, response, err) when it could not be loaded, after which it is asked for
    // again a little later.
    function _loadProfile(callback, reload) {
        if (session.profile && !reload) {
            callback(true)
            return
        }
        profileRetryTimer.stop()
        session.loadProfile(function (success, response, err) {
            if (!success) {
                console.debug("Error: profile not loaded, worklogs wait for it:", err)
                _profileProblem = session.signInRefused !== ""
                        ? session.signInRefused
                        : qsTr("Your Jira profile could not be loaded, so your "
                               + "worklogs cannot be shown yet. Trying again…")
                profileRetryTimer.start()
                callback(false, response, err ? err : new Error(_profileProblem))
                return
            }
            console.debug("Successfully loaded profile, load data")
            _profileProblem = ""
            callback(true)
        })
    }

    function _synchronise() {
        var generation = appStorage.cacheGeneration
        worklogSync.loadUpdatedWorklogs(function (updatedLoaded, response, err) {
            worklogSync.loadDeletedWorklogs(function (deletedLoaded) {
                _refreshAfterSync()
                _initialDataLoaded = true
                _noteLoadOutcome(updatedLoaded && deletedLoaded, generation)
                _retryPendingWrites()
            })
        })
        issueSearch.loadFavouriteFilters()
        issueCache.loadFavoriteIssues()
    }

    function _reloadWorklogs() {
        // Signed out (a sign-out Jira Cloud forced a moment ago, say) nothing can be asked
        // for, and nothing would end the refresh.
        if (!session.loggedIn)
            return
        // A refresh asked for while one runs follows it. Beside it, the second could pass a
        // deletion that the first one's answer, given by Jira just before, brings back after.
        if (_reloadingWorklogs) {
            console.debug("Refresh under way, another follows it")
            _reloadAgain = true
            return
        }
        console.debug("Reload worklogs")
        _reloadingWorklogs = true
        var generation = appStorage.cacheGeneration
        if (!session.profile) {
            // The start's own load may still wait for its retry; this one asks at once.
            _loadProfile(function (known, response, err) {
                _reloadingWorklogs = false
                if (!known) {
                    _noteLoadOutcome(false, generation)
                    reloadWorkLogsFailed(response, err)
                    _reloadAgain = false
                    return
                }
                _synchronise()
            })
            return
        }
        worklogSync.loadUpdatedWorklogs(function (success, response, err) {
            if (!success) {
                _reloadingWorklogs = false
                _noteLoadOutcome(false, generation)
                reloadWorkLogsFailed(response, err)
                _reloadOnceMore()
                return
            }
            worklogSync.loadDeletedWorklogs(function (deletedLoaded, deletedResponse,
                                                      deletedErr) {
                _refreshAfterSync()
                _reloadingWorklogs = false
                _noteLoadOutcome(deletedLoaded, generation)
                if (!deletedLoaded) {
                    reloadWorkLogsFailed(deletedResponse, deletedErr)
                    _reloadOnceMore()
                    return
                }
                _retryPendingWrites()
                _reloadOnceMore()
            })
        })
    }

    // A failed load leaves nothing to show only while none succeeded since the cache was
    // cleared; then the page tells so and the load is tried again with the profile's retry. A
    // load the cache was cleared under tells nothing of the worklogs now wanted.
    function _noteLoadOutcome(loaded, generation) {
        if (generation !== appStorage.cacheGeneration)
            return
        if (loaded) {
            _worklogsLoaded = true
            _loadProblem = ""
            return
        }
        if (_worklogsLoaded || !session.loggedIn)
            return
        _loadProblem = qsTr("Your worklogs could not be loaded from Jira. Trying again…")
        profileRetryTimer.start()
    }

    function _reloadOnceMore() {
        if (!_reloadAgain || !session.loggedIn)
            return
        _reloadAgain = false
        _reloadWorklogs()
    }

    function _retryPendingWrites() {
        if (!session.loggedIn)
            return
        worklogChanges.retry()
        unsavedWorklogs.retry()
    }

    function _deleteWorklog(issueId, worklogId) {
        console.debug("Delete worklog:", issueId, worklogId)
        var settled = unsavedWorklogs.settledWorklog(worklogId)
        if (unsavedWorklogs.isUnsaved(worklogId))
            unsavedWorklogs.discard(worklogId)
        else if (settled)
            unsavedWorklogs.deleteCreated(settled.issueId, settled.worklogId)
        else
            unsavedWorklogs.deleteCreated(issueId, worklogId)
    }

    function _changeJiraSite(siteId) {
        if (!session.changeSite(siteId))
            return
        _profileProblem = ""
        _initialDataLoaded = false
        issueSearch.clear()
        _clearCache()
        _requestRefresh()
        _loadData()
    }

    // Start-up. The stored session decides the page shown at once. With a session, reading
    // the stored worklogs and the first synchronisation wait until the window's first frame
    // is handed to the render thread and run while it is drawn: their rows come from the
    // worker after that frame anyway, and done before it they only delay it.
    Component.onCompleted: {
        var signedIn = session.restore()
        if (!signedIn)
            _readStore()
        _initialized = true
        if (signedIn) {
            var window = dataModel.Window.window
            if (window) {
                _startAfterFirstFrame.target = window
                _firstFrameOverdue.start()
            } else {
                _startStoredSession()
            }
        }
    }

    // Set once the stored session's data is read, or a sign-in read it.
    property bool _storedSessionStarted: false

    // Runs once: after the first frame, or before an action that needs the stored data if
    // one comes first.
    function _startStoredSession() {
        _startAfterFirstFrame.target = null
        _firstFrameOverdue.stop()
        if (_storedSessionStarted)
            return
        _storedSessionStarted = true
        if (!session.loggedIn)
            return
        _readStore()
        _requestRefresh()
        _loadData()
    }

    // A window that is not shown draws no frame.
    Timer {
        id: _firstFrameOverdue
        interval: 1000
        onTriggered: dataModel._startStoredSession()
    }

    // Emitted on the render thread once a frame's scene is taken over; the handler runs on
    // this thread while the frame is drawn.
    Connections {
        id: _startAfterFirstFrame
        target: null
        ignoreUnknownSignals: true

        function onAfterSynchronizing() { dataModel._startStoredSession() }
    }

    LocalStore {
        id: appStorage

        onStorageError: errorData => {
            if (errorData && errorData.reason && !quiet)
                dataModel.storageFailed(failureText(errorData.reason))
        }
        // What a failed read left out is here now: its changes wait to be sent, its unsent
        // worklogs too, and the rows show them.
        onReadAgain: {
            if (session.profile)
                unsavedWorklogs.takeUpAccount()
            worklogChanges.takeStored()
            dataModel._requestRefresh()
            retryTimer.start()
        }
    }

    JiraSession {
        id: session
        appStorage: appStorage
        settings: dataModel.buildSettings
        requestTimeout: dataModel.requestTimeout

        onSignedIn: (isCloudLogin, site, email) => {
            dataModel._storedSessionStarted = true
            dataModel._profileProblem = ""
            dataModel._readStore()
            dataModel._requestRefresh()
            dataModel.userLoggedIn(isCloudLogin, site, email)
            dataModel._synchronise()
        }
        onLoginFailed: (error, isCloudLogin, site, email) => {
            dataModel.loginFailed(error, isCloudLogin, site, email)
        }
        onSignInNotKept: message => dataModel.signInNotKept(message)
        onSignedOut: {
            profileRetryTimer.stop()
            dataModel._profileProblem = ""
            dataModel._initialDataLoaded = false
            // Requests under way end without an answer: nothing else would end the refresh.
            dataModel._reloadingWorklogs = false
            dataModel._reloadAgain = false
            dataModel._clearCache()
        }
    }

    WorklogRows {
        id: worklogRows
        store: appStorage
    }

    IssueCache {
        id: issueCache
        session: session
        store: appStorage

        onIssueLoaded: issueId => dataModel.issueLoaded(issueId)
        onIssueLoadedByKey: key => dataModel.issueLoadedByKey(key)
        onLoadIssueFailed: (issueId, response, err) => {
            dataModel.loadIssueFailed(issueId, response, err)
        }
        onLoadIssueByKeyFailed: (key, response, err) => {
            dataModel.loadIssueByKeyFailed(key, response, err)
        }
        // Rows built before the issues arrived show a bare time until rebuilt.
        onMerged: dataModel._requestRefresh()
    }

    IssueSearch {
        id: issueSearch
        session: session
        issueCache: issueCache

        onIssuesQueried: jql => dataModel.issuesQueried(jql)
        onQueryIssuesFailed: (jql, response, err) => {
            dataModel.queryIssuesFailed(jql, response, err)
        }
        onIssuesSearched: query => dataModel.issuesSearched(query)
        onSearchIssuesFailed: (query, response, err) => {
            dataModel.searchIssuesFailed(query, response, err)
        }
    }

    WorklogChanges {
        id: worklogChanges
        session: session
        store: appStorage
        issueCache: issueCache
        worklogRows: worklogRows

        onWorklogUpdated: (worklogId, response) => dataModel.worklogUpdated(worklogId, response)
        onUpdateWorklogFailed: (worklogId, response, err) => {
            dataModel.updateWorklogFailed(worklogId, response, err)
        }
        onWorklogDeleted: (worklogId, response) => dataModel.worklogDeleted(worklogId, response)
        onDeleteWorklogFailed: (response, err) => dataModel.deleteWorklogFailed(response, err)
        onRetryWanted: retryTimer.start()
        onWriteNotKept: message => dataModel.storageFailed(message)
    }

    UnsavedWorklogs {
        id: unsavedWorklogs
        session: session
        store: appStorage
        issueCache: issueCache
        worklogRows: worklogRows
        worklogChanges: worklogChanges

        onWorklogSaved: (tempId, worklog) => dataModel.worklogSaved(tempId, worklog)
        onSaveWorklogFailed: (response, err) => dataModel.saveWorklogFailed(response, err)
        onWorklogCreated: (tempId, response) => dataModel.worklogCreated(tempId, response)
        onCreateWorklogFailed: (tempId, response, err) => {
            dataModel.createWorklogFailed(tempId, response, err)
        }
        onWorklogDeleted: (worklogId, response) => dataModel.worklogDeleted(worklogId, response)
        onWorklogPending: (tempId, response, err) => {
            dataModel.worklogPending(tempId, response, err)
        }
        onWorklogNotice: (tempId, message) => dataModel.worklogNotice(tempId, message)
        onWorklogNotKept: (tempId, message) => dataModel.storageFailed(message)
        onRetryWanted: retryTimer.start()
    }

    WorklogSync {
        id: worklogSync
        session: session
        store: appStorage
        issueCache: issueCache
        unsavedWorklogs: unsavedWorklogs

        // A synchronisation that brought nothing leaves the rows as they are.
        onWorklogsChanged: dataModel._syncChangedWorklogs = true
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
                issueCache.loadIssues([issueId], [], function () {})
        }
    }

    JsonListModel {
        id: worklogsListModel
        keyField: "id"
        fields: ["id", "title", "started", "tracking", "timeSpent", "timeSpentSeconds",
                 "imageSrc", "description", "comment", "issueId"]
        source: worklogRows.rows.slice(0, 100)
    }

    JsonListModel {
        id: searchListModel
        keyField: "id"
        fields: ["id", "key", "summaryText", "statusName", "statusColorName", "img"]
        source: issueSearch.rows
    }

    JsonListModel {
        id: issuesListModel
        keyField: "id"
        fields: ["id", "key", "fields"]
        source: {
            var cache = appStorage.issues
            return issueCache.sortedIssueIds(cache).map(function (id) { return cache[id] })
        }
    }

    Timer {
        id: profileRetryTimer
        interval: dataModel.retryInterval
        onTriggered: dataModel._loadData()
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
            session.loginBasic(isCloudLogin, site, email, password)
        }
        function onOAuthLogin(authorizationCode) { session.loginOAuth(authorizationCode) }
        function onLogout() {
            session.logout()
            dataModel._requestRefresh()
        }
        function onReloadWorklogs() {
            dataModel._startStoredSession()
            dataModel._reloadWorklogs()
        }
        function onClearCache() {
            dataModel._startStoredSession()
            dataModel._clearCache()
            dataModel._requestRefresh()
        }
        function onSearchIssues(query) {
            dataModel._startStoredSession()
            issueSearch.searchIssues(query)
        }
        function onClearSearchResults() { issueSearch.clear() }
        function onQueryIssues(jql) {
            dataModel._startStoredSession()
            issueSearch.queryIssues(jql)
        }
        function onLoadIssueByKey(key) {
            dataModel._startStoredSession()
            issueCache.loadIssueByKey(key)
        }
        function onLoadIssue(issueId) {
            dataModel._startStoredSession()
            issueCache.loadIssue(issueId)
        }
        function onStartWorklog(tempId, issueId) {
            dataModel._startStoredSession()
            unsavedWorklogs.startWorklog(tempId, String(issueId), true)
        }
        function onSaveWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
            dataModel._startStoredSession()
            unsavedWorklogs.saveWorklog(tempId, issueId, started, timeSpentSeconds, comment)
        }
        function onUpdateWorklog(worklogId, issueId, started, timeSpentSeconds, comment) {
            dataModel._startStoredSession()
            unsavedWorklogs.updateCreated(worklogId, issueId, started, timeSpentSeconds, comment)
        }
        function onCreateWorklog(tempId, issueId, started, timeSpentSeconds, comment) {
            dataModel._startStoredSession()
            unsavedWorklogs.createWorklog(tempId, String(issueId), started, timeSpentSeconds,
                                          comment)
        }
        function onDeleteWorklog(issueId, worklogId) {
            dataModel._startStoredSession()
            dataModel._deleteWorklog(issueId, worklogId)
        }
        function onRemoveRunningWorklog(tempId) {
            dataModel._startStoredSession()
            unsavedWorklogs.removeRunningWorklog(tempId)
        }
        function onChangeJiraSite(siteId) {
            dataModel._startStoredSession()
            dataModel._changeJiraSite(siteId)
        }
    }
}
