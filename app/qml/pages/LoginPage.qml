import QtQuick
import Sarvo 4.0
import "../logic/Links.js" as Links

// The sign-in screen: the Jira Cloud web sign-in or a Jira Server form whose values go to
// the data model's basic-authentication sign-in. A red banner reports failed sign-ins.
AppPage {
    id: loginPage

    property bool isCloudLogin: true
    readonly property alias tabBar: tabBar
    readonly property alias oauthLoginLoader: oauthLoginLoader
    readonly property alias flickable: flickable
    readonly property alias siteInput: siteInput
    readonly property alias usernameInput: usernameInput
    readonly property alias passwordInput: passwordInput
    readonly property alias passwordVisibilityToggle: passwordVisibilityToggle
    readonly property alias loginButton: loginButton
    readonly property alias inputIncorrectDisplay: inputIncorrectDisplay
    readonly property alias insecureConnectionWarning: insecureConnectionWarning
    readonly property alias jiraApiTokenInfoDialog: jiraApiTokenInfoDialog

    // Shown in the API-token dialog; the vendor's page where account holders manage tokens.
    property string apiTokenPageUrl: "https://id.atlassian.com/manage-profile/security/api-tokens"
    // Prefills the server form in development builds.
    property string developmentSite: "jira.example.com"

    readonly property string _hostRequiresAuthentication: "Error: Host requires authentication"

    useSafeArea: false

    function validateForm() {
        const valid = siteInput.text !== "" && usernameInput.text !== ""
                && passwordInput.text !== ""
        loginButton.enabled = valid
        return valid
    }

    // Only an address that names its scheme is used as typed; any other (a host name that
    // merely begins with "http" included) is reached over https.
    function siteUrl(text) {
        return /^https?:\/\//i.test(text) ? text : "https://" + text
    }

    // An address typed with "http://" is used as typed; the password then travels readable.
    function isUnencrypted(text) {
        return /^\s*http:/i.test(text)
    }

    function login() {
        logic.logEvent("Clicked LoginButton", { "page": "LoginPage", "type": "server" })
        Qt.inputMethod.hide()
        setLoginFailed(false)
        passwordVisibilityToggle.selected = false
        const site = siteUrl(siteInput.text)
        loginButton.enabled = false
        logic.logEvent("Started Login", { "type": "server", "loginUrl": siteInput.text,
                                          "loginUser": usernameInput.text })
        logic.login(false, site, usernameInput.text, passwordInput.text)
    }

    function setLoginFailed(failed, errorMessage) {
        if (failed) {
            if (errorMessage) {
                logic.logEvent("Shown CustomFailedLoginMessage", { "error": errorMessage })
                inputIncorrectDisplay.customErrorMessage = errorMessage
            } else {
                inputIncorrectDisplay.customErrorMessage = ""
            }
            // It stays until the user acts: edits a field, switches the tab or signs in again.
            inputIncorrectDisplay.opacity = 1
            inputIncorrectDisplay.y = 0
        } else {
            inputIncorrectDisplay.opacity = 0
            inputIncorrectDisplay.y = -inputIncorrectDisplay.height
        }
    }

    // The tab shown as chosen follows the kind of Jira, however it was chosen.
    onIsCloudLoginChanged: tabBar.currentIndex = isCloudLogin ? 0 : 1

    function _fieldEdited() {
        setLoginFailed(false)
        validateForm()
    }

    Component.onCompleted: {
        logic.logEvent("Opened LoginPage")
        if (!system.publishBuild)
            siteInput.text = developmentSite
        validateForm()
        // Why the last session ended, when the user did not end it.
        if (dataModel.signOutMessage)
            setLoginFailed(true, dataModel.signOutMessage)
    }

    Connections {
        target: dataModel

        function onUserLoggedIn(isCloudLogin, site, email) {
            loginPage.validateForm()
            loginPage.setLoginFailed(false)
        }

        function onLoginFailed(error, isCloudLogin, site, email) {
            loginPage.validateForm()
            loginPage.setLoginFailed(true, error)
            if (error === loginPage._hostRequiresAuthentication)
                jiraApiTokenInfoDialog.open()
        }
    }

    AppTabBar {
        id: tabBar

        y: Theme.statusBarHeight
        width: loginPage.width

        AppTabButton {
            text: qsTr("Jira Cloud")
            onClicked: {
                logic.logEvent("Clicked SwitchJiraTypeButton", { "type": "cloud" })
                loginPage.setLoginFailed(false)
                loginPage.isCloudLogin = true
            }
        }

        AppTabButton {
            text: qsTr("Jira Server")
            onClicked: {
                logic.logEvent("Clicked SwitchJiraTypeButton", { "type": "server" })
                loginPage.setLoginFailed(false)
                loginPage.isCloudLogin = false
            }
        }
    }

    Loader {
        id: oauthLoginLoader

        anchors.fill: parent
        anchors.topMargin: tabBar.y + tabBar.height
        active: loginPage.isCloudLogin
        source: Qt.resolvedUrl("./OAuthLoginPage.qml")
    }

    AppFlickable {
        id: flickable

        anchors.fill: parent
        anchors.topMargin: tabBar.y + tabBar.height
        anchors.bottomMargin: app.keyboardHeight
        visible: !loginPage.isCloudLogin
        enabled: visible
        contentWidth: width
        contentHeight: column.height + column.y + dp(40)
        interactive: contentHeight > height

        Column {
            id: column

            anchors.horizontalCenter: parent.horizontalCenter
            width: loginPage.width * 0.8
            y: app.keyboardVisible ? dp(10) : dp(80)

            Behavior on y {
                NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
            }

            AppText {
                text: qsTr("Welcome,")
                color: Theme.colors.textColor
                font.bold: true
                font.pixelSize: sp(Theme.listItem.fontSizeText + 10)
            }

            Item { width: 1; height: dp(10) }

            AppText {
                width: column.width
                text: qsTr("Sign in to your %1 Account to continue:").arg(qsTr("Jira Server"))
                color: Theme.colors.secondaryTextColor
                font.pixelSize: sp(Theme.listItem.fontSizeDetailText)
                wrapMode: Text.WordWrap
            }

            Item { width: 1; height: dp(40) }

            LoginField {
                id: siteInput

                placeholderText: qsTr("%1 URL").arg(qsTr("Jira Server"))
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase
                                  | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                EnterKey.type: Qt.EnterKeyNext
                Keys.onReturnPressed: usernameInput.forceActiveFocus()
            }

            AppText {
                id: insecureConnectionWarning

                width: column.width
                topPadding: dp(8)
                visible: loginPage.isUnencrypted(siteInput.text)
                text: qsTr("This address uses http://, so the connection is not encrypted: your "
                           + "password will be sent readable by anyone on the network. Use "
                           + "https:// unless the server is in a network you trust.")
                color: viewHelper.jiraRed400
                font.pixelSize: sp(Theme.listItem.fontSizeDetailText)
                wrapMode: Text.WordWrap
            }

            Item { width: 1; height: dp(20) }

            LoginField {
                id: usernameInput

                placeholderText: qsTr("Username")
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase
                                  | Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeyNext
                Keys.onReturnPressed: passwordInput.forceActiveFocus()
            }

            Item { width: 1; height: dp(20) }

            LoginField {
                id: passwordInput

                placeholderText: qsTr("Password / Token")
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase
                                  | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySend
                echoMode: passwordVisibilityToggle.selected ? TextInput.Normal
                                                            : TextInput.Password
                rightPadding: dp(30)
                Keys.onReturnPressed: {
                    if (loginPage.validateForm())
                        loginPage.login()
                }

                IconButton {
                    id: passwordVisibilityToggle

                    anchors.right: parent.right
                    anchors.rightMargin: -dp(10)
                    anchors.verticalCenter: parent.verticalCenter
                    toggle: true
                    iconType: selected ? IconType.eyeslash : IconType.eye
                }
            }

            Item { width: 1; height: dp(20) }

            AppButton {
                id: loginButton

                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Sign In")
                flat: false
                minimumWidth: column.width
                enabled: false
                onClicked: loginPage.login()
            }

            Item { width: 1; height: dp(20) }

            AppButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Problems signing in?")
                flat: true
                onClicked: {
                    logic.logEvent("Clicked LoginIssueButton", { "page": "LoginPage",
                                                                  "type": "server" })
                    logic.contactUs("Login Issue")
                }
            }
        }
    }

    Rectangle {
        id: inputIncorrectDisplay

        property string customErrorMessage

        width: loginPage.width
        height: errorText.height + dp(26) + Theme.statusBarHeight
        color: viewHelper.jiraRed
        z: 99
        opacity: 0
        y: -height
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 250 }
        }
        Behavior on y {
            enabled: Theme.isInitialized
            NumberAnimation { duration: 250 }
        }

        AppText {
            id: errorText

            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.statusBarHeight + dp(13)
            width: parent.width - dp(40)
            color: "white"
            font.pixelSize: sp(14)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("There was an error signing in%1").arg(
                      inputIncorrectDisplay.customErrorMessage !== ""
                      ? ":\n" + inputIncorrectDisplay.customErrorMessage
                      : ", please try again.")
        }
    }

    Dialog {
        id: jiraApiTokenInfoDialog

        title: qsTr("Password or API Token?")
        positiveActionLabel: qsTr("Got it")
        negativeAction: false
        autoSize: true
        onAccepted: close()

        Column {
            width: parent ? parent.width : 0
            spacing: dp(16)

            Item { width: 1; height: px(1) }

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - dp(32)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font.pixelSize: sp(14)
                textFormat: Text.RichText
                text: qsTr("There was an error signing in. Please make sure to enter correct "
                           + "login credentials.") + "\n"
                      + qsTr("<br/><br/><b>Note:</b> Login with password is available only for "
                             + "older Jira accounts. New accounts require to enter an API token "
                             + "instead. You can manage tokens with your atlassian account "
                             + "here: ")
                      + "<a href=\"" + loginPage.apiTokenPageUrl + "\">"
                      + loginPage.apiTokenPageUrl + "</a>"
                onLinkActivated: function (link) {
                    Links.open(link)
                }
            }

            Item { width: 1; height: px(1) }
        }
    }

    component LoginField: AppTextField {
        width: column.width
        implicitHeight: font.pixelSize * 2.5
        borderWidth: dp(1)
        borderColor: "white"
        onTextChanged: loginPage._fieldEdited()
    }
}
