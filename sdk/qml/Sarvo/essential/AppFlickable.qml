import QtQuick
import QtQuick.Controls
import "../utils"

// The module's scrolling area: a vertical, clipping Flickable with the list view's presets
// (bottom safe area, flick speed, rebound, scroll to top, desktop wheel scrolling).
Flickable {
    id: flickable

    property bool scrollsToTop: true
    property bool desktopScrollEnabled: typeof system !== "undefined" && system !== null
                                        && system.desktopPlatform
                                        && !isHorizontalFlickableDirection
    readonly property bool isHorizontalFlickableDirection: {
        switch (flickableDirection) {
        case Flickable.AutoFlickDirection:
            return contentWidth !== width
        case Flickable.AutoFlickIfNeeded:
            return contentWidth > width
        case Flickable.HorizontalFlick:
        case Flickable.HorizontalAndVerticalFlick:
            return true
        default:
            return false
        }
    }
    property Item navigationAncestor: getNavigationAncestor(flickable)
    property bool isWithinTabNavigation: !!navigationAncestor
                                         && navigationAncestor.tabPosition === TabBar.Footer // qmllint disable type
                                         && (navigationAncestor.navigationMode
                                             === navigationAncestor.navigationModeTabs
                                             || navigationAncestor.navigationMode
                                             === navigationAncestor.navigationModeTabsAndDrawer)

    function getNavigationAncestor(item) {
        for (var current = item; current; current = current.parent) {
            if (current.objectName === "_Navigation")
                return current
        }
        return null
    }

    flickableDirection: Flickable.VerticalFlick
    clip: true
    bottomMargin: isWithinTabNavigation || typeof nativeUtils === "undefined" || !nativeUtils
                  ? 0 : nativeUtils.safeAreaInsets.bottom
    maximumFlickVelocity: dp(3000)
    rebound: Transition {
        NumberAnimation {
            property: flickable.flickableDirection === Flickable.VerticalFlick ? "y" : "x"
            duration: 350
            easing.type: Easing.OutQuad
        }
    }

    DesktopScrollHelper {
        anchors.fill: parent
        active: flickable.desktopScrollEnabled
        flickable: flickable
    }

    Connections {
        target: typeof nativeUtils !== "undefined" ? nativeUtils : null
        enabled: flickable.visible && flickable.scrollsToTop
        function onStatusBarTapped() {
            anim.from = flickable.contentY
            anim.to = flickable.originY
            anim.start()
        }
    }

    NumberAnimation {
        id: anim
        target: flickable
        property: "contentY"
        duration: 240
        easing.type: Easing.Linear
    }
}
