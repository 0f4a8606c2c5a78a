import QtQuick
import Sarvo 4.0
import "../components"

// The issues of one JQL query; the filters page pushes it with the filter's title and JQL.
AppPage {
    id: issueListPage

    property string query
    property bool initiallyLoaded: false
    readonly property alias listView: listView

    rightBarItem: ActivityIndicatorBarItem {
        visible: dataModel.loading
    }

    onPushed: {
        initiallyLoaded = false
        logic.queryIssues(query)
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened IssueListPage")
    }

    Connections {
        target: dataModel

        function onIssuesQueried(jql) {
            if (jql === issueListPage.query)
                issueListPage.initiallyLoaded = true
        }

        function onQueryIssuesFailed(jql, response, err) {
            if (jql !== issueListPage.query)
                return
            NativeDialog.confirm(qsTr("Error"), qsTr("Could not load issues:") + "\n"
                                 + viewHelper.errorMessage(response, err), null, false)
        }
    }

    SearchIssueListView {
        id: listView

        anchors.fill: parent
        splitViewActive: issueListPage.navigationStack
                         ? issueListPage.navigationStack.splitViewActive : false // qmllint disable type
        // The page shows its own empty view in place of the list's.
        defaultEmptyView.visible: false

        emptyView.children: [
            EmptyView { // qmllint disable property
                visible: issueListPage.initiallyLoaded
                imageSource: "../../assets/images/empty-issues.png"
                headerText: qsTr("No issues were found")
                detailText: qsTr("No issues for <i>%1</i> found.").arg(viewHelper.escapeHtml(issueListPage.title))
            }
        ]

        onSelectedIssue: function (key) {
            const issueId = dataModel.getIssueIdForKey(key)
            if (issueId !== undefined)
                issueListPage.navigationStack.push(Qt.resolvedUrl("IssueDetailPage.qml"),
                                                   { "issueId": issueId })
        }
    }
}
