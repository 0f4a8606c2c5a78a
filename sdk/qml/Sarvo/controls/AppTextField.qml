import QtQuick
import QtQuick.Controls
import "../styles"
import "../styles/effects"

// The single-line text input: looks from the theme, input modes that preset placeholder,
// validator, echo mode and trailing buttons, a clear and a password-visibility button, and a
// click mode for fields that open a picker instead of taking typed text.
TextField {
    id: field

    property alias textColor: field.color
    property color placeholderColor: Theme.placeholderTextColor
    property color backgroundColor: Theme.isAndroid ? "transparent"
                                  : Theme.isDesktop ? Theme.secondaryBackgroundColor
                                  : Theme.backgroundColor
    property real borderWidth: 0
    property color borderColor: Theme.dividerColor
    property real radius: 0
    property color cursorColor: Theme.inputCursorColor
    property color underlineColor: activeFocus ? cursorColor : placeholderColor
    property bool clearsOnBeginEditing: false
    property bool showClearButton: inputMode === inputModeUsername
                                   || inputMode === inputModeEmail
                                   || inputMode === inputModeUrl
    readonly property alias clearButton: clearButton
    property bool clickEnabled: false
    property int inputMode: inputModeDefault
    property bool passwordVisible: false
    property bool showPasswordVisibleButton: inputMode === inputModePassword
    readonly property alias passwordVisibleButton: showPasswordButton

    property int inputModeDefault: 0
    property int inputModeUsername: 1
    property int inputModeEmail: 2
    property int inputModeUrl: 3
    property int inputModePassword: 4

    property RegularExpressionValidator emailValidator: RegularExpressionValidator {
        regularExpression: new RegExp("\\w+([-+.']\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*")
    }
    // An optional scheme with its "//", then a dotted host or localhost, an optional port and
    // the rest of the address: site addresses are typed as "https://jira.example.com" or
    // "localhost:8080" as often as without either.
    property RegularExpressionValidator urlValidator: RegularExpressionValidator {
        regularExpression: new RegExp("([a-zA-Z][-a-zA-Z0-9+.]*://)?"
                                      + "(localhost|[-a-zA-Z0-9@:%._\\+~#=]{1,256}"
                                      + "\\.[a-zA-Z0-9()]{1,6})(:[0-9]{1,5})?\\b"
                                      + "([-a-zA-Z0-9()@:%_\\+.~#?&//=]*)")
    }

    signal clicked

    height: implicitHeight
    implicitHeight: Theme.isAndroid ? font.pixelSize * 2 : font.pixelSize * 2.5
    font.pixelSize: Theme.isAndroid ? sp(18) : sp(14)
    font.family: Theme.normalFont.name // qmllint disable type
    font.bold: false
    color: Theme.colors.textColor
    verticalAlignment: TextInput.AlignVCenter
    selectionColor: Theme.inputSelectionColor
    selectByMouse: true
    placeholderText: inputMode === inputModeUsername ? "Username"
                   : inputMode === inputModeEmail ? "Email"
                   : inputMode === inputModeUrl ? "Url"
                   : inputMode === inputModePassword ? "Password"
                   : ""
    placeholderTextColor: placeholderColor
    echoMode: inputMode === inputModePassword && !passwordVisible ? TextInput.Password
                                                                  : TextInput.Normal
    validator: inputMode === inputModeEmail ? emailValidator
             : inputMode === inputModeUrl ? urlValidator
             : null
    readOnly: clickEnabled
    topPadding: 4
    bottomPadding: 4
    leftPadding: Theme.isDesktop ? dp(10) : 4
    // The text ends before whichever trailing button shows.
    rightPadding: (Theme.isDesktop ? dp(10) : 4) + clearButton.visibleWidth
                  + showPasswordButton.visibleWidth

    cursorDelegate: Component {
        AppCursorDelegate {
            cursorColor: field.cursorColor
        }
    }

    background: Rectangle {
        color: field.backgroundColor
        border.width: field.borderWidth
        border.color: field.borderColor
        radius: field.radius

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: field.activeFocus ? Math.max(1, dp(2)) : Math.max(1, dp(1))
            color: field.underlineColor
            visible: Theme.isAndroid && field.backgroundColor.a === 0 && field.borderWidth === 0
        }
    }

    onActiveFocusChanged: {
        if (activeFocus && clearsOnBeginEditing)
            text = ""
    }

    // Both buttons act on press: on iOS a mouse area above a focused text field receives
    // neither the release nor the click.
    IconButton {
        id: clearButton

        property real visibleWidth: visible ? width - dp(15) : 0

        anchors.right: parent.right
        anchors.rightMargin: -dp(5)
        anchors.verticalCenter: parent.verticalCenter
        iconType: Theme.isAndroid ? "clear" : Theme.isIos ? IconType.timescircle : IconType.times
        iconTextItem.font.family: Theme.isAndroid ? Theme.androidIconFont.name // qmllint disable type
                                                  : Theme.iconFont.name
        color: field.placeholderColor
        visible: field.showClearButton && field.activeFocus && field.displayText !== ""

        onPressed: {
            // Ends a composition in progress, which would otherwise come back.
            Qt.inputMethod.reset() // qmllint disable type
            field.text = ""
        }
    }

    IconButton {
        id: showPasswordButton

        property real visibleWidth: visible ? width - dp(15) : 0

        anchors.right: parent.right
        anchors.rightMargin: -dp(5)
        anchors.verticalCenter: parent.verticalCenter
        iconType: field.passwordVisible ? IconType.eyeslash : IconType.eye
        color: Theme.tintColor
        visible: field.inputMode === field.inputModePassword && field.showPasswordVisibleButton

        onPressed: field.passwordVisible = !field.passwordVisible
    }

    RippleMouseArea {
        id: clickArea

        anchors.fill: parent
        enabled: field.clickEnabled

        onClicked: field.clicked()
    }
}
