import QtQuick
import QtQuick.Controls
import Sarvo 4.0
import "logic"

// The application window: owns the data model, the view helper and the dispatcher, applies
// the theme, and shows either the sign-in page or the navigation sections.
App {
    id: app

    readonly property bool useSplitView: Theme.isDesktop ? width > dp(720) : tablet

    function backClicked() {
        var item = navigation.currentNavigationItem
        var stack = item ? item.navigationStack : null // qmllint disable type
        if (!stack || stack.depth <= 1)
            navigation.currentIndex = 0
        else
            stack.pop()
    }

    function _firstWorklogHintCheck() {
        if (settings.getValue("firstAddedWorklog") === undefined) {
            settings.setValue("firstAddedWorklog", true)
            hints.openSwipeWorklogs()
        }
    }

    // The native message box runs an event loop of its own: it opens in the next turn.
    function _showError(text, response, err) {
        var message = text + "\n" + viewHelper.errorMessage(response, err)
        Qt.callLater(function () { NativeDialog.confirm(qsTr("Error"), message, null, false) })
    }

    // Whether the worklog editor of `worklogId` is open in a section (it tells the outcome of
    // the change itself).
    function _editorOpenFor(worklogId) {
        for (var i = 0; i < navigation.count; ++i) {
            var item = navigation.getNavigationItem(i)
            var stack = item ? item.navigationStack : null
            for (var d = 0; stack && d < stack.depth; ++d) {
                var page = stack.getPage(d, StackView.DontLoad) // qmllint disable type
                if (page && page.worklog && page.isNewWorklog === false
                        && String(page.worklog.id) === String(worklogId))
                    return true
            }
        }
        return false
    }

    // What the local stores could not keep. The first trouble after a user's action (a
    // dispatcher action; its writes may come a turn later) is told, however often it was told
    // before: each action that cannot be kept is told at that action. Trouble of the
    // application's own writes in the background is told once for each kind; a write that
    // succeeds again makes the next trouble worth telling. Troubles of one turn are told
    // together, in one message.
    //   _storageTroubleQueued: messages of this turn not told yet
    //   _userActed: a dispatcher action ran since trouble was last told
    //   _storageTroubleTold: the messages last told together (a retry in the background that
    //   fails as before is not told again because another message came with it)
    property var _storageTroubleTold: []
    property var _storageTroubleQueued: []
    property bool _userActed: false
    property bool _storageResetTold: false

    function _tellStorageTrouble(message) {
        if (_storageTroubleQueued.indexOf(message) < 0)
            _storageTroubleQueued = _storageTroubleQueued.concat([message])
        storageTroubleTurn.start()
    }

    // Told in the next turn of the event loop, with every trouble of this one.
    Timer {
        id: storageTroubleTurn
        interval: 0
        onTriggered: app._flushStorageTrouble()
    }

    function _noteUserAction() {
        _userActed = true
    }

    function _flushStorageTrouble() {
        var acted = _userActed
        var messages = _storageTroubleQueued.filter(function (message) {
            return acted || app._storageTroubleTold.indexOf(message) < 0
        })
        _storageTroubleQueued = []
        if (messages.length === 0)
            return
        _userActed = false
        _storageTroubleTold = messages
        NativeDialog.confirm(qsTr("Error"), messages.join("\n"), null, false)
    }

    // Says what happened to a store that could not be read: it was moved aside and started
    // afresh with what could still be read; what could not be read (a running timer, worklogs
    // not yet in Jira) is only in the moved file. Whether the worklogs come again from Jira
    // depends on whether the sign-in could be read.
    function _storageResetText() {
        if (!dataModel.storageResetPath) {
            return qsTr("Zolu could not read its settings. It started them afresh with what "
                        + "could still be read; the damaged file was kept at:\n%1")
                    .arg(app.settings.storageResetPath)
        }
        var next = dataModel.loggedIn
                ? qsTr("Your worklogs are fetched again from Jira.")
                : qsTr("Sign in again to fetch your worklogs from Jira.")
        return qsTr("Zolu could not read its local data. It started afresh with what could "
                    + "still be read; the damaged file was kept at:\n%1\nA running timer or a "
                    + "worklog not yet sent to Jira that could not be read is not restored: it "
                    + "is only in that file.").arg(dataModel.storageResetPath) + "\n" + next
    }

    function _tellStorageReset() {
        if (_storageResetTold || (!dataModel.storageResetPath && !app.settings.storageResetPath))
            return
        _storageResetTold = true
        var title = qsTr("Local Data Reset")
        // Told once the start has settled whether the stored sign-in could be read.
        Qt.callLater(function () {
            var text = app._storageResetText()
            console.warn("Local data was reset:", text)
            NativeDialog.confirm(title, text, null, false)
        })
    }

    Component.onCompleted: _tellStorageReset()

    // Closing while the user's work is held in memory only (the store could not write it) asks
    // first, saying what would be lost.
    property bool _closeConfirmed: false

    onClosing: close => {
        if (_closeConfirmed)
            return
        var lost = dataModel.unkeptWork()
        if (lost.worklogs === 0 && lost.changes === 0 && lost.discards === 0)
            return
        close.accepted = false
        var text = _unkeptWorkText(lost, dataModel.storageWriteFailure)
        Qt.callLater(function () {
            NativeDialog.confirm(qsTr("Close Zolu?"), text, function (accepted) {
                if (!accepted)
                    return
                app._closeConfirmed = true
                app.close()
            })
        })
    }

    // What closing now does with the work the store could not write (see
    // DataModel.unkeptWork), and what lets it save again, for the failure at hand.
    function _unkeptWorkText(lost, failure) {
        var parts = []
        if (lost.entries > 0)
            parts.push(qsTr("%n worklog(s) you entered are lost: Jira does not have them", "",
                            lost.entries))
        if (lost.stops > 0)
            parts.push(qsTr("%n timer(s) you stopped run again at the next start, without the "
                            + "comment you gave: Jira does not have these worklogs", "",
                            lost.stops))
        if (lost.changes > 0)
            parts.push(qsTr("%n change(s) or deletion(s) of worklogs are lost: Jira does not "
                            + "have them", "", lost.changes))
        if (lost.discards > 0)
            parts.push(qsTr("%n worklog(s) or timer(s) you discarded come back at the next "
                            + "start: a timer runs again, a worklog is sent to Jira", "",
                            lost.discards))
        var remedy = failure === "full" ? qsTr("free some space on the disk")
                   : failure === "locked" ? qsTr("wait until the other program is done with "
                                                 + "Zolu's data")
                   : failure === "readonly" ? qsTr("make Zolu's data folder writable")
                   : ""
        var choice = remedy !== ""
                ? qsTr("Choose OK to close it anyway, or Cancel to keep Zolu open until it can "
                       + "save again (%1).").arg(remedy)
                : qsTr("Choose OK to close it anyway, or Cancel to keep Zolu open and try "
                       + "again later.")
        return dataModel.storageFailureText(failure) + ".\n"
                + qsTr("If Zolu is closed now: %1.").arg(parts.join("; ")) + " " + choice
    }

    Connections {
        target: app.settings

        function onStorageReset() { app._tellStorageReset() }
        function onStorageError(errorData) {
            if (errorData && errorData.reason && errorData.requestType !== "getValue")
                app._tellStorageTrouble(dataModel.storageFailureText(errorData.reason))
        }
        function onWriteFailureChanged() {
            if (app.settings.writeFailure === "")
                app._storageTroubleTold = []
        }
    }

    title: qsTr("Zolu")
    color: viewHelper.jiraNeutral20
    shutdownAppWithEscapeKeyEnabled: false
    storeWindowGeometry: true
    minimumWidth: Theme.isDesktop ? dp(360) : 0
    minimumHeight: Theme.isDesktop ? dp(400) : 0

    onInitTheme: {
        Theme.colors.tintColor = viewHelper.jiraBlue
        Theme.colors.backgroundColor = "white"
        Theme.colors.secondaryBackgroundColor = "white"
        Theme.colors.textColor = viewHelper.jiraNeutral
        Theme.colors.secondaryTextColor = viewHelper.jiraNeutral300
        Theme.colors.statusBarStyle = Theme.colors.statusBarStyleWhite
        Theme.navigationBar.backgroundColor = Theme.tintColor
        Theme.navigationBar.titleColor = "white"
        Theme.navigationBar.itemColor = "white"
        Theme.navigationBar.dividerColor = Theme.navigationBar.backgroundColor
        Theme.navigationBar.titleLeftMargin = 0
        Theme.navigationBar.shadowHeight = 0
        Theme.listItem.badgeBackgroundColor = viewHelper.jiraBlue75
        Theme.listItem.badgeTextColor = "black"
        Theme.listItem.badgeFontSize = 14
        Theme.listItem.badgeRadius = 8
        Theme.listItem.selectedBackgroundColor = viewHelper.jiraBlue50
        Theme.listItem.activeBackgroundColor = viewHelper.jiraBlue50
        Theme.listItem.activeTextColor = Theme.listItem.textColor
        Theme.listSection.backgroundColor = "white"
        Theme.listSection.totalHeight = 62
        Theme.listSection.showDividers = false
        Theme.listSection.fontBold = false
        Theme.listSection.textColor = Theme.colors.secondaryTextColor
        Theme.listSection.fontCapitalization = Font.MixedCase
        Theme.appButton.fontCapitalization = Font.MixedCase
        Theme.appButton.fontBold = false
        Theme.appButton.textSize = 15
        Theme.appButton.horizontalMargin = 0
        Theme.appButton.verticalMargin = 0
        Theme.appButton.dropShadow = false
        Theme.appButton.radius = 3
        Theme.tabBar.titleColor = Theme.colors.tintColor
        Theme.tabBar.titleOffColor = viewHelper.jiraNeutral300
        Theme.tabBar.height = Theme.tabBar.height + 4
        Theme.tabBar.backgroundColor = "white"
        Theme.tabBar.dividerColor = Qt.binding(function () {
            return Theme.isDesktop ? "white" : "#b2b2b2"
        })
        Theme.tabBar.showIcon = true
        Theme.tabBar.textSize = 10
        Theme.tabBar.fontCapitalization = Font.MixedCase
        Theme.tabBar.fontBold = false
        Theme.tabBar.textMaximumLineCount = 1
        // The small text size above is meant for labels under tab icons; the sign-in page's
        // two segments, which have none, would follow it down to a barely readable size.
        Theme.tabBar.subTabTextSize = 14
        // The sign-in page may already show: it keeps its own style.
        if (loginLoader.active)
            Theme.colors.statusBarStyle = Theme.colors.statusBarStyleBlack
        if (Theme.isDesktop) {
            Theme.navigationBar.defaultIconSize = 20
            app.uiScale = 1.5
        }
    }

    onApplicationResumed: {
        console.debug("App got active")
        if (dataModel.loggedIn) {
            logic.logEvent("Reload WorklogsOnApplicationResumed")
            logic.reloadWorklogs()
        }
    }

    Logic {
        id: logic
        objectName: "logic"

        onLogin: app._noteUserAction()
        onOAuthLogin: app._noteUserAction()
        onLogout: app._noteUserAction()
        onClearCache: app._noteUserAction()
        onStartWorklog: app._noteUserAction()
        onSaveWorklog: app._noteUserAction()
        onUpdateWorklog: app._noteUserAction()
        onCreateWorklog: app._noteUserAction()
        onDeleteWorklog: app._noteUserAction()
        onRemoveRunningWorklog: app._noteUserAction()
        onChangeJiraSite: app._noteUserAction()

        onShowEditWorklogHint: {
            if (app.settings.getValue("firstWorklogEdit") === undefined) {
                app.settings.setValue("firstWorklogEdit", true)
                hints.openEditing()
            }
        }
    }

    ViewHelper {
        id: viewHelper
        objectName: "viewHelper"
    }

    DataModel {
        id: dataModel
        objectName: "dataModel"
        dispatcher: logic

        onUserProfileChanged: {
            if (userProfile) {
                var name = userProfile.name ? userProfile.name : userProfile.displayName
                console.debug("Logged in user profile:", name)
                logic.logUser(name)
            } else {
                logic.logUser(null)
            }
        }
        onUserLoggedIn: (isCloudLogin, site, email) => {
            logic.logEvent("Finished Login", { success: true,
                                               type: isCloudLogin ? "cloud" : "server",
                                               loginUrl: site, loginUser: email })
            if (!System.desktopPlatform)
                hints.openSwipeWorklogs()
        }
        onStorageFailed: message => app._tellStorageTrouble(message)
        onSignInNotKept: message => {
            Qt.callLater(function () {
                NativeDialog.confirm(qsTr("Sign-in Not Remembered"), message, null, false)
            })
        }
        onStorageResetPathChanged: app._tellStorageReset()
        onStorageWriteFailureChanged: {
            if (storageWriteFailure === "")
                app._storageTroubleTold = []
        }
        onLoginFailed: (error, isCloudLogin, site, email) => {
            logic.logEvent("Finished Login", { success: false, error: error,
                                               type: isCloudLogin ? "cloud" : "server",
                                               loginUrl: site, loginUser: email })
            logic.logEvent("Failed Login", { error: error })
        }
        onWorklogSaved: (tempId, worklog) => {
            console.debug("Saved worklog:", tempId)
            logic.logEvent("Saved Worklog")
            logic.logEvent("Added Jira Worklog", { timer: true })
            app._firstWorklogHintCheck()
        }
        onSaveWorklogFailed: (response, err) => {
            logic.logEvent("Failed Save Worklog", { error: String(err) })
            app._showError(qsTr("Could not save worklog:"), response, err)
        }
        onWorklogPending: (tempId, response, err) => {
            logic.logEvent("Failed Save Worklog", { error: String(err), kept: true })
            app._showError(qsTr("Jira did not confirm the worklog, so it is not saved yet. "
                                + "It is kept and sent again until Jira answers:"),
                           response, err)
        }
        onWorklogNotice: (tempId, message) => {
            logic.logEvent("Worklog Notice")
            Qt.callLater(function () {
                NativeDialog.confirm(qsTr("Please check your worklog"), message, null, false)
            })
        }
        onWorklogDeleted: (worklogId, response) => console.debug("Deleted worklog:", worklogId)
        onDeleteWorklogFailed: (response, err) => {
            logic.logEvent("Failed Delete Worklog", { error: String(err) })
            app._showError(qsTr("Could not delete worklog:"), response, err)
        }
        onWorklogCreated: (tempId, response) => {
            console.debug("Created worklog:", tempId)
            logic.logEvent("Created Worklog")
            logic.logEvent("Added Jira Worklog", { timer: false })
            app._firstWorklogHintCheck()
        }
        onCreateWorklogFailed: (tempId, response, err) =>
            logic.logEvent("Failed Create Worklog", { error: String(err) })
        onUpdateWorklogFailed: (worklogId, response, err) => {
            logic.logEvent("Failed Update Worklog", { error: String(err) })
            // The editor of the worklog tells it while it is open; a change Jira refused
            // later (sent again after a sign-in or a restart) is told here.
            if (!app._editorOpenFor(worklogId))
                app._showError(qsTr("Could not save worklog:"), response, err)
        }
        onReloadWorkLogsFailed: (response, err) =>
            logic.logEvent("Failed Reload Worklogs", { error: String(err) })
        onQueryIssuesFailed: (jql, response, err) =>
            logic.logEvent("Failed Query Issues", { error: String(err) })
        onSearchIssuesFailed: (query, response, err) =>
            logic.logEvent("Failed Search Issues", { error: String(err) })
        onLoadIssueFailed: (issueId, response, err) =>
            logic.logEvent("Failed Load Issue", { error: String(err) })
        onLoadIssueByKeyFailed: (key, response, err) =>
            logic.logEvent("Failed Load Issue By Key", { error: String(err) })
    }

    // Desktop back navigation: the mouse's back button, the back key sequence, Backspace and
    // Escape. Lies below the content, which takes its clicks first.
    MouseArea {
        anchors.fill: parent
        z: -1
        enabled: Theme.isDesktop
        acceptedButtons: Qt.BackButton
        onClicked: app.backClicked()
    }
    Shortcut {
        enabled: Theme.isDesktop
        sequences: [StandardKey.Back, "Backspace", "Escape"]
        autoRepeat: false
        onActivated: app.backClicked()
        // Where the platform's back sequence holds Backspace as well, that key is registered
        // twice by this one shortcut, which Qt reports as ambiguous.
        onActivatedAmbiguously: app.backClicked()
    }

    // The sections, shown while signed in; each sign-in starts on the worklogs.
    Navigation {
        id: navigation
        objectName: "navigation"

        readonly property real wideLeftColumn: Theme.isDesktop ? Math.max(dp(320), app.width * 0.4)
                                                               : dp(320)

        navigationMode: Theme.isDesktop ? navigationModeDrawer : navigationModeTabs
        tabPosition: TabBar.Footer
        tabs.showIcon: true
        drawerMinifyEnabled: true
        drawerInline: Theme.isDesktop
        drawerFixed: Theme.isDesktop
        visible: dataModel.initialized && dataModel.loggedIn
        onVisibleChanged: {
            if (visible)
                currentIndex = 0
        }

        NavigationItem {
            id: worklogsItem
            title: qsTr("Worklogs")
            iconType: IconType.clocko

            SectionStack {
                splitView: app.useSplitView
                leftColumnWidth: navigation.wideLeftColumn
                barVisible: depth > 1
                leftColumnBarHidden: true
                initialPage: Qt.resolvedUrl("pages/TimingPage.qml")
            }
        }

        NavigationItem {
            id: searchItem
            title: qsTr("Search")
            iconType: IconType.search

            SectionStack {
                splitView: app.useSplitView
                leftColumnWidth: navigation.wideLeftColumn
                barVisible: depth > 1 || !splitViewActive
                initialPage: Qt.resolvedUrl("pages/IssueSearchPage.qml")
            }
        }

        NavigationItem {
            title: qsTr("Filters")
            iconType: IconType.filter

            SectionStack {
                splitView: app.useSplitView
                leftColumnWidth: dp(320)
                barVisible: depth > 1 || !splitViewActive
                initialPage: Qt.resolvedUrl("pages/IssueFiltersPage.qml")
            }
        }

        NavigationItem {
            title: qsTr("Favorites")
            iconType: IconType.star

            SectionStack {
                splitView: app.useSplitView
                leftColumnWidth: dp(320)
                barVisible: depth > 1 || !splitViewActive
                initialPage: Qt.resolvedUrl("pages/FavoriteIssuesPage.qml")
            }
        }

        NavigationItem {
            title: qsTr("More")
            iconType: IconType.ellipsish

            NavigationStack {
                initialPage: Qt.resolvedUrl("pages/SettingsPage.qml")
            }
        }
    }

    // The worklogs page leads to the settings and to a fresh search.
    Connections {
        target: worklogsItem.page
        ignoreUnknownSignals: true

        function onMoreClicked() {
            navigation.currentIndex = 4
        }
        function onSearchClicked() {
            navigation.currentIndex = 1
            var stack = searchItem.navigationStack
            if (!stack)
                return
            stack.popAllExceptFirst() // qmllint disable type
            var page = stack.getPage(0)
            if (page)
                page.pushed()
        }
    }

    // The sign-in page over the whole window.
    Loader {
        id: loginLoader
        objectName: "loginLoader"
        anchors.fill: parent
        active: dataModel.initialized && !dataModel.loggedIn
        source: "pages/LoginPage.qml"
        onActiveChanged: {
            Theme.colors.statusBarStyle = active ? Theme.colors.statusBarStyleBlack
                                                 : Theme.colors.statusBarStyleWhite
        }
    }

    // The one-time hints.
    QtObject {
        id: hints

        function openSwipeWorklogs() { swipeWorklogsHint.open() }
        function openEditing() { editingHint.open() }
    }

    HintDialog {
        id: swipeWorklogsHint
        objectName: "swipeWorklogsHint"
        title: qsTr("Swipe Worklogs")
        positiveActionLabel: qsTr("Next")
        picture: "../assets/images/zolu_swipe_worklog.gif"
        message: qsTr("Swipe left to edit or delete worklogs. Swipe right to log work or start a timer for the issue.")
        onAccepted: {
            close()
            swipeTimersHint.open()
        }
    }

    HintDialog {
        id: swipeTimersHint
        objectName: "swipeTimersHint"
        title: qsTr("Swipe Timers")
        positiveActionLabel: qsTr("Next")
        picture: "../assets/images/zolu_swipe_timer.gif"
        message: qsTr("Swipe right to stop a timer and log the spent time. Swipe left to discard a timer.")
        onAccepted: {
            close()
            favoritesHint.open()
        }
    }

    HintDialog {
        id: favoritesHint
        objectName: "favoritesHint"
        title: qsTr("Favorite Issues")
        positiveActionLabel: qsTr("Got it")
        picture: "../assets/images/zolu_favorites.png"
        message: qsTr("Swipe left or click the star icon to add an issue to your favorites. "
                       + "You can then quickly access them in the Favorites tab.")
        onAccepted: close()
    }

    HintDialog {
        id: editingHint
        objectName: "editingHint"
        title: qsTr("Editing Worklogs")
        positiveActionLabel: qsTr("Got it")
        message: qsTr("Enter Time Spent using <b>Xh Ym</b> format.<br><br>Press ENTER in any field to save the Worklog.")
        onAccepted: close()
    }

    // In publish builds: the makers' version-check document, shown once its signature
    // verifies.
    VersionCheckLoader {
        id: versionCheck
        objectName: "versionCheck"
        source: {
            var host = logic._buildSetting("versionCheckHost")
            return System.publishBuild && host
                    ? "https://" + host + "/api/VersionCheck.qml?id=" + System.appIdentifier
                      + "&sarvoVersion=" + System.sarvoVersion
                    : ""
        }
        publicKey: logic._buildSetting("versionCheckPublicKey")
        onVisibleChanged: {
            if (visible)
                console.debug("Version check loaded:", source)
        }
    }
}
