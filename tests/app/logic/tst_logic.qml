import QtQuick
import QtTest
import Sarvo 4.0
import "qrc:/qml/logic"

// The dispatcher's helpers and the order of the actions it emits.
TestCase {
    id: testCase
    name: "Logic"

    // The window the dispatcher finds by name, with its settings store.
    Item {
        id: app
        property alias settings: appSettings
        Settings { id: appSettings }
    }

    Logic { id: logic }

    SignalSpy { id: searchSpy; target: logic; signalName: "searchIssues" }
    SignalSpy { id: clearSearchSpy; target: logic; signalName: "clearSearchResults" }
    SignalSpy { id: startSpy; target: logic; signalName: "startWorklog" }

    property var emitted: []
    Connections {
        target: logic
        function onClearCache() { testCase.emitted.push("clearCache") }
        function onReloadWorklogs() { testCase.emitted.push("reloadWorklogs") }
    }

    function init() {
        searchSpy.clear()
        clearSearchSpy.clear()
        startSpy.clear()
        emitted = []
    }

    function test_doSearch_data() {
        return [
            { tag: "empty clears", query: "", searches: 0, clears: 1 },
            { tag: "one character does nothing", query: "a", searches: 0, clears: 0 },
            { tag: "two characters search", query: "ab", searches: 1, clears: 0 },
            { tag: "longer text searches", query: "login page", searches: 1, clears: 0 },
        ]
    }

    function test_doSearch(row) {
        logic.doSearch(row.query)
        compare(searchSpy.count, row.searches)
        compare(clearSearchSpy.count, row.clears)
        if (row.searches)
            compare(searchSpy.signalArguments[0][0], row.query)
    }

    function test_tempWorklogIds() {
        var id = logic.createTempWorklogId()
        verify(/^UNSAVED_[0-9a-f]{32}$/.test(id), id)
        verify(logic.isTempWorklog({ id: id }))
        verify(!logic.isTempWorklog({ id: "10042" }), "a worklog from Jira")
        verify(!logic.isTempWorklog({ id: "X_UNSAVED_1" }))
    }

    // Ids made one after another, within the same millisecond, never repeat.
    function test_tempWorklogIdsAreUnique() {
        var seen = {}
        for (var i = 0; i < 200; ++i) {
            var id = logic.createTempWorklogId()
            verify(/^UNSAVED_[0-9a-f]{32}$/.test(id), id)
            verify(!seen[id], "repeated: " + id)
            seen[id] = true
        }
    }

    function test_startNewWorklog() {
        logic.startNewWorklog("10001")
        compare(startSpy.count, 1)
        verify(logic.isTempWorklog({ id: startSpy.signalArguments[0][0] }))
        compare(startSpy.signalArguments[0][1], "10001")
    }

    function test_getUrlParameter_data() {
        var redirect = "https://localhost:51337/?code=abc%2Fdef&state=0f1e&x=a+b+c#frag"
        return [
            { tag: "present", url: redirect, name: "code", value: "abc/def" },
            { tag: "plus is a blank", url: redirect, name: "x", value: "a b c" },
            { tag: "ends before the fragment", url: "https://h/?a=1#b=2", name: "a",
              value: "1" },
            { tag: "absent", url: redirect, name: "error", value: "" },
            { tag: "suffix of another name", url: "https://h/?xcode=1", name: "code",
              value: "" },
            { tag: "after &", url: "https://h/?a=1&error=access_denied", name: "error",
              value: "access_denied" },
            { tag: "brackets in the name", url: "https://h/?a[]=7", name: "a[]", value: "7" },
            { tag: "stray percent kept", url: "https://h/?a=100%", name: "a", value: "100%" },
        ]
    }

    function test_getUrlParameter(row) {
        compare(logic.getUrlParameter(row.url, row.name), row.value)
    }

    function test_clearCacheAndReloadShowsHintsAgain() {
        appSettings.setValue("firstAddedWorklog", true)
        appSettings.setValue("firstWorklogEdit", true)
        logic.clearCacheAndReload()
        compare(appSettings.getValue("firstAddedWorklog"), undefined)
        compare(appSettings.getValue("firstWorklogEdit"), undefined)
        compare(emitted, ["clearCache", "reloadWorklogs"])
    }

    // Outside publish builds usage is only written to the debug output: the analytics item
    // hears nothing of it.
    function test_analyticsUntouchedOutsidePublishBuild() {
        verify(!System.publishBuild, "the tests' configuration is no publish build")
        verify(logic.analytics, "the analytics item is there to be left alone")
        var userIds = Qt.createQmlObject("import QtTest\nSignalSpy { signalName: 'userIdChanged' }",
                                         testCase)
        userIds.target = logic.analytics
        logic.logEvent("Started App")
        logic.logEvent("Clicked SaveButton", { page: "WorklogDetailPage" })
        logic.logUser("someone")
        compare(logic.analytics.userId, "")
        logic.logUser(null)
        compare(logic.analytics.userId, "")
        compare(userIds.count, 0)
        userIds.destroy()
    }
}
