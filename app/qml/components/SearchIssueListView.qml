import QtQuick
import QtQuick.Controls
import Sarvo 4.0

// The list of the data model's search results. It reports the key of a tapped row and
// highlights that row while the hosting stack shows the split view.
AppListView {
    id: searchListView

    property bool initiallyLoaded: false
    property bool splitViewActive: false
    readonly property alias defaultEmptyView: defaultEmptyView

    signal selectedIssue(string key)
    signal startedSearch

    model: dataModel.searchResults
    currentIndex: -1
    pixelAligned: false
    scrollIndicatorVisible: !Theme.isDesktop

    delegate: IssueDelegate {
        required property int index

        active: index === searchListView.currentIndex && searchListView.splitViewActive
        onClicked: {
            searchListView.currentIndex = index
            searchListView.selectedIssue(key)
        }
    }

    ScrollBar.vertical: ScrollBar {
        visible: Theme.isDesktop
        width: viewHelper.scrollBarWidth
        anchors.right: parent.right
        anchors.rightMargin: dp(1)
        policy: searchListView.contentHeight > searchListView.height ? ScrollBar.AlwaysOn
                                                                     : ScrollBar.AsNeeded
    }

    emptyView.children: [
        EmptyView { // qmllint disable property
            id: defaultEmptyView

            visible: searchListView.initiallyLoaded
            imageSource: "../../assets/images/empty-issues.png"
            headerText: qsTr("No issues found")
            detailText: qsTr("Try modifying your search criteria to search for issue name, "
                             + "description or key.")
        }
    ]
}
