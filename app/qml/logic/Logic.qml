import QtQuick
import Sarvo 4.0
import "Links.js" as Links

// The application's action dispatcher: pages and components emit its signals, the data model
// performs them. It also offers the small helpers the pages share and logs usage events.
Item {
    id: logic

    // Actions
    signal login(bool isCloudLogin, string site, string email, string password)
    signal oAuthLogin(string authorizationCode)
    signal logout
    signal reloadWorklogs
    signal clearCache
    signal searchIssues(string query)
    signal clearSearchResults
    signal queryIssues(string jql)
    signal loadIssueByKey(string key)
    signal loadIssue(string issueId)
    signal startWorklog(string tempId, var issueId)
    signal saveWorklog(string tempId, var issueId, string started, int timeSpentSeconds,
                       string comment)
    signal updateWorklog(string worklogId, var issueId, string started, int timeSpentSeconds,
                         string comment)
    signal createWorklog(string tempId, var issueId, string started, int timeSpentSeconds,
                         string comment)
    signal deleteWorklog(var issueId, string worklogId)
    signal removeRunningWorklog(string tempId)
    signal showEditWorklogHint
    signal changeJiraSite(string siteId)

    // The analytics item (null until its plugin is available) and the device id it reported.
    readonly property var analytics: _services.item ? _services.item.analytics : null // qmllint disable type
    readonly property string deviceId: _services.item ? _services.item.deviceId : "" // qmllint disable type

    function doSearch(query) {
        if (query === "")
            clearSearchResults()
        else if (query.length >= 2)
            searchIssues(query)
    }

    function createTempWorklogId() {
        var now = new Date().toISOString().replace("Z", "+0000")
        // Ids made within the same millisecond differ by their sequence number.
        _tempIdSequence += 1
        return "UNSAVED_" + Qt.md5(now + "#" + _tempIdSequence)
    }

    function startNewWorklog(issueId) {
        startWorklog(createTempWorklogId(), issueId)
    }

    function isTempWorklog(worklog) {
        return !!worklog && String(worklog.id).indexOf("UNSAVED_") === 0
    }

    function clearCacheAndReload() {
        var settings = _settings()
        if (settings) {
            settings.clearValue("firstAddedWorklog")
            settings.clearValue("firstWorklogEdit")
        }
        clearCache()
        reloadWorklogs()
    }

    function getUrlParameter(url, name) {
        var escaped = String(name).replace("[", "\\[").replace("]", "\\]")
        var match = new RegExp("[?&]" + escaped + "=([^&#]*)").exec(String(url))
        if (!match)
            return ""
        var value = match[1].replace(/\+/g, " ")
        try {
            return decodeURIComponent(value)
        } catch (e) {
            // A stray "%" is not an escape: keep the text as it came.
            return value
        }
    }

    function logEvent(event, keyValueMap) {
        console.debug("[ANALYTICS] Log", event)
        if (_publishBuild() && analytics)
            analytics.logEvent(event, keyValueMap ? keyValueMap : {})
    }

    function logUser(userId) {
        console.debug("[ANALYTICS] Set user", userId)
        if (_publishBuild() && analytics)
            analytics.userId = userId ? userId : ""
    }

    function contactUs(subject) {
        Links.open("mailto:" + _buildSetting("supportAddress")
                            + "?subject=[Zolu App] " + subject)
    }

    function openStoreRatingPage() {
        var identifier = System.appIdentifier
        if (System.isPlatform(System.IOS))
            Links.open("https://apps.apple.com/app/" + identifier
                                + "?action=write-review")
        else
            Links.open("https://play.google.com/store/apps/details?id=" + identifier)
    }

    // Internals
    property int _tempIdSequence: 0

    function _publishBuild() {
        return System.publishBuild
    }

    function _buildSetting(name) {
        return typeof zoluBuildSettings !== "undefined" && zoluBuildSettings
                && zoluBuildSettings[name] !== undefined ? zoluBuildSettings[name] : ""
    }

    function _settings() {
        return typeof app !== "undefined" && app && app.settings ? app.settings : null
    }

    // The analytics and deep-link items, kept in a document of their own so that the
    // dispatcher works (logging to the debug output only) where their plugins are missing.
    Loader {
        id: _services
        source: "LogicServices.qml"
        onLoaded: item.logic = logic
    }
}
