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

    Component {
        id: signInComponent
        AppleSignIn {
            property var completedUserId
            property var completedToken
            property int failures: 0
            onSignInCompleted: {
                completedUserId = userId
                completedToken = identityToken
            }
            onSignInFailed: failures++
        }
    }

    function innerItem(signIn) {
        for (var i = 0; i < signIn.children.length; ++i) {
            if (signIn.children[i].appleSignInCompleted !== undefined)
                return signIn.children[i]
        }
        return null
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
        // The document reads two secrets from the secure store, which outside the private
        // keyring answers as the desktop around the test does (with a warning or without).
        if (!system.env.SARVO_TEST_KEYRING)
            skip("needs the private keyring that tools/with-keyring.sh starts")
        ignoreWarning("Warning: Plugin \"applesignin\" disabled: Plugin not supported on this platform")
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

    // The platform's answers arrive as the plugin item's signals; they are played here.
    function test_signInKeepsTheIdentity() {
        if (!system.env.SARVO_TEST_KEYRING)
            skip("needs the private keyring that tools/with-keyring.sh starts")
        ignoreWarning("Warning: Plugin \"applesignin\" disabled: Plugin not supported on this platform")
        var signIn = createTemporaryObject(signInComponent, testCase)
        var item = innerItem(signIn)
        verify(item)
        item.appleSignInCompleted("user-1", "Ada", "ada@example.org", "token-1", "code-1",
                                  ["email", "name"])
        compare(signIn.isSignedIn, true)
        compare(signIn.completedUserId, "user-1")
        compare(signIn.completedToken, "token-1")
        compare(signIn.email, "ada@example.org")
        compare(signIn.authorizationCode, "code-1")
        compare(signIn.authorizedScopes, ["email", "name"])
        compare(NativeUtils.getKeychainValue("identityToken"), "token-1")

        item.appleSignInFailed("cancelled")
        compare(signIn.failures, 1)
        compare(signIn.userId, "user-1")

        // A second instance reads the same stored identity, but is not signed in until the
        // credential check says so.
        ignoreWarning("Warning: Plugin \"applesignin\" disabled: Plugin not supported on this platform")
        var other = createTemporaryObject(signInComponent, testCase)
        compare(other.userId, "user-1")
        compare(other.identityToken, "token-1")
        compare(other.isSignedIn, false)

        other._clear()
        compare(NativeUtils.getKeychainValue("identityToken"), "")
    }
}
