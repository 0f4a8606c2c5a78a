import QtQuick
import QtQuick.Controls
import "../styles"

// The base of a set of page transitions for a navigation stack's stack view. Pages are
// moved through their offsets, so that their own resting position (left column, bar
// height) stays intact; any other item is moved directly.
Item {
    id: delegate

    property StackView control: null
    readonly property Item enterItem: control ? control.get(control.depth - 1) : null
    readonly property Item exitItem: control ? control.currentItem : null
    property real xOffset: 0
    property real yOffset: 0
    readonly property real animationDuration: Theme.stackViewTransitionDuration
    property bool pushAnimationEnabled: true
    property bool popAnimationEnabled: true
    property Transition pushEnter: null
    property Transition pushExit: null
    property Transition popEnter: null
    property Transition popExit: null

    signal finished

    function transitionFinished() {
        finished()
    }

    function isPage(item) {
        return !!item && item.navigationStack !== undefined && item.xOffset !== undefined
    }

    function horizontalProperty(item) {
        return isPage(item) ? "xOffset" : "x"
    }

    function verticalProperty(item) {
        return isPage(item) ? "yOffset" : "y"
    }
}
