import QtQuick
import Qt.labs.settings as Labs
import Sarvo 4.0

// Sign in with Apple around the platform's plugin item. The user's identity is kept across
// runs: the plain values in the settings category "AppleSignIn", the identity token and the
// authorisation code in the platform's secure store. At start a stored account is checked
// again; an account that is no longer authorised is forgotten.
Item {
    id: appleSignIn

    readonly property bool isAvailable: _item.nativePlatformSupported()
                                        && _item.nativeFrameworksAvailable()
    readonly property string userId: _settings.userId
    readonly property string userName: _settings.userName
    readonly property string email: _settings.email
    readonly property string identityToken: _secrets.identityToken
    readonly property string authorizationCode: _secrets.authorizationCode
    readonly property var authorizedScopes: _settings.authorizedScopes
    property bool isSignedIn: false

    signal signInCompleted()
    signal signInFailed(string message)

    function signIn() {
        _item.signInWithApple()
    }

    function getCredentialState(userId, callback) {
        _item.getCredentialState(userId, callback)
    }

    function _storeSecret(name, value) {
        NativeUtils.setKeychainValue(name, value)
        _secrets[name] = NativeUtils.getKeychainValue(name)
    }

    function _clear() {
        _settings.userId = ""
        _settings.userName = ""
        _settings.email = ""
        _settings.authorizedScopes = []
        NativeUtils.clearKeychainValue("identityToken")
        NativeUtils.clearKeychainValue("authorizationCode")
        _secrets.identityToken = ""
        _secrets.authorizationCode = ""
    }

    Labs.Settings {
        id: _settings
        category: "AppleSignIn"
        property string userId
        property string userName
        property string email
        property var authorizedScopes: []
    }

    QtObject {
        id: _secrets
        property string identityToken: NativeUtils.getKeychainValue("identityToken")
        property string authorizationCode: NativeUtils.getKeychainValue("authorizationCode")
    }

    AppleSignInItem {
        id: _item

        onAppleSignInCompleted: function(userId, userName, email, identityToken,
                                         authorizationCode, authorizedScopes) {
            console.log("sign in completed", authorizedScopes)
            appleSignIn.isSignedIn = true
            _settings.userId = userId
            _settings.userName = userName
            _settings.email = email
            appleSignIn._storeSecret("identityToken", identityToken)
            appleSignIn._storeSecret("authorizationCode", authorizationCode)
            _settings.authorizedScopes = authorizedScopes
            appleSignIn.signInCompleted()
        }

        onAppleSignInFailed: function(message) {
            appleSignIn.signInFailed(message)
        }

        onPluginLoaded: {
            if (!_settings.userId)
                return
            appleSignIn.getCredentialState(_settings.userId, function(state, message) {
                if (state === AppleSignInItem.CredentialAuthorized) {
                    appleSignIn.isSignedIn = true
                    return
                }
                console.log("AppleSignIn: Apple user no longer authorized. Message:", message)
                appleSignIn._clear()
            })
        }
    }
}
