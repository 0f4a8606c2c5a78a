import QtQuick
import "../styles"

// A turning icon for work of unknown length. By default it turns while it is visible; once
// one of the functions has been called, `animating` keeps the value given.
Item {
    id: indicator

    property bool animating: visible
    property int animationDuration: 1000
    property color color: Theme.textColor
    property bool hidesWhenStopped: false
    property alias iconType: icon.iconType
    property string iconFont: Theme.androidIconFont.name // qmllint disable type
    property alias iconSize: icon.size

    function startAnimating() {
        animating = true
    }

    function stopAnimating() {
        animating = false
    }

    function toggleAnimating() {
        animating = !animating
    }

    implicitWidth: dp(48)
    implicitHeight: dp(48)

    AppIcon {
        id: icon

        anchors.centerIn: parent
        textItem.font.family: indicator.iconFont
        iconType: "autorenew"
        size: Math.floor(Math.min(indicator.width, indicator.height) / 2)
        color: indicator.color
        visible: indicator.animating || !indicator.hidesWhenStopped
    }

    // An animator keeps turning on the render thread while the GUI thread is busy.
    RotationAnimator {
        target: icon
        from: 0
        to: 360
        duration: indicator.animationDuration
        loops: Animation.Infinite
        easing.type: Easing.Linear
        running: indicator.animating
    }
}
