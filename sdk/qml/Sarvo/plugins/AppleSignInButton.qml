import QtQuick
import Sarvo 4.0

// A black button that signs in with Apple through its AppleSignIn instance.
AppButton {
    id: button

    property AppleSignIn appleSignIn: AppleSignIn {}
    readonly property bool isAvailable: appleSignIn.isAvailable

    text: isAvailable ? qsTr("Sign in with Apple") : qsTr("Sign in with Apple unavailable.")
    enabled: !appleSignIn.isSignedIn && isAvailable
    iconLeft: IconType.apple
    textColor: "#fff"
    textColorPressed: "#eee"
    textColorDisabled: "#fff"
    backgroundColor: "#000"
    backgroundColorPressed: "#222"
    disabledColor: "#888"
    borderColor: "#000"
    borderColorPressed: "#222"
    borderColorDisabled: "#888"
    flat: false
    horizontalPadding: dp(17)

    onClicked: appleSignIn.signIn()
}
