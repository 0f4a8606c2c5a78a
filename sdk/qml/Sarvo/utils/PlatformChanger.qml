import QtQuick
import SarvoInternal 4.0
import "../styles"
import "../controls"

// A developer aid at the top right of its parent: switches the theme between the iOS,
// Android and Windows looks at run time, so one build can be tried in every style.
Row {
    id: changer

    readonly property bool _desktop: _systemAvailable() && system.desktopPlatform
    readonly property bool _publish: _systemAvailable() && system.publishBuild

    function changePlatform(platform) {
        Theme.platform = platform
        if (!_desktop)
            return
        // The application's main document names its window `app`.
        try {
            app.uiScale = 2
        } catch (e) {
        }
    }

    function _systemAvailable() {
        return typeof system !== "undefined" && system !== null
    }

    spacing: dp(8)
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: dp(4)
    y: dp(4)
    visible: _desktop || !_publish || (_systemAvailable() && system.isPlatform(System.Android))

    IconButton {
        iconType: IconType.apple
        color: Theme.isIos ? Theme.navigationBar.titleColor : "lightgrey"
        opacity: Theme.isIos ? 1 : 0.4
        onClicked: changer.changePlatform("ios")
    }

    IconButton {
        iconType: IconType.android
        color: Theme.isAndroid ? Theme.navigationBar.titleColor : "lightgrey"
        opacity: Theme.isAndroid ? 1 : 0.4
        onClicked: changer.changePlatform("android")
    }

    IconButton {
        iconType: IconType.windows
        color: Theme.isWindows ? Theme.navigationBar.titleColor : "lightgrey"
        opacity: Theme.isWindows ? 1 : 0.4
        visible: changer._desktop || !changer._publish
        onClicked: changer.changePlatform("windows")
    }
}
