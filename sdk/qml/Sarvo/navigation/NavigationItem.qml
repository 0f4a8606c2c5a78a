import QtQuick
import QtQuick.Controls
import "../styles"
import "../styles/effects"
import "../controls"

// One entry of the application menu: a tab of a tab control, a row of the navigation's
// drawer and the holder of the entry's content, created on first selection and kept.
TabButton {
    id: navItem

    property alias title: navItem.text
    property string iconType: ""
    property string iconFont: Theme.iconFont.name // qmllint disable type
    property Component iconComponent: defaultIconComponent
    property string badgeValue: ""
    property bool showItem: true
    property bool showInDrawer: true
    property bool lazyLoadContent: true
    default property Component tabContentComponent
    readonly property alias tabContentItem: contentLoader.item
    readonly property alias tabContentLoader: contentLoader
    readonly property Item control: TabBar.tabBar
    readonly property int index: TabBar.index
    readonly property Item tabControl: control && control._control !== undefined // qmllint disable type
                                       ? control._control : null
    readonly property bool isSelected: !!control && index === control.currentIndex // qmllint disable type
    readonly property Item navigationStack: _internalNavigationStack
    readonly property Item page: _internalPage
    readonly property Item listView: _internalListView
    property bool currentlyBeingDestructed: false

    signal selected
    signal willChange(var event, var tab, int index)

    readonly property Item _internalNavigationStack: currentlyBeingDestructed ? null
        : findNamedObject(contentLoader.item, "_NavigationStack")
    // The content lives in the tab control's layout, not among this item's children, so the
    // page and its list are looked up in the loaded content.
    readonly property Item _internalPage: _internalNavigationStack
                                          ? _internalNavigationStack.currentPage // qmllint disable type
                                          : currentlyBeingDestructed ? null
                                          : findNamedObject(contentLoader.item, "_Page")
    readonly property Item _internalListView: currentlyBeingDestructed ? null
        : _findListView(_internalPage) || findNamedObject(contentLoader.item, "_AppListView")

    property bool _contentLoadedOnce: false

    function findNamedObject(obj, name) {
        if (!obj)
            return null
        if (obj.objectName === name)
            return obj
        var list = obj.children
        for (var i = 0; list && i < list.length; ++i) {
            if (list[i] && list[i].objectName === name)
                return list[i]
        }
        return null
    }

    // A list page offers its list directly; any other page keeps its declared children in
    // its content container.
    function _findListView(page) {
        if (!page)
            return null
        if (page.listView && page.listView.objectName === "_AppListView")
            return page.listView
        return findNamedObject(page, "_AppListView")
                || findNamedObject(page._contentContainer, "_AppListView")
    }

    function sp(px) {
        var application = typeof getApplication === "function" ? getApplication() : null
        return application ? application.sp(px) : px
    }

    function _select() {
        if (tabControl && typeof tabControl.tabClicked === "function") // qmllint disable type
            tabControl.tabClicked(navItem, index)
    }

    visible: showItem
    width: showItem ? face.implicitWidth : 0
    padding: 0
    horizontalPadding: 0
    background: null

    Component.onDestruction: currentlyBeingDestructed = true

    property Loader _contentLoaderHolder: Loader {
        id: contentLoader

        sourceComponent: navItem.tabContentComponent
        active: !navItem.lazyLoadContent || navItem.isSelected || navItem._contentLoadedOnce
        asynchronous: false
        onLoaded: {
            navItem._contentLoadedOnce = true
            if (navItem.tabControl)
                navItem.tabControl.tabContentLoaded() // qmllint disable type
        }
    }

    contentItem: Item { // qmllint disable deferred-property-id
        id: face

        readonly property bool atHeader: !!navItem.control
                                         && navItem.control.position === TabBar.Header // qmllint disable type
        readonly property real bottomInset: atHeader || !Theme._nativeUtilsAvailable
                                            ? 0 : nativeUtils.safeAreaInsets.bottom

        clip: true
        implicitWidth: !navItem.control ? 0
                     : navItem.tabControl && navItem.tabControl.countVisible > 0 // qmllint disable type
                       ? navItem.control.availableWidth / navItem.tabControl.countVisible
                       : navItem.control.availableWidth
        implicitHeight: (navItem.tabControl ? dp(navItem.tabControl.barHeight) : 0) // qmllint disable type
                        + bottomInset

        Rectangle {
            id: divider

            width: parent.width
            height: Theme.isAndroid || Theme.isWinPhone ? 0 : px(1)
            visible: height > 0
            color: navItem.tabControl ? navItem.tabControl.dividerColor : "black" // qmllint disable type
        }

        Item {
            id: contentArea

            y: divider.height
            width: parent.width
            height: face.height - divider.height - face.bottomInset

            Column {
                id: column

                readonly property bool labelShown: !navItem.tabControl
                                                   || !navItem.tabControl.showOnlySelectedLabel // qmllint disable type
                                                   || navItem.isSelected

                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 1
                spacing: labelShown ? 0 : -label.height

                Behavior on spacing {
                    NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                }

                Item {
                    id: iconRow

                    width: parent.width
                    height: navItem.tabControl ? dp(navItem.tabControl.iconSize) : 0 // qmllint disable type
                    visible: Theme.isIos || (!!navItem.tabControl && navItem.tabControl.showIcon) // qmllint disable type

                    Item {
                        id: iconContainer

                        property Item navItem: navItem
                        property bool tabControl: true
                        property bool selected: navItem.isSelected
                        property bool itemPressed: navItem.pressed || rippleArea.pressed
                        property Item iconInstance: null

                        enabled: navItem.enabled
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: navItem.tabControl ? dp(navItem.tabControl.iconSize) : 0 // qmllint disable type
                        height: parent.height
                        visible: !!navItem.tabControl && navItem.tabControl.showIcon // qmllint disable type

                        function recreate() {
                            if (iconInstance)
                                iconInstance.destroy()
                            iconInstance = navItem.iconComponent
                                    ? navItem.iconComponent.createObject(iconContainer) : null
                        }

                        Component.onCompleted: {
                            if (!iconInstance)
                                recreate()
                        }

                        Connections {
                            target: navItem
                            function onIconComponentChanged() { iconContainer.recreate() }
                        }
                    }
                }

                Text {
                    id: label

                    text: navItem.title
                    visible: navItem.title !== "" && height > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: navItem.tabControl
                                      ? navItem.tabControl.textMaximumLineCount : 1 // qmllint disable type
                    elide: Text.ElideRight
                    font: navItem.tabControl ? navItem.tabControl.textFont : Qt.font({}) // qmllint disable type
                    topPadding: dp(3)
                    opacity: column.labelShown ? 1 : 0
                    color: !navItem.tabControl ? "black"
                         : navItem.isSelected ? navItem.tabControl.titleColor // qmllint disable type
                         : !navItem.enabled ? navItem.tabControl.titleDisabledColor
                         : rippleArea.pressed ? navItem.tabControl.titlePressedColor
                         : navItem.tabControl.titleOffColor

                    Behavior on opacity {
                        NumberAnimation { duration: 150; easing.type: Easing.InOutExpo }
                    }
                }
            }
        }

        RippleMouseArea {
            id: rippleArea

            anchors.fill: parent
            circularBackground: false
            backgroundColor: Qt.rgba(Theme.navigationBar.itemColor.r,
                                     Theme.navigationBar.itemColor.g,
                                     Theme.navigationBar.itemColor.b, 0.1)
            fillColor: backgroundColor
            rippleEffectEnabled: navItem.enabled
            onPressed: mouse => {
                if (Theme.isWindows)
                    navItem._select()
            }
            onPressAndHold: {
                if (Theme.isIos)
                    navItem._select()
            }
            onClicked: {
                if (!Theme.isWindows)
                    navItem._select()
            }
        }
    }

    Component {
        id: defaultIconComponent

        AppIcon {
            anchors.centerIn: parent
            iconType: parent && parent.navItem ? parent.navItem.iconType : "" // qmllint disable type
            textItem.font.family: parent && parent.navItem ? parent.navItem.iconFont // qmllint disable type
                                                           : Theme.iconFont.name
            size: parent ? parent.width : 0
            color: {
                var holder = parent
                if (!holder)
                    return Theme.textColor
                if (holder.tabControl) { // qmllint disable type
                    return holder.selected ? Theme.navigationTabBar.titleColor
                         : !holder.enabled ? Theme.navigationTabBar.titleDisabledColor
                         : holder.itemPressed ? Theme.navigationTabBar.titlePressedColor
                         : Theme.navigationTabBar.titleOffColor
                }
                return holder.selected ? Theme.navigationAppDrawer.activeTextColor
                     : !holder.enabled ? Theme.navigationAppDrawer.disabledTextColor
                     : holder.itemPressed ? Theme.navigationAppDrawer.selectedTextColor
                     : Theme.navigationAppDrawer.textColor
            }
        }
    }
}
