import QtQuick
import Sarvo 4.0
import Zolu 1.0

// The application window as the tests drive it: the real dispatcher, view helper and data
// model, the sign-in page while nobody is signed in, and the five sections with their first
// pages. Analytics, hints and the version check of the real window are left out.
App {
    id: app

    property alias logic: logic
    property alias viewHelper: viewHelper
    property alias dataModel: dataModel
    property alias navigation: navigation
    property alias loginLoader: loginLoader
    readonly property bool useSplitView: width > dp(720)

    readonly property var timingPage: navigation.currentIndex >= 0 && worklogsItem.navigationStack
                                      ? worklogsItem.navigationStack.getPage(0) : null

    function stackOf(index) {
        return [worklogsItem, searchItem, filtersItem, favoritesItem, moreItem][index]
                .navigationStack
    }

    width: 1000
    height: 700
    title: "Zolu"
    color: viewHelper.jiraNeutral20

    onInitTheme: {
        Theme.colors.tintColor = viewHelper.jiraBlue
        Theme.colors.backgroundColor = "white"
        Theme.colors.secondaryBackgroundColor = "white"
        Theme.colors.textColor = viewHelper.jiraNeutral
        Theme.colors.secondaryTextColor = viewHelper.jiraNeutral300
        Theme.navigationBar.backgroundColor = Theme.tintColor
        Theme.navigationBar.titleColor = "white"
        Theme.navigationBar.itemColor = "white"
        Theme.listItem.badgeBackgroundColor = viewHelper.jiraBlue75
        Theme.listItem.badgeTextColor = "black"
        Theme.listItem.badgeFontSize = 14
        Theme.listItem.badgeRadius = 8
        Theme.listItem.selectedBackgroundColor = viewHelper.jiraBlue50
        Theme.listItem.activeBackgroundColor = viewHelper.jiraBlue50
        Theme.listSection.backgroundColor = "white"
        Theme.listSection.totalHeight = 62
        Theme.listSection.textColor = Theme.colors.secondaryTextColor
        Theme.appButton.radius = 3
    }

    Logic { id: logic }
    ViewHelper { id: viewHelper }
    DataModel { id: dataModel; dispatcher: logic }

    Navigation {
        id: navigation

        visible: dataModel.initialized && dataModel.loggedIn
        navigationMode: navigationModeDrawer
        drawerInline: true
        drawerFixed: true
        onVisibleChanged: {
            if (visible)
                currentIndex = 0
        }

        NavigationItem {
            id: worklogsItem

            title: "Worklogs"
            iconType: IconType.clocko

            NavigationStack {
                splitView: app.useSplitView
                leftColumnWidth: Math.max(dp(320), app.width * 0.4)

                TimingPage {
                    onMoreClicked: navigation.currentIndex = 4
                    onSearchClicked: {
                        navigation.currentIndex = 1
                        var stack = searchItem.navigationStack
                        stack.popAllExceptFirst()
                        stack.getPage(0).pushed()
                    }
                }
            }
        }

        NavigationItem {
            id: searchItem

            title: "Search"
            iconType: IconType.search

            NavigationStack {
                splitView: app.useSplitView
                IssueSearchPage {}
            }
        }

        NavigationItem {
            id: filtersItem

            title: "Filters"
            iconType: IconType.filter

            NavigationStack {
                splitView: app.useSplitView
                IssueFiltersPage {}
            }
        }

        NavigationItem {
            id: favoritesItem

            title: "Favorites"
            iconType: IconType.star

            NavigationStack {
                splitView: app.useSplitView
                FavoriteIssuesPage {}
            }
        }

        NavigationItem {
            id: moreItem

            title: "More"
            iconType: IconType.ellipsish

            NavigationStack {
                SettingsPage {}
            }
        }
    }

    Loader {
        id: loginLoader

        anchors.fill: parent
        active: dataModel.initialized && !dataModel.loggedIn
        // Opens on the server form: the cloud tab's embedded browser is not started in tests.
        sourceComponent: LoginPage { isCloudLogin: false }
    }
}
