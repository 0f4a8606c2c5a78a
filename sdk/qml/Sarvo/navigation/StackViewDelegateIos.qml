import QtQuick
import QtQuick.Controls

// Pages slide in from the right while the covered page moves half its width to the left;
// the covered page's transition factor drives the bar's cross-fade.
StackViewDelegate {
    id: delegate

    xOffset: -0.5

    function _startX(item) {
        if (!item)
            return 0
        return item.x !== 0 ? item.x : item.width * delegate.xOffset
    }

    function _popExitDuration(item) {
        if (!delegate.popAnimationEnabled || !item || item.width <= 0)
            return 0
        return delegate.animationDuration * (1 - item.x / item.width)
    }

    pushEnter: Transition {
        NumberAnimation {
            target: delegate.enterItem
            property: delegate.horizontalProperty(delegate.enterItem)
            from: delegate.enterItem ? delegate.enterItem.width : 0
            to: 0
            duration: delegate.pushAnimationEnabled ? delegate.animationDuration : 1
            easing.type: Easing.OutQuint
        }
    }

    pushExit: Transition {
        NumberAnimation {
            target: delegate.exitItem
            property: delegate.horizontalProperty(delegate.exitItem)
            from: 0
            to: delegate.exitItem ? delegate.exitItem.width * delegate.xOffset : 0
            duration: delegate.pushAnimationEnabled ? delegate.animationDuration * 0.5 : 1
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: delegate.exitItem
            property: "transitionFactor"
            from: 1
            to: 0
            duration: delegate.pushAnimationEnabled ? delegate.animationDuration * 0.5 : 1
            easing.type: Easing.OutQuad
        }
    }

    popEnter: Transition {
        NumberAnimation {
            target: delegate.enterItem
            property: delegate.horizontalProperty(delegate.enterItem)
            from: delegate._startX(delegate.enterItem)
            to: 0
            duration: delegate.popAnimationEnabled ? popExitAnimation.duration / 2 : 1
            easing.type: Easing.OutQuad
        }
    }

    popExit: Transition {
        NumberAnimation {
            target: delegate.exitItem
            id: popExitAnimation
            property: delegate.horizontalProperty(delegate.exitItem)
            from: delegate.exitItem ? delegate.exitItem.x : 0
            to: delegate.exitItem ? delegate.exitItem.width : 0
            duration: delegate._popExitDuration(delegate.exitItem)
            easing.type: Easing.OutQuint
        }
        NumberAnimation {
            target: delegate.exitItem
            property: "transitionFactor"
            from: delegate.exitItem && delegate.exitItem.transitionFactor < 0 // qmllint disable type
                  ? delegate.exitItem.transitionFactor : -1
            to: 0
            duration: delegate.popAnimationEnabled ? popExitAnimation.duration / 2 : 1
            easing.type: Easing.OutQuad
        }
    }
}
