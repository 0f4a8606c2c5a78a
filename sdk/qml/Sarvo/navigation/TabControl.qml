import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sarvo 4.0 as Sarvo
import "../styles"

// Tabbed navigation: a tab bar of navigation items and a stack layout showing the current
// item's content. It decides what a click on a tab does, sends the back key to the first
// tab and draws the bar in the platform's look.
Item {
    id: tabControl

    objectName: "_TabControl"

    default property alias navItems: tabBar.contentData
    readonly property var _navItemList: _filterNavItems(tabBar.contentChildren)
    readonly property var _navItemListVisible: _navItemList.filter(function (item) {
        return item.showItem
    })
    readonly property int count: _navItemList.length
    readonly property int countVisible: _navItemListVisible.length
    property alias currentIndex: tabBar.currentIndex
    readonly property int currentVisibleIndex: _navItemListVisible.indexOf(tabBar.currentItem)
    readonly property Item currentTab: tabBar.currentItem
    property alias tabPosition: tabBar.position
    property alias tabsVisible: tabBar.visible
    property alias tabBar: tabBar
    property alias stackLayout: stackLayout
    property alias tabHeight: tabBar.contentHeight
    property alias tabWidth: tabBar.contentWidth
    property alias stackHeight: stackLayout.height
    property alias stackWidth: stackLayout.width
    property bool showIcon: Theme.tabBar.showIcon
    property real textSize: Theme.tabBar.textSize
    property int fontCapitalization: Theme.tabBar.fontCapitalization
    property bool fontBold: Theme.tabBar.fontBold
    property real barHeight: Theme.tabBar.height
    property color dividerColor: Theme.tabBar.dividerColor
    property color markerColor: Theme.tabBar.markerColor
    property color backgroundColor: Theme.tabBar.backgroundColor
    property real iconSize: Theme.tabBar.iconSize
    property color titleColor: Theme.tabBar.titleColor
    property color titlePressedColor: Theme.tabBar.titlePressedColor
    property color titleOffColor: Theme.tabBar.titleOffColor
    property color titleDisabledColor: Theme.tabBar.titleDisabledColor
    property int textMaximumLineCount: Theme.tabBar.textMaximumLineCount
    property bool showOnlySelectedLabel: false
    property alias textFont: fontSource.font

    signal tabClicked(var tab, int index)
    signal tabContentLoaded

    function getTab(index) {
        return tabBar.itemAt(index)
    }

    function moveTab(from, to) {
        tabBar.moveItem(from, to)
    }

    function addTab(title, component) {
        var tab = component.createObject(tabBar)
        if (!tab)
            return
        if (title)
            tab.text = title
        tabBar.addItem(tab)
    }

    function insertTab(index, title, component) {
        var tab = component.createObject(tabBar)
        if (!tab)
            return
        if (title)
            tab.text = title
        tabBar.insertItem(index, tab)
    }

    function removeTab(index) {
        return tabBar.takeItem(index)
    }

    function arrayOfSize(size) {
        var list = []
        for (var i = 0; i < size; ++i)
            list.push(undefined) // qmllint disable type
        return list
    }

    function _filterNavItems(items) {
        var list = []
        for (var i = 0; i < items.length; ++i) {
            if (items[i] && items[i].tabContentLoader !== undefined)
                list.push(items[i])
        }
        return list
    }

    // A dialog or viewer opened without a window, or in an item that is hidden, shows
    // nothing and answers no back key: it must not keep the key from the stacks and tabs.
    function _shownOverlay(item) {
        return !!item && !!item.isOpen && !!item.parent && !!item.parent.visible
    }

    function _overlayOpen(application) {
        var viewer = null
        try {
            viewer = Sarvo.PictureViewer.isOpen ? Sarvo.PictureViewer.currentViewer : null
        } catch (e) {
            viewer = null
        }
        var dialogs = application.inputDialogSingleton
        var dialog = dialogs ? dialogs.currentDialog : null
        return _shownOverlay(viewer) || _shownOverlay(dialog)
                || (!!application.modalStack && application.modalStack.length > 0)
    }

    function _handleBackKey(event) {
        if (event.accepted)
            return
        var tab = currentTab
        var stack = tab ? tab.navigationStack : null
        var stackCanGoBack = !!stack && stack.canNavigateBack
        var backDisabled = !!stack && ((!!stack.currentPage
                                        && stack.currentPage.backNavigationEnabled === false)
                                       || (stack.splitViewActive && !!stack.leftColumnPage
                                           && stack.leftColumnPage.backNavigationEnabled
                                           === false))
        if (currentIndex === 0 || stackCanGoBack || _overlayOpen(getApplication())
                || backDisabled) {
            event.accepted = false
            return
        }
        tabClicked(getTab(0), 0)
        event.accepted = true
    }

    function _translucency() {
        if (tabPosition === TabBar.Header || !currentTab || !currentTab.page) // qmllint disable type
            return 0
        var value = currentTab.page.navigationBarTranslucency
        return value ? value : 0
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    onTabClicked: (tab, index) => {
        if (!tab || !tab.enabled)
            return
        if (index === currentIndex) {
            // A stack goes back to its first page and no further; only content without a
            // stack has its list scrolled to the top.
            var stack = tab.navigationStack
            if (stack) {
                if (stack.depth > Math.max(1, stack.leftColumnIndex + 1))
                    stack.popAllExceptFirst()
            } else if (tab.listView) {
                tab.listView.positionViewAtBeginning()
            }
        }
        var event = { accepted: true }
        if (currentTab && typeof currentTab.willChange === "function")
            currentTab.willChange(event, tab, index)
        if (!event.accepted)
            return
        currentIndex = index
    }

    Component.onCompleted: {
        if (_navItemListVisible.length > 0)
            tabBar.currentIndex = _navItemList.indexOf(_navItemListVisible[0])
    }

    Text {
        id: fontSource

        visible: false
        font.pixelSize: sp(tabControl.textSize)
        font.capitalization: tabControl.fontCapitalization
        font.family: Theme.normalFont.name // qmllint disable type
        font.bold: tabControl.fontBold
    }

    Connections {
        target: tabControl.visible && typeof getApplication === "function" ? getApplication()
                                                                           : null
        function onBackButtonPressedGlobally(event) { tabControl._handleBackKey(event) }
    }

    TabBar {
        id: tabBar

        readonly property Item _control: tabControl
        readonly property real _contentHeight: dp(tabControl.barHeight)
                                               + (position !== TabBar.Header
                                                  && Theme._nativeUtilsAvailable
                                                  ? nativeUtils.safeAreaInsets.bottom : 0)

        z: 1
        implicitWidth: tabControl.width
        width: tabControl.width
        contentHeight: _contentHeight
        height: visible ? _contentHeight : 0
        spacing: 0
        padding: 0
        position: Theme.isAndroid ? TabBar.Header : TabBar.Footer
        y: position === TabBar.Header ? 0 : tabControl.height - height

        onCurrentItemChanged: {
            if (currentItem && typeof currentItem.selected === "function") // qmllint disable type
                currentItem.selected()
        }

        background: Item { // qmllint disable deferred-property-id
            Rectangle {
                id: barBackground

                anchors.fill: parent
                color: Qt.rgba(tabControl.backgroundColor.r, tabControl.backgroundColor.g,
                               tabControl.backgroundColor.b, 1 - tabControl._translucency())

                Rectangle {
                    id: marker

                    visible: Theme.isAndroid && !!tabControl.currentTab
                    height: dp(4)
                    anchors.bottom: parent.bottom
                    width: tabControl.count === 0 ? parent.width
                                                  : parent.width / tabControl.countVisible
                    x: tabControl.currentVisibleIndex * width
                    gradient: Gradient {
                        GradientStop { position: 0.4; color: tabControl.markerColor }
                        GradientStop { position: 0.8; color: Qt.darker(tabControl.markerColor, 1.1) }
                        GradientStop { position: 1.0; color: Qt.darker(tabControl.markerColor, 1.2) }
                    }

                    Behavior on x {
                        NumberAnimation { duration: 100 }
                    }
                }
            }

            LinearGradient {
                anchors.top: barBackground.bottom
                width: parent.width
                height: dp(Theme.navigationBar.shadowHeight)
                visible: height > 0
                opacity: 1 - tabControl._translucency()
                start: Qt.point(0, 0)
                end: Qt.point(0, height)
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.2) }
                    GradientStop { position: 1.0; color: "transparent" }
                }
            }
        }
    }

    StackLayout {
        id: stackLayout

        width: tabControl.width
        height: tabControl.height - tabBar.height
        y: tabBar.position === TabBar.Header ? tabBar.height : 0
        clip: true
        currentIndex: tabBar.currentIndex
        children: tabControl._navItemList.map(function (item) { return item.tabContentLoader })
    }
}
