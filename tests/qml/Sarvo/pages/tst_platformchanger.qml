import QtQuick
import QtTest
import Sarvo 4.0

// The developer's style switcher on a desktop test build.
TestCase {
    id: testCase
    name: "PlatformChanger"
    when: windowShown
    visible: true
    width: 400
    height: 300

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    // The changer names the application's window `app`.
    property QtObject app: QtObject { property real uiScale: 1 }

    function cleanup() {
        Theme.platform = "linux"
    }

    function test_buttons() {
        var changer = createTemporaryQmlObject("import Sarvo\nPlatformChanger {}", testCase)
        verify(changer.visible)
        compare(changer.children.length, 3)
        for (var i = 0; i < 3; ++i) {
            verify(changer.children[i].visible)
            verify(Qt.colorEqual(changer.children[i].color, "lightgrey"))
            compare(changer.children[i].opacity, 0.4)
        }
        compare(changer.x + changer.width, testCase.width - 4)
        compare(changer.y, 4)
    }

    function test_switchStyle_data() {
        return [
            { tag: "iOS", index: 0, platform: "ios" },
            { tag: "Android", index: 1, platform: "android" },
            { tag: "Windows", index: 2, platform: "windows" },
        ]
    }

    function test_switchStyle(data) {
        app.uiScale = 1
        var changer = createTemporaryQmlObject("import Sarvo\nPlatformChanger {}", testCase)
        var button = changer.children[data.index]
        mouseClick(button)
        compare(Theme.platform, data.platform)
        compare(button.opacity, 1)
        verify(Qt.colorEqual(button.color, Theme.navigationBar.titleColor))
        compare(app.uiScale, 2)
        for (var i = 0; i < 3; ++i) {
            if (i !== data.index)
                compare(changer.children[i].opacity, 0.4)
        }
    }
}
