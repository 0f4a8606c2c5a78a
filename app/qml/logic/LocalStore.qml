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

    // Both return whether the map is on disk now.
    function storeSavedWorklogs() {
        return setValue("savedWorklogs", savedWorklogs) === 1
    }

    function storeUnsavedWorklogs() {
        if (Object.keys(unsavedWorklogs).length > 0)
            return setValue("unsavedWorklogs", unsavedWorklogs) === 1
        clearValue("unsavedWorklogs")
        return writeFailure === ""
    }

    // Why the store cannot save, in the user's words (see Storage.writeFailure).
    function failureText(reason) {
        var cause = reason === "full" ? qsTr("the disk is full")
                  : reason === "readonly" ? qsTr("its data folder is read-only")
                  : reason === "damaged" ? qsTr("its stored data cannot be read")
                  : qsTr("its data folder cannot be written")
        return qsTr("Zolu cannot save its data: %1").arg(cause)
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
