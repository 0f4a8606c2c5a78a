import QtQuick
import Sarvo 4.0

// The application window: its title comes from qml/config.json, its theme is set before the
// first frame.
App {
    id: app

    onInitTheme: {
        Theme.colors.tintColor = "#0052CC"
        Theme.colors.backgroundColor = "white"
        Theme.colors.secondaryBackgroundColor = "white"
        Theme.colors.textColor = "#172B4D"
        Theme.colors.secondaryTextColor = "#5E6C84"
        Theme.colors.statusBarStyle = Theme.colors.statusBarStyleWhite
        Theme.navigationBar.backgroundColor = Theme.tintColor
        Theme.navigationBar.titleColor = "white"
        Theme.navigationBar.itemColor = "white"
        Theme.navigationBar.dividerColor = Theme.navigationBar.backgroundColor
        Theme.navigationBar.titleLeftMargin = 0
        Theme.navigationBar.shadowHeight = 0
    }

    color: "#F4F5F7"

    // Stands in for the navigation bar until the application's pages are built.
    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: dp(Theme.navigationBar.height)
        color: Theme.navigationBar.backgroundColor

        Text {
            anchors.centerIn: parent
            text: app.title
            color: Theme.navigationBar.titleColor
            font.pixelSize: sp(17)
        }
    }
}
