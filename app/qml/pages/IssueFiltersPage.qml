import QtQuick
import QtQuick.Controls
import Sarvo 4.0
import "../components"

// The user's starred Jira filters followed by the built-in ones; a filter opens the issue
// list of its JQL.
AppPage {
    id: filtersPage

    readonly property var defaultFilterModel: [
        _filter(qsTr("My open issues"), IconType.user, viewHelper.jiraBlue,
                "assignee IN (currentUser()) AND statusCategory in (\"To Do\", \"In Progress\") "
                + "ORDER BY created DESC"),
        _filter(qsTr("Reported by me"), IconType.user, viewHelper.jiraBlue,
                "reporter IN (currentUser()) ORDER BY created DESC"),
        _filter(qsTr("All issues"), IconType.filter, viewHelper.jiraLightBlue,
                "ORDER BY created DESC"),
        _filter(qsTr("Open issues"), IconType.filter, viewHelper.jiraLightBlue,
                "resolution = Unresolved ORDER BY updated DESC"),
        _filter(qsTr("Done issues"), IconType.check, viewHelper.jiraGreen,
                "statusCategory = Done ORDER BY created DESC"),
        _filter(qsTr("Viewed recently"), IconType.clocko, viewHelper.jiraTeal,
                "ORDER BY lastviewed DESC"),
        _filter(qsTr("Created recently"), IconType.clocko, viewHelper.jiraTeal,
                "created >= -1w ORDER BY created DESC"),
        _filter(qsTr("Resolved recently"), IconType.clocko, viewHelper.jiraTeal,
                "resolutiondate >= -1w ORDER BY updated DESC"),
        _filter(qsTr("Updated recently"), IconType.clocko, viewHelper.jiraTeal,
                "updated >= -1w ORDER BY updated DESC")
    ]
    readonly property var filterModel: (dataModel.favoriteFilters || []).concat(
                                           defaultFilterModel)
    readonly property alias listView: listView

    title: qsTr("Filters")

    function _filter(text, icon, iconColor, jql) {
        return { "text": text, "cat": qsTr("Other"), "icon": icon, "iconColor": iconColor,
                 "jql": jql }
    }

    function selectFilter(index) {
        const filter = filterModel[index]
        navigationStack.popAllExceptFirstAndPush(Qt.resolvedUrl("IssueListPage.qml"), // qmllint disable type
                                                 { "title": filter.text,
                                                   "query": filter.jql })
        listView.currentIndex = index
    }

    rightBarItem: ActivityIndicatorBarItem {
        visible: dataModel.loading && filtersPage.navigationStack
                 && filtersPage.navigationStack.depth === 1
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened IssueFiltersPage")
    }

    Connections {
        target: filtersPage.navigationStack

        function onPopped() {
            if (filtersPage.navigationStack.depth === 1) // qmllint disable type
                listView.currentIndex = -1
        }
    }

    AppListView {
        id: listView

        anchors.fill: parent
        model: prepareArraySections(filtersPage.filterModel)
        currentIndex: -1
        pixelAligned: false
        scrollIndicatorVisible: !Theme.isDesktop

        // Title and icon come from the filter's entry.
        delegate: SimpleRow {
            id: filterRow

            icon.color: "white"
            icon.size: dp(14)
            active: index === listView.currentIndex && !!filtersPage.navigationStack
                    && filtersPage.navigationStack.splitViewActive
            onSelected: function (index) {
                filtersPage.selectFilter(index)
            }

            // The filter's colour as a filled circle behind its icon.
            Rectangle {
                parent: filterRow.icon.parent
                anchors.centerIn: parent
                width: dp(28)
                height: dp(28)
                radius: width / 2
                color: filterRow.item ? filterRow.item.iconColor : "transparent"
                z: -1
            }
        }

        ScrollBar.vertical: ScrollBar {
            visible: Theme.isDesktop
            width: viewHelper.scrollBarWidth
            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AsNeeded
        }
    }
}
