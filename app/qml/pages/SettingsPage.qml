import QtQuick
import QtQuick.Controls
import Sarvo 4.0
import "../logic/Links.js" as Links
import "../components"

// The "More" section: the signed-in user, the account actions, the application's links and
// the version line.
AppPage {
    id: settingsPage

    // The application's web page, opened by "Visit Website" and shared by "Share with Friends".
    property string websiteUrl: "https://zolu.example.com"

    readonly property var settingsModel: [
        { "text": qsTr("Clear Cache"), "cat": qsTr("Account"), "visible": true },
        { "text": qsTr("Logout"), "cat": qsTr("Account"), "visible": true },
        { "text": qsTr("Switch Site"), "cat": qsTr("Account"),
          "visible": !!dataModel.jiraCloudSites && dataModel.jiraCloudSites.length > 1 },
        { "text": qsTr("Rate this App"), "cat": qsTr("Zolu"), "icon": IconType.star,
          "visible": !Theme.isDesktop },
        { "text": qsTr("Share with Friends"), "cat": qsTr("Zolu"), "icon": IconType.share,
          "visible": !Theme.isDesktop },
        { "text": qsTr("Visit Website"), "cat": qsTr("Zolu"), "icon": IconType.globe,
          "visible": true },
        { "text": qsTr("Contact Us"), "cat": qsTr("Zolu"), "icon": IconType.envelope,
          "visible": true },
        { "text": qsTr("About this App"), "cat": qsTr("Zolu"), "icon": IconType.question,
          "visible": true }
    ]
    readonly property alias listView: listView
    readonly property alias versionText: versionText
    property int _versionClicks: 0

    title: qsTr("More")

    function _event(name, extra) {
        const properties = { "page": "MorePage" }
        for (const key in extra)
            properties[key] = extra[key]
        logic.logEvent(name, properties)
    }

    // Stopped worklogs Jira does not have yet: kept by a sign-out and by Clear Cache.
    function _unsentCount() {
        return typeof dataModel.unsentWorklogCount === "function"
                ? dataModel.unsentWorklogCount() : 0
    }

    // Of those, the ones made before Zolu knew the account signed in.
    function _unsentOfUnknownAccount() {
        return typeof dataModel.unsentWorklogsOfUnknownAccount === "function"
                ? dataModel.unsentWorklogsOfUnknownAccount() : 0
    }

    function _unsentText(text) {
        return _unsentCount() > 0 ? " " + text : ""
    }

    // Timers still running: a sign-out discards them.
    function _runningCount() {
        const timers = dataModel.runningTimers || {}
        return Object.keys(timers).filter(function (id) {
            return !!timers[id] && !timers[id].outbox
        }).length
    }

    function selectRow(index) {
        switch (index) {
        case 0:
            _event("Clicked ClearCacheButton")
            NativeDialog.confirm(qsTr("Clear Cache?"),
                                 qsTr("This clears all locally loaded data and reloads it from "
                                      + "Jira. Your favorite issues are kept.")
                                 + _unsentText(qsTr("%n stopped worklog(s) not yet in Jira "
                                                    + "are kept and sent.", "",
                                                    _unsentCount())),
                                 function (accepted) {
                                     if (accepted)
                                         logic.clearCacheAndReload()
                                 }, true)
            break
        case 1: {
            const running = _runningCount()
            const warning = [running > 0
                             ? qsTr("Warning: You have running worklogs, which will be lost.")
                             : "",
                             _unsentCount() > _unsentOfUnknownAccount()
                             ? qsTr("%n stopped worklog(s) not yet in Jira are kept and sent "
                                    + "when you sign in to this account again.", "",
                                    _unsentCount() - _unsentOfUnknownAccount()) : "",
                             _unsentOfUnknownAccount() > 0
                             ? qsTr("%n stopped worklog(s) not yet in Jira were made before "
                                    + "Zolu could load your Jira profile. Signing out asks Jira "
                                    + "for it: if Jira answers, they are kept and sent "
                                    + "when you sign in to this account again; if not, they "
                                    + "can no longer be sent and stay listed as waiting until "
                                    + "you delete them.", "", _unsentOfUnknownAccount()) : ""]
                .filter(function (text) { return text !== "" }).join("\n")
            _event("Clicked LogoutButton")
            NativeDialog.confirm(qsTr("Logout?"), warning, function (accepted) {
                if (accepted) {
                    settingsPage._event("Logged Out")
                    settingsPage._event("Closed LogoutDialog", { "logout": true })
                    logic.logout()
                } else {
                    settingsPage._event("Canceled Logout")
                    settingsPage._event("Closed LogoutDialog", { "logout": false })
                }
            }, true)
            break
        }
        case 2:
            _event("Clicked SwitchSiteButton")
            navigationStack.push(Qt.resolvedUrl("SwitchSitePage.qml"))
            break
        case 3:
            _event("Clicked RateButton")
            logic.openStoreRatingPage()
            break
        case 4:
            _event("Clicked ShareButton")
            NativeUtils.share(qsTr("Check out Zolu, the best Jira mobile app to track time, log "
                                   + "work, and view time reports of your Jira cloud & Jira "
                                   + "server account!"), websiteUrl)
            break
        case 5:
            _event("Clicked VisitWebsiteButton")
            Links.open(websiteUrl)
            break
        case 6:
            _event("Clicked ContactButton")
            logic.contactUs("Contact")
            break
        case 7:
            _event("Clicked AboutButton")
            navigationStack.push(Qt.resolvedUrl("AboutPage.qml"))
            break
        }
    }

    function versionClicked() {
        _versionClicks++
        if (_versionClicks === 5)
            versionText.text += "\n" + qsTr("Sarvo") + " " + system.sarvoVersion + " ("
                    + system.sarvoVersionRef + ")" + ", Qt " + system.qtVersion
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened MorePage")
    }

    AppListView {
        id: listView

        anchors.fill: parent
        model: prepareArraySections(settingsPage.settingsModel)
        pixelAligned: false
        scrollIndicatorVisible: !Theme.isDesktop
        section.property: "cat"
        section.delegate: SimpleSection {}

        // Title, icon and visibility come from the row's entry.
        delegate: SimpleRow {
            onSelected: function (index) {
                settingsPage.selectRow(index)
            }
        }

        header: Column {
            width: listView.width
            spacing: dp(2)

            Item { width: 1; height: dp(28) }

            ProfileImage {
                anchors.horizontalCenter: parent.horizontalCenter
                size: dp(60)
                width: size
                height: size
            }

            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dataModel.userProfile && dataModel.userProfile.displayName
                      ? dataModel.userProfile.displayName : ""
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: sp(18)
            }

            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dataModel.jiraSiteName
                textFormat: Text.PlainText
                font.pixelSize: sp(16)
            }
        }

        footer: Column {
            width: listView.width
            spacing: dp(10)

            Item { width: 1; height: dp(10) }

            AppText {
                id: versionLabel

                x: dp(20)
                width: parent.width - dp(40)
                font.pixelSize: sp(12)
                font.family: Theme.normalFont.name // qmllint disable type
                color: Theme.secondaryTextColor
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                text: versionText.text

                MouseArea {
                    anchors.fill: parent
                    onClicked: settingsPage.versionClicked()
                }
            }

            Item { width: 1; height: dp(10) }
        }

        ScrollBar.vertical: ScrollBar {
            visible: Theme.isDesktop
            width: viewHelper.scrollBarWidth
            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AsNeeded
        }
    }

    // The version line, kept outside the footer so that it survives the footer's rebuilds.
    QtObject {
        id: versionText

        property string text: qsTr("Made with Sarvo SDK") + "\n"
                              + qsTr("App Version %1 (%2)").arg(system.appVersionName)
                                                          .arg(system.appVersionCode)
    }
}
