import QtQuick
import QtQuick.Controls
import Sarvo 4.0
import "../components"

// The worklogs: the user's worklogs and running timers grouped by working day, newest
// first, under the totals header. Rows raise their actions; this page turns them into
// dispatcher actions or opens the worklog editor.
AppPage {
    id: timingPage

    signal moreClicked
    signal searchClicked

    readonly property alias listView: listView
    readonly property alias totalsHeader: totalsHeaderItem
    readonly property alias sortedModel: sortedModel
    readonly property alias scrollBar: scrollBar

    readonly property bool _splitView: navigationStack ? navigationStack.splitViewActive : false // qmllint disable type

    // Until the first rows are in, the band and the list say that they are coming: the first
    // synchronisation runs, or the stored worklogs are still being turned into rows. Totals of
    // nothing, or "no worklogs", would say that nothing was logged.
    readonly property bool _rowsComing: listView.count === 0 && dataModel.loggedIn
                                        && dataModel.loadProblem === ""
                                        && dataModel.profileProblem === ""
                                        && (!dataModel.initialDataLoaded || dataModel.rowsComing)

    title: qsTr("Worklogs")
    navigationBarHidden: !_splitView
    navigationBarTranslucency: _splitView || Theme.isAndroid ? 0 : 1
    useSafeArea: false

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened WorklogsPage")
    }

    // Opens the editor for a row; whatever was open beside or above the list closes first.
    function _openEditor(properties) {
        navigationStack.popAllExceptFirstAndPush(Qt.resolvedUrl("WorklogDetailPage.qml"), // qmllint disable type
                                                 properties)
    }

    function _event(name) {
        logic.logEvent(name, { "page": "WorklogsPage" })
    }

    // A copy keeps the row's time of day and is dated today, the user's local today: just
    // after local midnight the UTC date is still yesterday's.
    function copyStartedDate(started, now) {
        const source = new Date(started)
        return new Date(now.getFullYear(), now.getMonth(), now.getDate(), source.getHours(),
                        source.getMinutes(), source.getSeconds(), now.getMilliseconds())
    }

    // The time a stopped timer logs: whole seconds since its start, at least a minute.
    function elapsedSeconds(started, now) {
        const seconds = Math.floor((now.getTime() - new Date(started).getTime()) / 1000)
        return Math.max(60, seconds)
    }

    function sectionTitle(day) {
        const total = dataModel.getWorkdayTotal(day)
        return total > 0 ? day + ", " + viewHelper.formatLongTime(total) : day
    }

    function _selected(index) {
        const row = sortedModel.get(index)
        _openEditor({ "worklog": row, "issueId": row.issueId }) // qmllint disable type
        listView.currentIndex = index
    }

    function _addWorklog(index) {
        const row = sortedModel.get(index)
        _openEditor({ "issueId": row.issueId }) // qmllint disable type
        listView.currentIndex = -1
    }

    function _copyWorklog(index) {
        const row = sortedModel.get(index)
        _openEditor({
                        "issueId": row.issueId, // qmllint disable type
                        "worklog": {
                            // Its own temporary id, so that two copies on their way at once
                            // stay apart.
                            "id": logic.createTempWorklogId(),
                            "issueId": row.issueId,
                            "timeSpentSeconds": row.timeSpentSeconds,
                            "comment": row.comment,
                            "started": copyStartedDate(row.started, new Date())
                        }
                    })
        listView.currentIndex = -1
    }

    function _startTimer(index) {
        const row = sortedModel.get(index)
        logic.startNewWorklog(row.issueId)
        _scrollToTop()
    }

    function _scrollToTop() {
        const from = listView.contentY
        listView.positionViewAtBeginning()
        const to = listView.contentY
        listView.contentY = from
        scrollToTopAnimation.to = to
        scrollToTopAnimation.restart()
    }

    // The native dialog runs a nested event loop during which the swipe options may close
    // and destroy the button that asked, so it opens on the next turn.
    function _stopTimer(index) {
        const row = sortedModel.get(index)
        // A comment given at an earlier stop that Jira refused is offered again.
        const timer = dataModel.runningTimers ? dataModel.runningTimers[row.id] : undefined
        const comment = timer && timer.comment ? timer.comment : ""
        Qt.callLater(function () {
            NativeDialog.inputText(qsTr("Comment"), "", "", comment, function (accepted, text) {
                if (!accepted)
                    return
                logic.saveWorklog(row.id, row.issueId, row.started,
                                  elapsedSeconds(row.started, new Date()), text || "")
            })
        })
    }

    // The row that shows the worklog `worklogId` now, or -1. A row's index may have changed
    // since its question was asked: timers start and refreshes arrive meanwhile.
    function rowIndexOf(worklogId) {
        for (let i = 0; i < sortedModel.count; ++i) {
            if (sortedModel.get(i).id === worklogId)
                return i
        }
        return -1
    }

    function _rowFor(index, worklogId) {
        return worklogId !== undefined ? rowIndexOf(worklogId) : index
    }

    function _cancelTimer(index, worklogId) {
        const rowIndex = _rowFor(index, worklogId)
        if (rowIndex >= 0)
            logic.removeRunningWorklog(sortedModel.get(rowIndex).id)
    }

    function _deleteWorklog(index, worklogId) {
        const rowIndex = _rowFor(index, worklogId)
        if (rowIndex < 0)
            return
        const row = sortedModel.get(rowIndex)
        logic.deleteWorklog(row.issueId, row.id)
        if (rowIndex === listView.currentIndex) {
            navigationStack.popAllExceptFirst()
            listView.currentIndex = -1
        }
    }

    SortFilterProxyModel {
        id: sortedModel

        sourceModel: dataModel.worklogs
        proxyRoles: ExpressionRole {
            name: "workday"
            // In the default locale, as the data model keeps the day totals.
            expression: new Date(model.started).toLocaleDateString(Qt.locale(),
                                                                   dataModel.workdayFormat)
        }
    }

    Connections {
        target: dataModel

        function onReloadWorkLogsFailed(response, err) {
            NativeDialog.confirm(qsTr("Error"), qsTr("Could not load worklogs:") + "\n"
                                 + viewHelper.errorMessage(response, err), null, false)
        }

        function onWorklogCreated(tempId, response) {
            if (timingPage.navigationStack)
                timingPage.navigationStack.popAllExceptFirst() // qmllint disable type
            Qt.callLater(function () {
                navigation.currentIndex = 0
                listView.currentIndex = -1
            })
        }
    }

    Connections {
        target: timingPage.navigationStack

        function onPopped() {
            if (timingPage.navigationStack.depth === 1) // qmllint disable type
                listView.currentIndex = -1
        }
    }

    AppListView {
        id: listView

        anchors.top: totalsHeaderItem.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        model: sortedModel
        currentIndex: -1
        // Every row stays built; taken after layout so that it does not feed back into it.
        Binding on cacheBuffer {
            value: Math.max(0, listView.contentHeight)
            delayed: true
        }
        pixelAligned: false
        scrollIndicatorVisible: !Theme.isDesktop
        scrollsToTop: true

        delegate: Theme.isDesktop ? desktopDelegate : mobileDelegate

        section.property: "workday"
        section.delegate: SimpleSection {
            required property string section

            title: timingPage.sectionTitle(section)
        }

        ScrollBar.vertical: ScrollBar {
            id: scrollBar

            // Held at the list's right edge: the attached layout alone kept the place it had
            // before the list's last change of width. Its height is the attached layout's:
            // anchoring it too makes the two set it in turn.
            anchors.right: parent ? parent.right : undefined
            // An empty list has no rows to scroll, whatever height its empty view gives it.
            visible: Theme.isDesktop && listView.count > 0
            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AsNeeded
            width: viewHelper.scrollBarWidth
        }

        NumberAnimation {
            id: scrollToTopAnimation

            target: listView
            property: "contentY"
            duration: 150
        }

        PullToRefreshHandler {
            refreshing: dataModel.reloadingWorklogs
                        || (!dataModel.initialDataLoaded && listView.count === 0)
                        || timingPage._rowsComing
            onRefresh: logic.reloadWorklogs()
        }

        emptyView.children: [
            EmptyView { // qmllint disable property
                readonly property string problem: dataModel.profileProblem
                                                  || dataModel.loadProblem || ""
                visible: (dataModel.initialDataLoaded && !timingPage._rowsComing)
                         || problem !== ""
                headerText: problem !== "" ? qsTr("Worklogs cannot be shown yet")
                                           : qsTr("No worklogs right now")
                detailText: problem !== ""
                            ? problem
                            : qsTr("Add your first worklog by searching for an issue with the "
                                   + "<b>+</b> button above.")
            }
        ]
    }

    Component {
        id: desktopDelegate

        WorklogDesktopDelegate {
            active: index === listView.currentIndex && timingPage._splitView
            onSelected: function (index) {
                timingPage._event("Clicked Worklog")
                timingPage._selected(index)
            }
            onEditPressed: function (index) {
                timingPage._event("Clicked EditWorklogSwipeButton")
                timingPage._selected(index)
            }
            onAddWorklogPressed: function (index) {
                timingPage._event("Clicked AddWorklogSwipeButton")
                timingPage._addWorklog(index)
            }
            onCopyWorklogPressed: function (index) {
                timingPage._event("Clicked CopyWorklogSwipeButton")
                timingPage._copyWorklog(index)
            }
            onStartPressed: function (index) {
                timingPage._event("Clicked StartWorklogSwipeButton")
                timingPage._startTimer(index)
            }
            onStopPressed: function (index) {
                timingPage._event("Clicked StopWorklogSwipeButton")
                timingPage._stopTimer(index)
            }
            onCancelPressed: function (index, worklogId) {
                timingPage._event("Clicked CancelWorklogSwipeButton")
                timingPage._cancelTimer(index, worklogId)
            }
            onDeletePressed: function (index, worklogId) {
                timingPage._event("Clicked DeleteWorklogSwipeButton")
                timingPage._deleteWorklog(index, worklogId)
            }
        }
    }

    Component {
        id: mobileDelegate

        WorklogMobileDelegate {
            active: index === listView.currentIndex && timingPage._splitView // qmllint disable type
            onSelected: function (index) {
                timingPage._event("Clicked Worklog")
                timingPage._selected(index)
            }
            onEditPressed: function (index) {
                timingPage._event("Clicked EditWorklogSwipeButton")
                timingPage._selected(index)
            }
            onAddWorklogPressed: function (index) {
                timingPage._event("Clicked AddWorklogSwipeButton")
                timingPage._addWorklog(index)
            }
            onCopyWorklogPressed: function (index) {
                timingPage._event("Clicked CopyWorklogSwipeButton")
                timingPage._copyWorklog(index)
            }
            onStartPressed: function (index) {
                timingPage._event("Clicked StartWorklogSwipeButton")
                timingPage._startTimer(index)
            }
            onStopPressed: function (index) {
                timingPage._event("Clicked StopWorklogSwipeButton")
                timingPage._stopTimer(index)
            }
            onCancelPressed: function (index, worklogId) {
                timingPage._event("Clicked CancelWorklogSwipeButton")
                timingPage._cancelTimer(index, worklogId)
            }
            onDeletePressed: function (index, worklogId) {
                timingPage._event("Clicked DeleteWorklogSwipeButton")
                timingPage._deleteWorklog(index, worklogId)
            }
        }
    }

    TimingPageHeader {
        id: totalsHeaderItem

        figuresKnown: listView.count > 0
                      || (dataModel.loadProblem === "" && dataModel.profileProblem === ""
                          && !timingPage._rowsComing)
        // The first synchronisation after a start or sign-in runs (on a Jira where many log
        // work it reads the worklogs of all of them), or the first rows are being built.
        loading: (!dataModel.initialDataLoaded && dataModel.loggedIn
                  && dataModel.loadProblem === "" && dataModel.profileProblem === "")
                 || timingPage._rowsComing

        // Measured on the item the header lies in: in the split view's left column the page
        // itself may be wider than the column it is drawn in.
        width: parent ? (timingPage._splitView ? parent.width : parent.width * 2) : 0
        onProfileClicked: {
            timingPage._event("Clicked ProfileButton")
            timingPage.moreClicked()
        }
        onStartClicked: {
            timingPage._event("Clicked AddWorklogButton")
            timingPage.searchClicked()
        }
    }
}
