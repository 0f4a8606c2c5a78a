import QtQuick
import QtTest
import Sarvo 4.0

// The version-check dialog picks the values of the running platform; with nothing newer
// to offer it stays silent (an offer would open a native dialog).
TestCase {
    id: testCase
    name: "VersionCheckDialog"
    when: windowShown

    function test_platformValues_data() {
        return [
            { tag: "this platform's values", source: "latestVersionCodeLinux: 1; "
                  + "updateUrlLinux: \"https://example.invalid/linux\"; "
                  + "latestVersionCodeMac: 9; updateUrlMac: \"https://example.invalid/mac\"",
              code: 1, url: "https://example.invalid/linux" },
            { tag: "only other platforms", source: "latestVersionCodeMac: 9; "
                  + "latestVersionCodeWindows: 9; updateUrlIOS: \"https://example.invalid/ios\"",
              code: 0, url: "" },
            { tag: "set directly", source: "latestVersionCode: 1; updateUrl: \"https://x.invalid\"",
              code: 1, url: "https://x.invalid" },
        ]
    }

    function test_platformValues(data) {
        compare(system.platform, System.Linux)
        compare(system.appVersionCode, 1)
        var dialog = createTemporaryQmlObject("import Sarvo\nVersionCheckDialog { "
                                              + data.source + " }", testCase)
        verify(dialog)
        compare(dialog.latestVersionCode, data.code)
        compare(dialog.updateUrl, data.url)
        verify(!dialog.visible)
        compare(dialog.dialogTitle, "Update Available")
        compare(dialog.dialogText, "A new version is out! Update now?")
    }
}
