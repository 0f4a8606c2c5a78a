import QtQuick
import Sarvo 4.0
import "../components"

// A search bar over an issue list. With an empty text the list shows the issues the user
// viewed recently; two or more characters search issues by text.
AppPage {
    id: searchPage

    property bool searchInitially: true
    property var selectedIssueKey: undefined
    readonly property alias searchBar: searchBar
    readonly property alias searchListView: searchListView

    readonly property string recentIssuesQuery: "issuekey in issueHistory()"

    // Set while the issue of a tapped result has been reported loaded but has not yet been
    // merged into the issue cache.
    property bool _waitingForMerge: false

    title: qsTr("Search")

    rightBarItem: ActivityIndicatorBarItem {
        visible: dataModel.loading
    }

    onPushed: {
        searchListView.initiallyLoaded = false
        searchListView.forceActiveFocus()
        searchBar.textField.forceActiveFocus()
        searchBar.text = ""
        logic.clearSearchResults()
        if (searchInitially)
            logic.queryIssues(recentIssuesQuery)
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened IssueSearchPage")
    }

    function _search(text) {
        if (searchInitially && searchListView.initiallyLoaded && text === "")
            logic.queryIssues(recentIssuesQuery)
        else
            logic.doSearch(text)
        if (text.length >= 2)
            searchListView.startedSearch()
    }

    function _pushDetail(issueId) {
        navigationStack.push(Qt.resolvedUrl("IssueDetailPage.qml"), { "issueId": issueId }) // qmllint disable type
    }

    function _openResult(key) {
        logic.logEvent("Clicked SearchResult", { "page": "IssueSearchPage" })
        logic.loadIssueByKey(key)
        const issueId = dataModel.getIssueIdForKey(key)
        if (issueId !== undefined) {
            while (navigationStack.currentPage !== searchPage && navigationStack.pop()) {
            }
            _pushDetail(issueId)
        } else {
            selectedIssueKey = key
            _waitingForMerge = false
        }
    }

    function _openPending() {
        const issueId = dataModel.getIssueIdForKey(selectedIssueKey)
        if (issueId === undefined)
            return false
        selectedIssueKey = undefined
        _waitingForMerge = false
        _pushDetail(issueId)
        return true
    }

    Connections {
        target: dataModel

        function onIssueLoadedByKey(key) {
            if (searchPage.selectedIssueKey === undefined || key !== searchPage.selectedIssueKey)
                return
            if (!searchPage._openPending())
                searchPage._waitingForMerge = true
        }

        function onIssuesChanged() {
            if (searchPage._waitingForMerge) {
                searchPage._waitingForMerge = false
                searchPage._openPending()
            }
        }

        function onIssuesSearched(query) {
            if (query !== searchBar.text)
                return
            searchListView.initiallyLoaded = true
            searchListView.contentY = 0
        }

        function onSearchIssuesFailed(query, response, err) {
            if (query !== searchBar.text)
                return
            NativeDialog.confirm(qsTr("Error"), qsTr("Could not search for issues:") + "\n"
                                 + viewHelper.errorMessage(response, err), null, false)
        }

        function onIssuesQueried(jql) {
            if (jql !== searchPage.recentIssuesQuery)
                return
            searchListView.initiallyLoaded = true
            searchListView.contentY = 0
        }

        function onQueryIssuesFailed(jql, response, err) {
            if (jql !== searchPage.recentIssuesQuery)
                return
            NativeDialog.confirm(qsTr("Error"), qsTr("Could not load recent issues:") + "\n"
                                 + viewHelper.errorMessage(response, err), null, false)
        }

        function onWorklogCreated(tempId, response) {
            searchBar.text = ""
            searchListView.currentIndex = -1
            searchListView.initiallyLoaded = false
        }
    }

    Connections {
        target: searchPage.navigationStack

        function onPopped() {
            if (searchPage.navigationStack.depth === 1) // qmllint disable type
                searchListView.currentIndex = -1
        }
    }

    SearchBar {
        id: searchBar

        z: 3
        width: searchPage.width
        placeHolderText: qsTr("Search issue")
        inputBackgroundColor: "#efefef"
        barBackgroundColor: Theme.isIos ? Theme.navigationBar.backgroundColor
                                        : inputBackgroundColor
        textColor: Theme.listItem.textColor
        placeHolderColor: Theme.listItem.detailTextColor
        iconColor: Theme.listItem.detailTextColor
        textField.inputMethodHints: Qt.ImhNoAutoUppercase
        onTextChanged: searchPage._search(text)
    }

    SearchIssueListView {
        id: searchListView

        anchors.fill: parent
        anchors.topMargin: searchBar.height
        splitViewActive: searchPage.navigationStack
                         ? searchPage.navigationStack.splitViewActive : false // qmllint disable type
        onStartedSearch: logic.logEvent("Searched Worklogs", { "page": "IssueSearchPage" })
        onSelectedIssue: function (key) {
            searchPage._openResult(key)
        }
        onDraggingChanged: {
            if (dragging) {
                searchBar.textField.focus = false
                searchListView.forceActiveFocus()
                Qt.inputMethod.hide() // qmllint disable type
            }
        }
    }
}
