import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// Finding issues: JQL queries, the issue picker (with the issue of a typed key), and the
// user's starred filters. Internal to the data model.
QtObject {
    id: search

    required property JiraSession session
    required property IssueCache issueCache

    // Search rows, as the search worker built them.
    readonly property alias rows: search._searchWorklogsModel
    // Filter rows of the user's starred filters.
    readonly property alias favoriteFilters: search._favoriteFilters

    signal issuesQueried(string jql)
    signal queryIssuesFailed(string jql, var response, var err)
    signal issuesSearched(string query)
    signal searchIssuesFailed(string query, var response, var err)

    function clear() {
        _newSearchGeneration()
        _searchWorklogsModel = []
    }

    function queryIssues(jql) {
        console.debug("Search issues with jql:", JSON.stringify(jql))
        clear()
        var generation = _searchGeneration
        session.request("POST", "/rest/api/2/search",
                        { "jql": jql, "expand": ["renderedFields"] },
                        function (statusCode, response, err) {
            if (statusCode !== 200 || !JiraData.isObject(response)) {
                console.debug("Error:", err)
                issuesQueried(jql)
                queryIssuesFailed(jql, response, err)
                return
            }
            var found = Array.isArray(response.issues) ? response.issues : []
            console.debug("Loaded", response.total, "issues")
            issueCache.mergeIssues(found)
            _worker.sendMessage({ action: "syncSearchModel", type: "jql", query: jql,
                                  generation: generation, data: found })
        })
    }

    // The issue picker's answer, and for a text that is an issue key the issue of that key, so
    // that a key finds its issue even where the picker lists it nowhere.
    function searchIssues(query) {
        console.debug("Search issues with query:", query)
        var generation = _newSearchGeneration()
        var pending = 1
        var exact = []
        var pickerAnswer
        var failed = false
        function finish() {
            pending -= 1
            if (pending > 0 || failed)
                return
            _worker.sendMessage({ action: "syncSearchModel", type: "search", query: query,
                                  generation: generation,
                                  data: { result: pickerAnswer, exact: exact,
                                          issues: issueCache.store.issues } })
        }
        var key = String(query).trim()
        if (/^[A-Za-z][A-Za-z0-9_]*-[0-9]+$/.test(key)) {
            pending += 1
            session.request("POST", "/rest/api/2/search",
                            { "jql": "key = " + JiraData.jqlString(key.toUpperCase()),
                              "validateQuery": "warn", "maxResults": 1 },
                            function (statusCode, response, err) {
                if (statusCode === 200 && JiraData.isObject(response)
                        && Array.isArray(response.issues))
                    exact = response.issues
                finish()
            })
        }
        session.request("GET", "/rest/api/2/issue/picker",
                        { query: query, showSubTasks: true, currentJQL: "" },
                        function (statusCode, response, err) {
            if (statusCode !== 200 || !JiraData.isObject(response)) {
                console.debug("Error:", err)
                failed = true
                issuesSearched(query)
                searchIssuesFailed(query, response, err)
                return
            }
            pickerAnswer = response
            finish()
        })
    }

    function loadFavouriteFilters() {
        session.request("GET", "/rest/api/2/filter/favourite", {},
                        function (statusCode, response, err) {
            if (statusCode !== 200 || !Array.isArray(response)) {
                console.debug("Error:", err)
                return
            }
            var rows = []
            for (var i = 0; i < response.length; ++i) {
                rows.push({ text: response[i].name, cat: qsTr("Starred"), icon: IconType.star,
                            iconColor: _yellow(), jql: response[i].jql })
            }
            _favoriteFilters = rows
        })
    }

    // Internals
    property var _searchWorklogsModel: []
    property var _favoriteFilters: []
    property int _searchGeneration: 0

    // Every search and every emptying of the rows starts a new generation; answers and worker
    // replies of an older one never replace the rows of a newer one.
    function _newSearchGeneration() {
        _searchGeneration += 1
        return _searchGeneration
    }

    function _yellow() {
        return typeof viewHelper !== "undefined" && viewHelper ? viewHelper.jiraYellow
                                                               : "#FFAB00"
    }

    property WorkerScript _worker: WorkerScript {
        source: "SearchModelUpdater.js"
        onMessage: message => {
            if (message.action !== "syncSearchModelReply")
                return
            if (message.generation === search._searchGeneration)
                search._searchWorklogsModel = message.model
            if (message.type === "jql")
                search.issuesQueried(message.query)
            else if (message.type === "search")
                search.issuesSearched(message.query)
        }
    }
}
