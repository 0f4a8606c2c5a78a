import QtQuick
import QtQuick.Controls
import "../styles"

// Pages slide up from the bottom over the covered page, which stays in place.
StackViewDelegate {
    id: delegate

    yOffset: 1

    pushEnter: Transition {
        NumberAnimation {
            target: delegate.enterItem
            property: delegate.verticalProperty(delegate.enterItem)
            from: delegate.enterItem ? delegate.enterItem.height * delegate.yOffset : 0
            to: 0
            duration: delegate.pushAnimationEnabled ? delegate.animationDuration : 1
            easing.type: Easing.OutQuad
        }
    }

    pushExit: Transition {}

    popEnter: Transition {
        // Takes back a horizontal shift that the iOS set or the back swipe left behind.
        NumberAnimation {
            target: delegate.enterItem
            property: "x"
            from: delegate.enterItem ? delegate.enterItem.x : 0
            to: 0
            duration: Theme.stackViewTransitionDuration
            easing.type: Easing.OutQuad
        }
    }

    popExit: Transition {
        NumberAnimation {
            target: delegate.exitItem
            property: delegate.verticalProperty(delegate.exitItem)
            from: 0
            to: delegate.exitItem ? delegate.exitItem.height * delegate.yOffset : 0
            duration: delegate.popAnimationEnabled ? delegate.animationDuration : 1
            easing.type: Easing.OutQuad
        }
    }
}
