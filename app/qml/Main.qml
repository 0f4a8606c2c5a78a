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
        var stack = item ? item.navigationStack : null
        if (!stack || stack.depth === 1)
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

    function _showError(text, response, err) {
        if (typeof NativeDialog === "undefined")
            return
        NativeDialog.confirm(qsTr("Error"), text + "\n" + viewHelper.errorMessage(response, err),
                             null, false)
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

        onShowEditWorklogHint: {
            if (app.settings.getValue("firstWorklogEdit") === undefined) {
                app.settings.setValue("firstWorklogEdit", true)
                hints.openEditing()
            }
        }
    }

    ViewHelper {
        id: viewHelper
    }

    DataModel {
        id: dataModel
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
        onUpdateWorklogFailed: (worklogId, response, err) =>
            logic.logEvent("Failed Update Worklog", { error: String(err) })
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
    }

    // The sections, shown while signed in.
    Item {
        id: navigation
        objectName: "navigation"
        anchors.fill: parent

        property int currentIndex: 0
        property var currentNavigationItem: null

        visible: dataModel.initialized && dataModel.loggedIn
        onVisibleChanged: {
            if (visible)
                currentIndex = 0
        }
    }

    // The sign-in page over the whole window.
    Loader {
        id: loginLoader
        anchors.fill: parent
        active: dataModel.initialized && !dataModel.loggedIn
        source: "pages/LoginPage.qml"
        onActiveChanged: {
            Theme.colors.statusBarStyle = active ? Theme.colors.statusBarStyleBlack
                                                 : Theme.colors.statusBarStyleWhite
        }
    }

    // The one-time hints; they open once their dialogs exist.
    QtObject {
        id: hints

        function openSwipeWorklogs() {}
        function openEditing() {}
    }
}
