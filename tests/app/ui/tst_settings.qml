import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0
import ZoluUiTest 1.0

// The "More" section: which rows show, the questions before data is lost, the version line,
// and choosing another cloud site. The data model is a stand-in holding what these pages
// read, so that sites and running timers can be set as each case needs.
TestCase {
    id: testCase
    name: "Settings"
    when: windowShown

    property var window: null
    property var calls: []

    Component {
        id: windowComponent

        App {
            id: app

            property alias dataModel: dataModel
            property alias stack: stack

            width: 480
            height: 900

            Logic {
                id: logic
                onLogout: testCase.calls.push("logout")
                onClearCache: testCase.calls.push("clearCache")
                onChangeJiraSite: function (siteId) { testCase.calls.push("site " + siteId) }
            }
            ViewHelper { id: viewHelper }

            QtObject {
                id: dataModel

                property var userProfile: ({ "displayName": "Anna Example" })
                property string jiraSiteName: "example"
                property var jiraCloudSites: []
                property string jiraCloudId: ""
                property var runningTimers: ({})
                property bool loading: false
                property int unsent: 0
                property int unsentOfUnknownAccount: 0
                function hasUnsavedWorklogs() { return Object.keys(runningTimers).length > 0 }
                function unsentWorklogCount() { return unsent }
                function unsentWorklogsOfUnknownAccount() { return unsentOfUnknownAccount }
            }

            NavigationStack {
                id: stack
                SettingsPage {}
            }
        }
    }

    function init() {
        calls = []
        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        tryCompare(window.stack, "depth", 1)
    }

    function settingsPage() {
        return window.stack.getPage ? window.stack.getPage(0) : window.stack.currentPage
    }

    function visibleTitles(page) {
        return page.settingsModel.filter(function (row) { return row.visible })
                .map(function (row) { return row.text })
    }

    function test_rowsOnTheDesktop_data() {
        return [
            { tag: "server", sites: [],
              rows: ["Clear Cache", "Logout", "Visit Website", "Contact Us", "About this App"] },
            { tag: "one site", sites: [{ "id": "a", "name": "alpha" }],
              rows: ["Clear Cache", "Logout", "Visit Website", "Contact Us", "About this App"] },
            { tag: "two sites", sites: [{ "id": "a", "name": "alpha" },
                                        { "id": "b", "name": "beta" }],
              rows: ["Clear Cache", "Logout", "Switch Site", "Visit Website", "Contact Us",
                     "About this App"] }
        ]
    }

    function test_rowsOnTheDesktop(data) {
        window.dataModel.jiraCloudSites = data.sites
        compare(visibleTitles(settingsPage()), data.rows)
    }

    function test_logoutQuestion_data() {
        return [
            { tag: "no timers", timers: {}, text: "", accept: false, calls: [] },
            { tag: "running timer", timers: { "UNSAVED_1": {} },
              text: "Warning: You have running worklogs, which will be lost.", accept: true,
              calls: ["logout"] },
            { tag: "stopped worklogs not in Jira", unsent: 2,
              timers: { "UNSAVED_1": { outbox: {} }, "UNSAVED_2": { outbox: {} } },
              text: "2 stopped worklog(s) not yet in Jira are kept and sent when you sign in "
                    + "to this account again.", accept: true, calls: ["logout"] },
            { tag: "both", unsent: 1,
              timers: { "UNSAVED_1": { outbox: {} }, "UNSAVED_2": { tracking: true } },
              text: "Warning: You have running worklogs, which will be lost.\n1 stopped "
                    + "worklog(s) not yet in Jira are kept and sent when you sign in to this "
                    + "account again.",
              accept: false, calls: [] },
            // Made before the account was known: sent only if Jira names the account first.
            { tag: "stopped before the account was known", unsent: 3, unknownAccount: 2,
              timers: { "UNSAVED_1": { outbox: {} }, "UNSAVED_2": { outbox: {} },
                        "UNSAVED_3": { outbox: {} } },
              text: "1 stopped worklog(s) not yet in Jira are kept and sent when you sign in "
                    + "to this account again.\n2 stopped worklog(s) not yet in Jira were made "
                    + "before Zolu could load your Jira profile. Signing out asks Jira for it: "
                    + "if Jira answers, they are kept and sent when you sign in to this "
                    + "account again; if not, they can no longer be sent and stay listed as "
                    + "waiting until you delete them.", accept: true, calls: ["logout"] }
        ]
    }

    function test_logoutQuestion(data) {
        window.dataModel.runningTimers = data.timers
        window.dataModel.unsent = data.unsent ? data.unsent : 0
        window.dataModel.unsentOfUnknownAccount = data.unknownAccount ? data.unknownAccount : 0
        DialogAnswerer.answerNext(data.accept)
        settingsPage().selectRow(1)
        compare(DialogAnswerer.lastTitle, "Logout?")
        compare(DialogAnswerer.lastText, data.text)
        compare(calls, data.calls)
    }

    function test_clearCacheQuestion() {
        DialogAnswerer.answerNext(false)
        settingsPage().selectRow(0)
        compare(DialogAnswerer.lastTitle, "Clear Cache?")
        // Clearing keeps the favourites, and the question says so.
        compare(DialogAnswerer.lastText, "This clears all locally loaded data and reloads it "
                                         + "from Jira. Your favorite issues are kept.")
        compare(calls, [])
        DialogAnswerer.answerNext(true)
        settingsPage().selectRow(0)
        compare(calls, ["clearCache"])
        // Stopped worklogs not yet in Jira stay, and the question counts them.
        window.dataModel.unsent = 3
        DialogAnswerer.answerNext(false)
        settingsPage().selectRow(0)
        compare(DialogAnswerer.lastText, "This clears all locally loaded data and reloads it "
                                         + "from Jira. Your favorite issues are kept. 3 stopped "
                                         + "worklog(s) not yet in Jira are kept and sent.")
    }

    function test_versionLineOnTheFifthClick() {
        var page = settingsPage()
        var before = page.versionText.text
        verify(before.indexOf("Made with Sarvo SDK\nApp Version ") === 0)
        for (var i = 0; i < 4; ++i)
            page.versionClicked()
        compare(page.versionText.text, before)
        page.versionClicked()
        var after = page.versionText.text
        verify(after.indexOf(before + "\nSarvo " + system.sarvoVersion + " (") === 0)
        verify(after.endsWith(", Qt " + system.qtVersion))
        page.versionClicked()
        compare(page.versionText.text, after)
    }

    function openSites(timers) {
        window.dataModel.jiraCloudSites = [{ "id": "a", "name": "alpha" },
                                           { "id": "b", "name": "beta" }]
        window.dataModel.jiraCloudId = "a"
        window.dataModel.runningTimers = timers
        settingsPage().selectRow(2)
        tryCompare(window.stack, "depth", 2)
        return window.stack.currentPage
    }

    function test_switchSite_data() {
        return [
            { tag: "current site", timers: { "UNSAVED_1": {} }, site: "a", answers: [],
              calls: ["site a"], depth: 1 },
            { tag: "other site", timers: {}, site: "b", answers: [], calls: ["site b"],
              depth: 1 },
            { tag: "timers, cancelled", timers: { "UNSAVED_1": {} }, site: "b",
              answers: [false], calls: [], depth: 2 },
            { tag: "timers, confirmed", timers: { "UNSAVED_1": {} }, site: "b",
              answers: [true], calls: ["site b"], depth: 1 }
        ]
    }

    function test_switchSite(data) {
        var page = openSites(data.timers)
        compare(page.title, "Choose a Site")
        for (var i = 0; i < data.answers.length; ++i)
            DialogAnswerer.answerNext(data.answers[i])
        page.selectSite(data.site)
        if (data.answers.length > 0)
            compare(DialogAnswerer.lastTitle, "Switch Site?")
        compare(calls, data.calls)
        tryCompare(window.stack, "depth", data.depth)
    }
}
