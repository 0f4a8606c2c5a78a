import QtQuick
import Sarvo 4.0

// The navigation stack of one of the window's sections, with the visibility of its bar and
// the height of its left column's bar set from outside (both bars exist only once the stack
// is complete).
NavigationStack {
    id: stack

    property bool barVisible: true
    property bool leftColumnBarHidden: false

    Binding {
        target: stack.navigationBar
        when: stack.navigationBar !== null
        property: "visible"
        value: stack.barVisible
    }

    Binding {
        target: stack.leftColumnBar
        when: stack.leftColumnBarHidden && stack.leftColumnBar !== null
        property: "height"
        value: 0
    }
}
