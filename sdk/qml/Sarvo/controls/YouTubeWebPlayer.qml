import QtQuick
import QtWebView
import "youtubewebplayer.js" as Page

// A video of the video site, played in a web view by the site's embeddable player script. QML
// drives the player by short script calls into a page generated from these properties and
// learns that the player is ready by asking the page every 100 ms. The application must
// initialise the web view module before its application object exists.
Item {
    id: player

    property string videoId: ""
    property bool autoplay: false
    property var playerVars
    property string playerReadyScript: ""
    property string playerStateChangeScript: ""
    property string playerPlaybackQualityChangeScript: ""
    property string playerPlaybackRateChangeScript: ""
    property string playerErrorScript: ""
    property string playerApiChangeScript: ""
    property string customHTML: ""
    readonly property alias loading: webView.loading
    readonly property alias playerIsReady: webView.playerReady
    // The page or the video site's player script could not be loaded: the player will not
    // become ready until the page is loaded anew.
    readonly property alias loadFailed: webView.loadFailed

    signal loadingFinished
    signal loadingFailed(string errorString)
    signal playerReady

    function loadVideo(videoId, autoplay, options) {
        if (!_ready())
            return
        webView.handleVideoChange = false
        player.videoId = videoId
        webView.handleVideoChange = true
        var settings = Page.loadSettings(videoId, autoplay, options)
        webView.runJavaScript(Page.loadVideoCall(settings, autoplay))
    }

    function play() {
        if (_ready())
            webView.runJavaScript("playVideo()")
    }

    function pause() {
        if (_ready())
            webView.runJavaScript("pauseVideo()")
    }

    function stop() {
        if (_ready())
            webView.runJavaScript("stopVideo()")
    }

    function seekTo(seconds, allowSeekAhead) {
        if (_ready())
            webView.runJavaScript(Page.seekToCall(seconds, allowSeekAhead))
    }

    function runPlayerScript(targetFunction, args, callback) {
        if (!_ready())
            return
        var given = arguments.length >= 2
        if (typeof args === "function" && callback === undefined) {
            callback = args
            given = false
        }
        var call = Page.playerMethodCall(targetFunction, Page.argumentList(given, args))
        runJavaScript(call, callback)
    }

    function runJavaScript(code, callback) {
        if (callback)
            webView.runJavaScript(code, callback)
        else
            webView.runJavaScript(code)
    }

    function _ready() {
        if (!playerIsReady) {
            console.warn("Player is not ready.")
            return false
        }
        return true
    }

    implicitWidth: parent ? parent.width : 0
    implicitHeight: width / 16 * 9
    clip: true

    onVideoIdChanged: {
        if (webView.completed && webView.handleVideoChange)
            loadVideo(videoId, autoplay, webView.preparePlayerConfig())
    }
    onPlayerVarsChanged: {
        if (webView.completed)
            loadVideo(videoId, autoplay, webView.preparePlayerConfig())
    }
    onLoadingChanged: {
        if (!loading)
            loadingFinished()
    }
    onPlayerIsReadyChanged: {
        if (playerIsReady)
            playerReady()
    }
    onPlayerReady: {
        if (autoplay)
            play()
    }

    WebView {
        id: webView

        property bool completed: false
        property bool playerReady: false
        property bool loadFailed: false
        property url baseUrl: Page.siteOrigin
        property string videoId: ""
        property var fullPlayerVars: ({})
        property bool handleVideoChange: true
        property string youTubePlayerHTML: Page.pageText(videoId, fullPlayerVars, {
            "ready": player.playerReadyScript,
            "stateChange": player.playerStateChangeScript,
            "qualityChange": player.playerPlaybackQualityChangeScript,
            "rateChange": player.playerPlaybackRateChangeScript,
            "error": player.playerErrorScript,
            "apiChange": player.playerApiChangeScript
        }, player.customHTML)

        function preparePlayerConfig() {
            return Page.playerConfig(player.playerVars, player.autoplay)
        }

        function reportFailure(errorString) {
            if (loadFailed)
                return
            loadFailed = true
            player.loadingFailed(errorString)
        }

        anchors.bottom: parent.bottom
        width: player.width
        height: player.height

        onYouTubePlayerHTMLChanged: {
            if (!completed)
                return
            loadFailed = false
            loadHtml(youTubePlayerHTML, baseUrl)
            playerReady = false
        }

        onLoadingChanged: loadRequest => {
            if (loadRequest.status === WebView.LoadFailedStatus)
                reportFailure(loadRequest.errorString || "The player page could not be loaded")
        }

        Component.onCompleted: {
            // Captured once: later changes reach the page as video loads, not as page text.
            videoId = player.videoId
            fullPlayerVars = preparePlayerConfig()
            loadHtml(youTubePlayerHTML, baseUrl)
            completed = true
        }

        Timer {
            interval: 100
            repeat: true
            running: webView.completed && webView.loadProgress === 100 && !webView.playerReady
                     && !webView.loadFailed
            onTriggered: {
                webView.runJavaScript("playerState()", function (result) {
                    if (result === "ready")
                        webView.playerReady = true
                    else if (result === "failed")
                        webView.reportFailure("The video site's player script could not be "
                                              + "loaded")
                })
            }
        }
    }
}
