import QtQuick
import QtTest
import Sarvo 4.0

// The plugin documents written in QML, as they behave without their platform services.
TestCase {
    id: testCase
    name: "PluginDocuments"
    when: windowShown
    width: 400
    height: 300

    function dp(value) { return value }
    function sp(value) { return value }

    Component {
        id: bannerComponent
        Item {
            width: 320
            property alias banner: banner
            AdMobBannerNative { id: banner; adUnitId: "unit" }
        }
    }

    Component {
        id: buttonComponent
        AppleSignInButton {}
    }

    function test_nativeBanner() {
        ignoreWarning("NativeView: no binding for this platform available.")
        var holder = createTemporaryObject(bannerComponent, testCase)
        verify(holder)
        var banner = holder.banner
        compare(banner.banner, 5)
        compare(banner.width, 320)
        compare(banner.height, 48)
        compare(banner.testDeviceIds, [])
        compare(banner.designedForFamilies, false)
        var received = Qt.createQmlObject("import QtTest\nSignalSpy { signalName: 'adReceived' }",
                                          banner)
        received.target = banner
        wait(50)
        compare(received.count, 0)
        compare(banner._androidAdSizeName(2), "MEDIUM_RECTANGLE")
        compare(banner._androidAdSizeName(3), "FULL_BANNER")
        compare(banner._androidAdSizeName(4), "LEADERBOARD")
        compare(banner._androidAdSizeName(1), "BANNER")
        compare(banner._androidAdSizeName(9), "SMART_BANNER")
    }

    function test_signInButtonUnavailable() {
        ignoreWarning("Warning: Plugin \"applesignin\" disabled: Plugin not supported on this platform")
        // Without the test keyring the secure store cannot be reached; the document reads
        // its two secrets all the same.
        if (!system.env.SARVO_TEST_KEYRING) {
            ignoreWarning(/NativeUtils: the secure store did not answer.*/)
            ignoreWarning(/NativeUtils: the secure store did not answer.*/)
        }
        var button = createTemporaryObject(buttonComponent, testCase)
        verify(button)
        compare(button.isAvailable, false)
        compare(button.appleSignIn.isAvailable, false)
        compare(button.enabled, false)
        compare(button.text, "Sign in with Apple unavailable.")
        compare(button.appleSignIn.isSignedIn, false)
        button.appleSignIn.signIn()
        compare(button.appleSignIn.isSignedIn, false)
        compare(button.appleSignIn.userId, "")
    }
}
