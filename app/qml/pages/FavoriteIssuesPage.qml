import QtQuick
import QtQuick.Controls
import Sarvo 4.0
import "../components"

// The cached issues the user starred.
AppPage {
    id: favoritesPage

    readonly property alias listView: listView

    title: qsTr("Favorites")

    rightBarItem: ActivityIndicatorBarItem {
        visible: dataModel.loading
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened FavoriteIssuesPage")
    }

    AppListView {
        id: listView

        anchors.fill: parent
        model: dataModel.favorites.favoritesModel
        pixelAligned: false
        scrollIndicatorVisible: !Theme.isDesktop

        delegate: IssueDelegate {
            onClicked: {
                logic.logEvent("Clicked IssueDelegate", { "page": "FavoriteIssuesPage" })
                viewHelper.openIssue(id, favoritesPage)
            }
        }

        ScrollBar.vertical: ScrollBar {
            visible: Theme.isDesktop
            width: viewHelper.scrollBarWidth
            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AsNeeded
        }

        emptyView.children: [
            EmptyView { // qmllint disable property
                imageSource: ""
                headerText: qsTr("No favorite issues")
                detailText: qsTr("Use the star button to add your favorite issues.")
            }
        ]
    }
}
