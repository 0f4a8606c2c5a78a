import QtQuick
import QtWebView
import Sarvo 4.0

// The Jira Cloud sign-in: a web view on the authorisation page that waits for the
// authorisation server's redirect and hands its code to the dispatcher.
Item {
    id: oauthPage

    readonly property alias webView: webView
    readonly property alias loadingArea: loadingArea
    readonly property alias retryPanel: retryPanel
    readonly property alias retryButton: retryButton
    // What went wrong with the last attempt, shown with a way to start again ("" while
    // nothing did).
    property string problem: ""

    // The authorisation address the web view was last pointed at: its state is the one the
    // redirect must carry back.
    property string _openedAuthorizationUrl: ""

    anchors.fill: parent
    anchors.bottomMargin: NativeUtils.safeAreaInsets.bottom

    // Clears the cookies visible to the current document and starts the authorisation again.
    function reset() {
        problem = ""
        webView.runJavaScript(
                    "document.cookie.split(';').forEach(function (c) {"
                    + " document.cookie = c.replace(/^ +/, '').replace(/=.*/, '=;expires='"
                    + " + new Date().toUTCString() + ';path=/'); });")
        webView.url = ""
        // A new state for every new authorisation request.
        if (typeof dataModel.renewAuthorizationState === "function")
            dataModel.renewAuthorizationState()
        _load()
    }

    function _load() {
        _openedAuthorizationUrl = String(dataModel.authorizationUrl)
        webView.url = dataModel.authorizationUrl
    }

    // Scheme, host, port and path of an address, or null for one without an authority.
    // Scheme and host are compared in lower case, and a missing port is the scheme's own.
    function _endpoint(url) {
        const match = /^([a-z][a-z0-9+.-]*):\/\/([^\/?#]*)([^?#]*)/i.exec(String(url))
        if (!match)
            return null
        const authority = match[2]
        // Credentials in front of the host make the address another one ("site@elsewhere").
        if (authority.indexOf("@") >= 0)
            return null
        const hostAndPort = /^(\[[^\]]*\]|[^:]*)(?::(\d*))?$/.exec(authority)
        if (!hostAndPort)
            return null
        const scheme = match[1].toLowerCase()
        const defaultPort = scheme === "https" ? "443" : scheme === "http" ? "80" : ""
        const port = hostAndPort[2] ? String(Number(hostAndPort[2])) : defaultPort
        return { scheme: scheme, host: hostAndPort[1].toLowerCase(), port: port,
                 path: match[3] === "" ? "/" : match[3] }
    }

    // The redirect is the redirect address itself, whatever its query: not an address that
    // only begins like it ("https://localhost:51337.elsewhere/", a longer path).
    function isRedirect(url) {
        const loaded = _endpoint(url)
        const expected = _endpoint(dataModel.redirectUri)
        return loaded !== null && expected !== null && loaded.scheme === expected.scheme
                && loaded.host === expected.host && loaded.port === expected.port
                && loaded.path === expected.path
    }

    // Handles a failed load; only the one at the redirect address is the redirect.
    function handleFailedLoad(url) {
        const text = String(url)
        if (!isRedirect(text))
            return false
        logic.logEvent("Clicked LoginButton", { "page": "LoginPage", "type": "cloud" })
        logic.logEvent("Started Login", { "type": "cloud" })
        const error = logic.getUrlParameter(text, "error")
        if (error !== "") {
            // The user declined, or the authorisation server could not ask: say so and let
            // the user start again.
            problem = error === "access_denied"
                    ? qsTr("Access to your Jira account was not granted.")
                    : qsTr("Jira Cloud could not complete the sign-in (%1).").arg(error)
            return true
        }
        // A redirect that does not carry back the state of the request this page sent was
        // not started here.
        const state = logic.getUrlParameter(text, "state")
        const expected = logic.getUrlParameter(_openedAuthorizationUrl, "state")
        const code = logic.getUrlParameter(text, "code")
        if (state === "" || state !== expected || code === "") {
            console.debug("Refused a sign-in redirect without a matching state or a code")
            reset()
            return true
        }
        logic.oAuthLogin(code)
        return true
    }

    Connections {
        target: dataModel

        function onLoginFailed(error, isCloudLogin, site, email) {
            if (isCloudLogin)
                oauthPage.problem = qsTr("The sign-in did not complete.")
        }
    }

    function _addressForLog(url) {
        // The redirect's query holds the authorisation code and state: never logged.
        const text = String(url)
        return text.startsWith(String(dataModel.redirectUri)) ? text.split("?")[0] : text
    }

    WebView {
        id: webView

        anchors.fill: parent

        onLoadingChanged: function (loadRequest) {
            switch (loadRequest.status) {
            case WebView.LoadStartedStatus:
                console.debug("Load started:", oauthPage._addressForLog(loadRequest.url))
                break
            case WebView.LoadSucceededStatus:
                console.debug("Load succeeded:", oauthPage._addressForLog(loadRequest.url))
                webView.visible = true
                loadingArea.loading = false
                break
            case WebView.LoadFailedStatus:
                console.debug("Load failed:", oauthPage._addressForLog(loadRequest.url))
                webView.visible = false
                oauthPage.handleFailedLoad(loadRequest.url)
                break
            }
        }
    }

    MouseArea {
        id: loadingArea

        property bool loading: true

        anchors.fill: parent
        enabled: loading
        opacity: loading ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 300 }
        }

        Rectangle {
            id: square

            anchors.centerIn: parent
            width: dp(140)
            height: width
            radius: dp(20)
            color: "#e0ffffff"

            Rectangle {
                anchors.fill: parent
                radius: dp(20)
                color: "#99ffffff"
            }

            AppIcon {
                anchors.centerIn: parent
                textItem.font.family: Theme.androidIconFont.name // qmllint disable type
                iconType: "autorenew"
                color: Theme.colors.textColor
                size: square.width * 0.3

                RotationAnimation on rotation {
                    from: 0
                    to: 360
                    duration: 1200
                    loops: Animation.Infinite
                    running: loadingArea.visible
                }
            }
        }
    }

    Rectangle {
        id: retryPanel

        anchors.fill: parent
        visible: oauthPage.problem !== ""
        color: Theme.colors.backgroundColor

        Column {
            anchors.centerIn: parent
            width: parent.width * 0.8
            spacing: dp(20)

            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.colors.textColor
                // Part of it comes from the redirect's address.
                textFormat: Text.PlainText
                text: oauthPage.problem
            }

            AppButton {
                id: retryButton

                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Try Again")
                flat: false
                onClicked: oauthPage.reset()
            }
        }
    }

    Component.onCompleted: _load()
}
