.pragma library

// Text of the player page and of the calls made into it. Values that are data (a video
// identifier, player variables, arguments) are written as JSON with every "<" escaped, so
// that none can close the script element or change the script around it.

var siteOrigin = "https://www.youtube.com"

function encodeData(value) {
    var text = JSON.stringify(value)
    if (text === undefined)
        return "undefined"
    return text.replace(/</g, "\\u003c")
}

// A call argument: strings and objects (null and arrays included) as JSON, numbers,
// booleans and undefined as their script text.
function encodeArgument(value) {
    if (typeof value === "string" || typeof value === "object")
        return encodeData(value)
    if (typeof value === "number" || typeof value === "boolean")
        return String(value)
    return "undefined"
}

function playerConfig(playerVars, autoplay) {
    var config = { "controls": 1, "disablekb": 0, "fs": 1, "showinfo": 1, "playsinline": 1 }
    if (playerVars) {
        for (var key in playerVars)
            config[key] = playerVars[key]
    }
    config["autoplay"] = autoplay ? 1 : 0
    return config
}

function loadSettings(videoId, autoplay, options) {
    var settings = {}
    if (options) {
        for (var key in options)
            settings[key] = options[key]
        settings["autoplay"] = autoplay ? 1 : 0
    }
    settings["videoId"] = videoId
    return settings
}

function loadVideoCall(settings, autoplay) {
    return "loadVideoById(" + encodeData(settings) + ", " + (autoplay ? "true" : "false") + ")"
}

function seekToCall(seconds, allowSeekAhead) {
    return "seekTo(" + encodeArgument(Number(seconds)) + ", "
            + (allowSeekAhead ? "true" : "false") + ")"
}

function playerMethodCall(targetFunction, values) {
    var encoded = []
    for (var i = 0; i < values.length; ++i)
        encoded.push(encodeArgument(values[i]))
    return "player[" + encodeData(String(targetFunction)) + "](" + encoded.join(", ") + ")"
}

// The arguments of runPlayerScript as a list: none when not given, the elements of an
// array, otherwise the one value given.
function argumentList(given, value) {
    if (!given)
        return []
    if (Array.isArray(value))
        return value
    return [value]
}

function pageText(videoId, playerVars, scripts, customHTML) {
    return "<html><head></head>"
        + "<body style=\"margin:0; padding:0; width: 100%; height: 100%\">"
        + "<div id=\"player\"></div>"
        + "<script type=\"text/javascript\">\n"
        + "var player;\n"
        + "var playerIsReady = false;\n"
        + "var playerApiFailed = false;\n"
        + "function loadYouTubeIframeAPI() {\n"
        + "  var tag = document.createElement('script');\n"
        + "  tag.onerror = function () { playerApiFailed = true; };\n"
        + "  tag.src = " + encodeData(siteOrigin + "/iframe_api") + ";\n"
        + "  var firstScriptTag = document.getElementsByTagName('script')[0];\n"
        + "  firstScriptTag.parentNode.insertBefore(tag, firstScriptTag);\n"
        + "}\n"
        + "function onYouTubeIframeAPIReady() {\n"
        + "  player = new YT.Player('player', {\n"
        + "    height: '100%',\n"
        + "    width: '100%',\n"
        + "    videoId: " + encodeData(videoId) + ",\n"
        + "    playerVars: " + encodeData(playerVars) + ",\n"
        + "    events: {\n"
        + "      'onReady': onPlayerReady,\n"
        + "      'onStateChange': onPlayerStateChange,\n"
        + "      'onPlaybackQualityChange': onPlayerPlaybackQualityChange,\n"
        + "      'onPlaybackRateChange': onPlayerPlaybackRateChange,\n"
        + "      'onError': onPlayerError,\n"
        + "      'onApiChange': onPlayerApiChange\n"
        + "    }\n"
        + "  });\n"
        + "}\n"
        + "function onPlayerReady(event) {\n"
        + "  playerIsReady = true;\n"
        + scripts.ready + "\n"
        + "}\n"
        + "function onPlayerStateChange(event) {\n" + scripts.stateChange + "\n}\n"
        + "function onPlayerPlaybackQualityChange(event) {\n" + scripts.qualityChange + "\n}\n"
        + "function onPlayerPlaybackRateChange(event) {\n" + scripts.rateChange + "\n}\n"
        + "function onPlayerError(event) {\n" + scripts.error + "\n}\n"
        + "function onPlayerApiChange(event) {\n" + scripts.apiChange + "\n}\n"
        + "function playVideo() { player.playVideo(); }\n"
        + "function pauseVideo() { player.pauseVideo(); }\n"
        + "function stopVideo() { player.stopVideo(); }\n"
        + "function loadVideoById(settings, autoplay) {\n"
        + "  player.loadVideoById(settings);\n"
        + "  if (autoplay)\n"
        + "    player.playVideo();\n"
        + "  else\n"
        + "    player.stopVideo();\n"
        + "}\n"
        + "function seekTo(seconds, allowSeekAhead) { player.seekTo(seconds, allowSeekAhead); }\n"
        + "function isPlayerReady() { return player && playerIsReady; }\n"
        + "function playerState() {\n"
        + "  return playerApiFailed ? 'failed' : isPlayerReady() ? 'ready' : 'loading';\n"
        + "}\n"
        + "loadYouTubeIframeAPI();\n"
        + "</script>"
        + customHTML
        + "</body></html>"
}
