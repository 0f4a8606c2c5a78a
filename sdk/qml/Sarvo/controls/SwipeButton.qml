import QtQuick
import "../styles"

// A button that fills an option area of a SwipeOptionsContainer and closes its row's options
// when clicked.
AppButton {
    id: swipeButton

    property bool hideOptionsOnClick: true

    horizontalMargin: 0
    verticalMargin: 0
    height: parent ? parent.height : 0
    minimumHeight: height
    clip: true
    dropShadow: false
    flat: false
    radius: 0
    borderWidth: 0
    iconSize: dp(20)
    textColor: "white"
    textColorPressed: textColor
    backgroundColor: Theme.tintColor
    backgroundColorPressed: Theme.isAndroid ? backgroundColor : Qt.darker(backgroundColor, 1.2)

    // `hideOptions` is the container's, reached through the scope of the document or component
    // that declares the button: the option rows are declared inside the container's document.
    onClicked: {
        if (hideOptionsOnClick && typeof hideOptions === "function")
            hideOptions()
    }
}
