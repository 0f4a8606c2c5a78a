import QtQuick
import QtTest
import Sarvo 4.0

// The issue cache, JQL queries, the issue picker, favourite filters, favourites and the
// switch between cloud sites.
TestCase {
    id: testCase
    name: "Issues"

    JiraFixture { id: fixture }

    SignalSpy { id: spy }
    SignalSpy { id: failedSpy }

    property var order: []
    // What the cache holds at the moment a load is reported: a page told that an issue is
    // loaded acts on it at once (starts a timer on it, shows it).
    property var cachedWhenLoaded: []
    Connections {
        target: fixture.model
        ignoreUnknownSignals: true
        function onIssueLoaded(issueId) {
            testCase.cachedWhenLoaded.push(fixture.model.hasIssue(issueId))
        }
        function onIssueLoadedByKey(key) {
            testCase.cachedWhenLoaded.push(fixture.model.getIssueIdForKey(key))
        }
        function onIssuesQueried(jql) { testCase.order.push("queried " + jql) }
        function onQueryIssuesFailed(jql) { testCase.order.push("failed " + jql) }
        function onIssuesSearched(query) { testCase.order.push("searched " + query) }
        function onSearchIssuesFailed(query) { testCase.order.push("failed " + query) }
    }

    function init() {
        fixture.reset()
        fixture.createModel()
        order = []
        cachedWhenLoaded = []
    }

    function cleanup() {
        fixture.finish(testCase)
    }

    function watch(signalName) {
        spy.clear()
        spy.target = fixture.model
        spy.signalName = signalName
    }

    function rows(model) {
        var result = []
        for (var i = 0; i < model.count; ++i)
            result.push(model.get(i))
        return result
    }

    function test_loadIssueJoinsTheCache() {
        fixture.signInBasic(testCase)
        verify(!fixture.model.hasIssue("10002"))
        watch("issueLoaded")
        fixture.logic.loadIssue("10002")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], "10002")
        compare(cachedWhenLoaded, [true], "in the cache when reported loaded")
        compare(fixture.requests("POST", "/rest/api/2/search")[0].json,
                { jql: "id in (\"10002\")", expand: ["renderedFields"], startAt: 0,
                  maxResults: 100 })
        var issue = fixture.model.issues["10002"]
        compare(issue.key, "PRJ-2")
        compare(issue.renderedFields.description, "<p></p>")
        compare(fixture.model.getIssueIdForKey("PRJ-2"), "10002")
        tryVerify(function () {
            var stored = fixture.store.getValue("issues")
            return !!stored && !!stored["10002"] && stored["10002"].key === "PRJ-2"
        }, 10000)
        tryCompare(fixture.model.issuesModel, "count", 1)
        compare(fixture.model.issuesModel.get(0).key, "PRJ-2")
    }

    function test_loadIssueByKey_data() {
        return [
            { tag: "existing", key: "PRJ-1", id: "10001" },
            { tag: "missing", key: "NOPE-9", id: undefined },
        ]
    }

    function test_loadIssueByKey(row) {
        fixture.signInBasic(testCase)
        watch("issueLoadedByKey")
        fixture.logic.loadIssueByKey(row.key)
        spy.wait(10000)
        compare(spy.signalArguments[0][0], row.key)
        compare(fixture.requests("POST", "/rest/api/2/search")[0].json.jql,
                "key in (\"" + row.key + "\")")
        compare(cachedWhenLoaded, [row.id], "in the cache when reported loaded")
    }

    function test_loadIssueFailure() {
        fixture.signInBasic(testCase)
        fixture.server.failNext("POST", "/search", 502)
        watch("loadIssueFailed")
        fixture.logic.loadIssue("10001")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], "10001")
        compare(spy.signalArguments[0][1].errorMessages, ["Failure 502 on request"])
        verify(String(spy.signalArguments[0][2]).indexOf("Error: ") === 0)
        verify(!fixture.model.hasIssue("10001"))
    }

    function test_issueIdsAreQuoted() {
        fixture.server.addIssue({ id: "10003", key: "PRJ-3", summary: "Third" })
        fixture.addServerWorklog("10001", 60, 0)
        fixture.addServerWorklog("10002", 60, 0)
        fixture.addServerWorklog("10003", 60, 0)
        fixture.signInBasic(testCase)
        compare(fixture.requests("POST", "/rest/api/2/search")[0].json.jql,
                "id in (\"10001\",\"10002\",\"10003\")")
    }

    // A key as the user typed it stays one value of the query, whatever it holds.
    function test_keysCannotChangeTheQuery_data() {
        return [
            { tag: "quote", key: 'PRJ-1") OR key in ("PRJ-2',
              jql: 'key in ("PRJ-1\\") OR key in (\\"PRJ-2")' },
            { tag: "backslash", key: 'PRJ-1\\',
              jql: 'key in ("PRJ-1\\\\")' },
            { tag: "single quote", key: "PRJ-2' OR id > 0",
              jql: 'key in ("PRJ-2\\\' OR id > 0")' },
        ]
    }

    function test_keysCannotChangeTheQuery(row) {
        fixture.signInBasic(testCase)
        watch("issueLoadedByKey")
        fixture.logic.loadIssueByKey(row.key)
        spy.wait(10000)
        compare(fixture.requests("POST", "/rest/api/2/search")[0].json.jql, row.jql)
        compare(fixture.model.getIssueIdForKey("PRJ-1"), undefined)
        compare(fixture.model.getIssueIdForKey("PRJ-2"), undefined)
        verify(!fixture.model.hasIssue("10001") && !fixture.model.hasIssue("10002"))
    }

    // Merges that overlap must not undo one another.
    function test_overlappingLoadsKeepEveryIssue() {
        fixture.signInBasic(testCase)
        watch("issueLoaded")
        fixture.logic.loadIssue("10001")
        fixture.logic.loadIssue("10002")
        // Both answers are in, and the cache comes to hold both issues: a merge that undid
        // the other would leave only one of them there at any time.
        tryVerify(function () {
            return spy.count === 2 && fixture.model.hasIssue("10001")
                    && fixture.model.hasIssue("10002")
        }, 10000)
    }

    function test_queryIssues() {
        fixture.signInBasic(testCase)
        fixture.server.setJqlResult("issuekey in issueHistory()", ["10002", "10001"])
        watch("issuesQueried")
        fixture.logic.queryIssues("issuekey in issueHistory()")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], "issuekey in issueHistory()")
        var found = rows(fixture.model.searchResults)
        compare(found.length, 2)
        compare(found[0].id, "10002")
        compare(found[0].key, "PRJ-2")
        compare(found[0].summaryText, "Worklog export")
        compare(found[0].statusColorName, "gray", "no status category colour")
        compare(found[1].statusName, "In Progress")
        compare(found[1].statusColorName, "yellow")
        verify(found[1].img.indexOf("task.svg") > 0)
        // The found issues join the cache.
        tryVerify(function () { return fixture.model.hasIssue("10002") }, 10000)

        // A new query empties the rows at once.
        fixture.server.holdRequests("/search")
        fixture.logic.queryIssues("project = PRJ")
        compare(fixture.model.searchResults.count, 0)
        fixture.server.releaseHeldRequests()
    }

    function test_queryFailure_data() {
        return [
            { tag: "jira refuses the query", fail: 400, malformed: false },
            { tag: "malformed answer", fail: 200, malformed: true },
        ]
    }

    function test_queryFailure(row) {
        fixture.signInBasic(testCase)
        if (row.malformed)
            fixture.server.malformNext("POST", "/search", row.fail)
        failedSpy.clear()
        failedSpy.target = fixture.model
        failedSpy.signalName = "queryIssuesFailed"
        fixture.logic.queryIssues("bad jql ((")
        failedSpy.wait(10000)
        compare(order, ["queried bad jql ((", "failed bad jql (("])
        compare(failedSpy.signalArguments[0][0], "bad jql ((")
        if (row.malformed) {
            compare(failedSpy.signalArguments[0][1], null)
        } else {
            compare(failedSpy.signalArguments[0][1].errorMessages,
                    ["Error in the JQL Query: 'bad jql (('."])
            verify(String(failedSpy.signalArguments[0][2]).indexOf("Error: ") === 0)
        }
        compare(fixture.model.searchResults.count, 0)
    }

    function keys(model) {
        return rows(model).map(function (row) { return row.key })
    }

    function test_pickerSearch() {
        fixture.server.setJqlResult("issuekey in issueHistory()", ["10001", "10002"])
        fixture.signInBasic(testCase)
        watch("issuesSearched")
        fixture.logic.doSearch("export")
        spy.wait(10000)
        compare(spy.signalArguments[0][0], "export")
        var request = fixture.requests("GET", "/rest/api/2/issue/picker")[0]
        compare(request.query, { query: "export", showSubTasks: "true", currentJQL: "" })
        var found = rows(fixture.model.searchResults)
        compare(found.length, 1, "the issue once, though both sections list it")
        compare(found[0].key, "PRJ-2")
        compare(found[0].statusName, "")
        compare(found[0].statusColorName, "")
        verify(!fixture.model.hasIssue("10002"), "picker issues do not join the cache")

        // The earlier rows stay while the next search runs; a one-letter text sends nothing.
        fixture.server.holdRequests("/picker")
        fixture.logic.doSearch("l")
        fixture.logic.doSearch("lo")
        compare(fixture.model.searchResults.count, 1)
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return order.indexOf("searched lo") >= 0 }, 10000)
        compare(fixture.requests("GET", "/picker").length, 2)
        fixture.logic.doSearch("")
        compare(fixture.model.searchResults.count, 0)
    }

    // Both sections of the picker's answer give rows: the current search first, then the
    // history, each issue once.
    function test_pickerSections_data() {
        return [
            { tag: "history only", sections: [{ id: "hs", issues: [{ id: 1, key: "A-1" }] }],
              keys: ["A-1"] },
            { tag: "both, each issue once",
              sections: [{ id: "hs", issues: [{ id: 2, key: "A-2" }, { id: 1, key: "A-1" }] },
                         { id: "cs", issues: [{ id: 1, key: "A-1" }, { id: 3, key: "A-3" }] }],
              keys: ["A-1", "A-3", "A-2"] },
            { tag: "no sections", sections: [], keys: [] },
            { tag: "broken entries", sections: [null, { id: "cs", issues: [null, { key: "X" }] },
                                                { id: "hs" }],
              keys: [] },
        ]
    }

    function test_pickerSections(row) {
        fixture.signInBasic(testCase)
        fixture.server.failNext("GET", "/picker", 200, { sections: row.sections })
        watch("issuesSearched")
        fixture.logic.searchIssues("anything")
        spy.wait(10000)
        compare(keys(fixture.model.searchResults), row.keys)
    }

    // A text that is an issue key finds that issue, even where the picker lists it nowhere.
    function test_searchByExactKey_data() {
        return [
            { tag: "as typed", query: "PRJ-2", keys: ["PRJ-2"] },
            { tag: "lower case", query: "prj-2", keys: ["PRJ-2"] },
            { tag: "unknown key", query: "NOPE-7", keys: [] },
        ]
    }

    function test_searchByExactKey(row) {
        fixture.signInBasic(testCase)
        fixture.server.failNext("GET", "/picker", 200, { sections: [{ id: "cs", issues: [] }] })
        watch("issuesSearched")
        fixture.logic.searchIssues(row.query)
        spy.wait(10000)
        compare(keys(fixture.model.searchResults), row.keys)
        var lookups = fixture.requests("POST", "/rest/api/2/search")
        compare(lookups[lookups.length - 1].json.jql, 'key = "' + row.query.toUpperCase() + '"')
    }

    // Type "Login", then "export": the answer to the older text arrives last and changes
    // nothing.
    function test_olderAnswerNeverReplacesNewer_data() {
        return [ { tag: "picker" }, { tag: "query" } ]
    }

    function test_olderAnswerNeverReplacesNewer(row) {
        fixture.server.setJqlResult("project = OLD", ["10001"])
        fixture.server.setJqlResult("project = NEW", ["10002"])
        fixture.signInBasic(testCase)
        var path = row.tag === "picker" ? "/picker" : "/search"
        fixture.server.holdRequests(path)
        if (row.tag === "picker") {
            fixture.logic.searchIssues("Login")
            fixture.logic.searchIssues("export")
        } else {
            fixture.logic.queryIssues("project = OLD")
            fixture.logic.queryIssues("project = NEW")
        }
        tryVerify(function () { return fixture.server.heldCount() === 2 }, 10000)
        var newer = row.tag === "picker" ? "searched export" : "queried project = NEW"
        var older = row.tag === "picker" ? "searched Login" : "queried project = OLD"
        fixture.server.releaseNewestHeldRequest()
        tryVerify(function () { return order.indexOf(newer) >= 0 }, 10000)
        compare(keys(fixture.model.searchResults), ["PRJ-2"])
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return order.indexOf(older) >= 0 }, 10000)
        compare(keys(fixture.model.searchResults), ["PRJ-2"])

        // Nor does an answer that arrives after the rows were cleared.
        fixture.server.holdRequests(path)
        if (row.tag === "picker")
            fixture.logic.searchIssues("Login")
        else
            fixture.logic.queryIssues("project = OLD")
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.logic.clearSearchResults()
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return order.lastIndexOf(older) > order.indexOf(older) }, 10000)
        compare(fixture.model.searchResults.count, 0)
    }

    // Texts with characters that mean something in a URL reach Jira as typed.
    function test_searchTextReachesJiraUnchanged_data() {
        return [
            { tag: "plus", query: "C++" },
            { tag: "percent", query: "100%" },
            { tag: "ampersand", query: "R&D" },
            { tag: "umlaut", query: "Müller" },
            { tag: "equals and hash", query: "a=b #3" },
        ]
    }

    function test_searchTextReachesJiraUnchanged(row) {
        fixture.signInBasic(testCase)
        watch("issuesSearched")
        fixture.logic.searchIssues(row.query)
        spy.wait(10000)
        compare(fixture.requests("GET", "/rest/api/2/issue/picker")[0].query.query, row.query)
    }

    function test_pickerFailureOrder() {
        fixture.signInBasic(testCase)
        fixture.server.failNext("GET", "/picker", 400,
                                { errorMessages: ["Bad query"], errors: {} })
        failedSpy.clear()
        failedSpy.target = fixture.model
        failedSpy.signalName = "searchIssuesFailed"
        fixture.logic.searchIssues("~~")
        failedSpy.wait(10000)
        compare(order, ["searched ~~", "failed ~~"])
        compare(failedSpy.signalArguments[0][1].errorMessages, ["Bad query"])
    }

    function test_favouriteFilters() {
        fixture.server.addFilter("My open issues", "assignee = currentUser()")
        fixture.server.addFilter("Sprint", "sprint in openSprints()")
        fixture.signInBasic(testCase)
        tryCompare(fixture.model.favoriteFilters, "length", 2)
        var first = fixture.model.favoriteFilters[0]
        compare(first.text, "My open issues")
        compare(first.cat, "Starred")
        compare(first.icon, IconType.star)
        compare(first.jql, "assignee = currentUser()")
        verify(Qt.colorEqual(first.iconColor, "#FFAB00"))
    }

    function test_favourites() {
        fixture.signInBasic(testCase)
        var favorites = fixture.model.favorites
        watch("issueLoaded")
        spy.target = favorites
        spy.signalName = "favoriteUpdated"
        spy.clear()
        favorites.setFavorite("10002", true)
        favorites.setFavorite("10002", true)
        compare(spy.count, 1, "added once")
        compare(spy.signalArguments[0][0], "10002")
        compare(spy.signalArguments[0][1], true)
        verify(favorites.isFavorite("10002"))
        compare(fixture.store.getValue("favorites"), ["10002"])
        favorites.setFavorite("10001", false)
        compare(spy.count, 1, "removing a non-favourite changes nothing")

        // A new favourite of an uncached issue gets its row once its load is merged.
        tryCompare(favorites.favoritesModel, "count", 1, 10000)
        var row = favorites.favoritesModel.get(0)
        compare(row.key, "PRJ-2")
        compare(row.summaryText, "Worklog export")
        compare(row.statusColorName, "gray")

        favorites.setFavorite("10002", false)
        compare(spy.count, 2)
        compare(spy.signalArguments[1][1], false)
        tryCompare(favorites.favoritesModel, "count", 0)
    }

    function test_favouriteIssuesLoadedAfterStart() {
        fixture.store.setValue("favorites", ["10001"])
        fixture.destroyModel()
        fixture.createModel()
        fixture.signInBasic(testCase)
        tryVerify(function () {
            var searches = fixture.requests("POST", "/search")
            for (var i = 0; i < searches.length; ++i) {
                if (searches[i].json.jql === "id in (\"10001\")")
                    return true
            }
            return false
        }, 10000)
    }

    function test_noFavouritesNoRequest() {
        fixture.signInBasic(testCase)
        wait(100)
        compare(fixture.requests("POST", "/search").length, 0)
    }

    function test_switchSite() {
        var otherSite = "ffff0000-45db-1bf4-1e99-ef0ff456d421"
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        fixture.addServerWorklog("10001", 600, 0)
        fixture.signInCloud(testCase)
        var model = fixture.model
        tryVerify(function () { return model.worklogs.count === 1 }, 10000)
        fixture.logic.loadIssue("10002")
        tryVerify(function () { return model.hasIssue("10002") }, 10000)
        fixture.logic.startNewWorklog("10002")
        verify(model.hasUnsavedWorklogs())

        // The current site: nothing happens.
        fixture.server.clearRequests()
        fixture.logic.changeJiraSite(fixture.siteId)
        wait(50)
        compare(fixture.server.count(), 0)

        fixture.logic.changeJiraSite(otherSite)
        compare(model.jiraCloudId, otherSite)
        compare(model.jiraSiteName, "beta")
        verify(!model.initialDataLoaded)
        verify(!model.hasUnsavedWorklogs(), "running timers are discarded")
        compare(Object.keys(model.issues).length, 0)
        compare(fixture.store.getValue("currentCloudId"), otherSite)
        tryVerify(function () { return model.initialDataLoaded }, 10000)
        var updated = fixture.requests("GET", "/worklog/updated")
        compare(updated.length, 1)
        verify(updated[0].path.indexOf("/ex/jira/" + otherSite + "/") === 0, updated[0].path)
        var since = Number(updated[0].query.since)
        verify(Math.abs(since - (Date.now() - 14 * 24 * 3600 * 1000)) < 10 * 60 * 1000)
    }
}
