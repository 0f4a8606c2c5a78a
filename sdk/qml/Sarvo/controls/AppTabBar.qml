import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material as MaterialStyle
import Qt5Compat.GraphicalEffects
import "../styles"

// The themed tab bar: flat tabs with a sliding marker and a shadow in the Android style, a
// segmented control everywhere else. It only draws the tabs; `contentContainer` links the
// current tab with any item that has a `currentIndex` (a swipe view, a stack layout).
TabBar {
    id: tabBar

    property Item contentContainer: null
    property bool showIcon: Theme.tabBar.showIcon
    property real translucency: 0

    readonly property bool _linked: contentContainer !== null
                                    && contentContainer.currentIndex !== undefined // qmllint disable type

    objectName: "_AppTabBar"
    implicitWidth: parent ? parent.width : 0
    implicitHeight: dp(Theme.tabBar.height)
    z: 1
    padding: 0
    // The Material style would draw a current-tab marker of its own.
    MaterialStyle.Material.accent: Qt.rgba(0, 0, 0, 0)

    // Buttons added, inserted, moved or removed later are renumbered.
    function _registerTabs() {
        for (var i = 0; i < count; ++i) {
            var button = itemAt(i)
            if (button && button.tabIcon !== undefined) { // qmllint disable type
                button.control = tabBar
                button.index = i
            }
        }
    }

    onCountChanged: _registerTabs()
    // An insertion first appends and then moves the button, without a change of the count.
    onContentChildrenChanged: _registerTabs()
    Component.onCompleted: _registerTabs()
    onCurrentIndexChanged: {
        if (_linked && contentContainer.currentIndex !== currentIndex) // qmllint disable type
            contentContainer.currentIndex = currentIndex
    }

    Connections {
        target: tabBar._linked ? tabBar.contentContainer : null
        ignoreUnknownSignals: true

        function onCurrentIndexChanged() {
            if (tabBar.currentIndex !== tabBar.contentContainer.currentIndex) // qmllint disable type
                tabBar.currentIndex = tabBar.contentContainer.currentIndex
        }
    }

    background: Rectangle { // qmllint disable deferred-property-id
        id: background

        readonly property Item currentTab: tabBar.currentIndex >= 0
                                           ? tabBar.itemAt(tabBar.currentIndex) : null
        readonly property bool _dividers: !Theme.isAndroid && !Theme.isWinPhone

        color: Qt.rgba(Theme.tabBar.backgroundColor.r, Theme.tabBar.backgroundColor.g,
                       Theme.tabBar.backgroundColor.b, 1 - tabBar.translucency)

        LinearGradient {
            id: marker

            visible: Theme.isAndroid && background.currentTab !== null
            width: tabBar.count > 0 ? tabBar.width / tabBar.count : 0
            height: dp(4)
            x: tabBar.currentIndex * width
            anchors.bottom: parent.bottom
            start: Qt.point(0, 0)
            end: Qt.point(0, height)
            gradient: Gradient {
                GradientStop { position: 0.4; color: Theme.tabBar.markerColor }
                GradientStop { position: 0.8; color: Qt.darker(Theme.tabBar.markerColor, 1.1) }
                GradientStop { position: 1.0; color: Qt.darker(Theme.tabBar.markerColor, 1.2) }
            }

            Behavior on x {
                NumberAnimation { duration: 100; easing.type: Easing.Linear }
            }
        }

        Rectangle {
            id: bottomDivider

            width: parent.width
            height: px(1)
            anchors.bottom: parent.bottom
            color: Theme.tabBar.dividerColor
            visible: background._dividers && tabBar.parent !== null
                     && tabBar.y !== tabBar.parent.height - tabBar.height
        }

        Rectangle {
            id: topDivider

            width: parent.width
            height: px(1)
            anchors.top: parent.top
            color: Theme.tabBar.dividerColor
            visible: background._dividers && tabBar.y !== 0
        }

        Rectangle {
            id: shadow

            width: parent.width
            height: dp(Theme.navigationBar.shadowHeight)
            anchors.top: parent.bottom
            visible: height > 0
            opacity: 1 - tabBar.translucency
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.2) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
}
