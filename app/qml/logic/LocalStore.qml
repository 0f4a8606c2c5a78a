import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// The data model's store: the worklogs, running timers, issues and favourites of the account
// signed in, and the points up to which the worklogs are synchronised. Internal to the data
// model.
Storage {
    id: store

    property date lastWorklogUpdatedLoadDate: new Date()
    property date lastWorklogDeletedLoadDate: new Date()
    property var savedWorklogs: ({})
    property var unsavedWorklogs: ({})
    property var issues: ({})
    property var favoriteIssues: []

    // How far back a synchronisation without a stored sync point reaches.
    readonly property int defaultHistoryDays: 14

    function readStore() {
        lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
        // The favourites before the issues: the favourites model then filters the cached
        // issues once, not once for each.
        var favorites = getValue("favorites")
        favoriteIssues = Array.isArray(favorites) ? favorites : []
        issues = _readMap("issues")
        savedWorklogs = _readMap("savedWorklogs")
        unsavedWorklogs = _readMap("unsavedWorklogs")
    }

    function storeSavedWorklogs() {
        setValue("savedWorklogs", savedWorklogs)
    }

    function storeUnsavedWorklogs() {
        if (Object.keys(unsavedWorklogs).length > 0)
            setValue("unsavedWorklogs", unsavedWorklogs)
        else
            clearValue("unsavedWorklogs")
    }

    // A worklog as Jira has it, kept among the saved ones.
    function keepWorklog(worklog) {
        worklog.tracking = false
        savedWorklogs[worklog.id] = worklog
        storeSavedWorklogs()
    }

    // Drops the issues, worklogs, running timers and both synchronisation points.
    function clearCache() {
        clearValue("issues")
        clearValue("savedWorklogs")
        clearValue("unsavedWorklogs")
        issues = _readMap("issues")
        savedWorklogs = _readMap("savedWorklogs")
        unsavedWorklogs = _readMap("unsavedWorklogs")
        clearValue("lastWorklogUpdatedLoadDate")
        clearValue("lastWorklogDeletedLoadDate")
        lastWorklogUpdatedLoadDate = _readDate("lastWorklogUpdatedLoadDate")
        lastWorklogDeletedLoadDate = _readDate("lastWorklogDeletedLoadDate")
    }

    function _readDate(key) {
        var stored = getValue(key)
        var date = stored ? new Date(stored) : new Date(NaN)
        if (isNaN(date.getTime()))
            return new Date(Date.now() - defaultHistoryDays * 24 * 3600 * 1000)
        return date
    }

    function _readMap(key) {
        var stored = getValue(key)
        return JiraData.isObject(stored) ? stored : {}
    }
}
