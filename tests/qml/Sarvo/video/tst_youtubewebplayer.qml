import QtQuick
import QtTest
import Sarvo 4.0

// YouTubeWebPlayer against a played video site: the page loads its player script, the
// player reports ready, and the control's calls reach the player object with their
// arguments encoded as data.
TestCase {
    id: testCase
    name: "YouTubeWebPlayer"
    width: 640
    height: 480
    when: windowShown
    visible: true

    Component {
        id: playerComponent
        YouTubeWebPlayer {
            width: 320
        }
    }

    SignalSpy { id: readySpy; signalName: "playerReady" }
    SignalSpy { id: finishedSpy; signalName: "loadingFinished" }
    SignalSpy { id: failedSpy; signalName: "loadingFailed" }

    function cleanup() {
        videoSite.playerScriptAvailable = true
    }

    function createReady(properties) {
        var player = createTemporaryObject(playerComponent, testCase, properties || {})
        readySpy.target = player
        finishedSpy.target = player
        readySpy.clear()
        finishedSpy.clear()
        tryCompare(player, "playerIsReady", true, 60000)
        return player
    }

    // The page's value of `expression`, read back as JSON.
    function pageValue(player, expression) {
        var answer = undefined
        player.runJavaScript("JSON.stringify(" + expression + ")", function (result) {
            answer = result
        })
        tryVerify(function () { return answer !== undefined }, 20000)
        return JSON.parse(answer)
    }

    function calls(player) {
        return pageValue(player, "window.__calls")
    }

    function callsNamed(player, name) {
        return calls(player).filter(function (call) { return call.name === name })
    }

    function test_readyAndSized() {
        var player = createReady({ videoId: "abc123" })
        compare(readySpy.count, 1)
        verify(finishedSpy.count >= 1)
        compare(player.height, 180)
        verify(videoSite.requests.indexOf("/iframe_api") !== -1)
        var options = pageValue(player, "window.__options")
        compare(options.videoId, "abc123")
        compare(options.width, "100%")
        compare(options.playerVars, { "controls": 1, "disablekb": 0, "fs": 1, "showinfo": 1,
                                      "playsinline": 1, "autoplay": 0 })
        compare(calls(player), [])
    }

    function test_playerVarsAndAutoplay() {
        var player = createReady({ videoId: "v", autoplay: false,
                                   playerVars: { "controls": 0, "autoplay": 1, "rel": 0 } })
        var vars = pageValue(player, "window.__options.playerVars")
        compare(vars.controls, 0)
        compare(vars.autoplay, 0)
        compare(vars.rel, 0)
        compare(callsNamed(player, "playVideo").length, 0)
    }

    function test_autoplayPlaysWhenReady() {
        var player = createReady({ videoId: "v", autoplay: true })
        tryVerify(function () { return callsNamed(player, "playVideo").length === 1 }, 20000)
    }

    function test_controlCalls() {
        var player = createReady({ videoId: "v" })
        player.play()
        player.pause()
        player.stop()
        player.seekTo(12.5, true)
        tryVerify(function () { return calls(player).length === 4 }, 20000)
        compare(calls(player).map(function (call) { return call.name }),
                ["playVideo", "pauseVideo", "stopVideo", "seekTo"])
        compare(callsNamed(player, "seekTo")[0].args, [12.5, true])
    }

    function test_videoChangeLoadsInPage_data() {
        return [
            { tag: "stopped", autoplay: false, after: "stopVideo" },
            { tag: "playing", autoplay: true, after: "playVideo" },
        ]
    }

    function test_videoChangeLoadsInPage(data) {
        var player = createReady({ videoId: "first", autoplay: data.autoplay })
        tryVerify(function () {
            return callsNamed(player, "playVideo").length === (data.autoplay ? 1 : 0)
        }, 20000)
        finishedSpy.clear()
        player.videoId = "second"
        tryVerify(function () { return callsNamed(player, "loadVideoById").length === 1 }, 20000)
        var load = callsNamed(player, "loadVideoById")[0]
        compare(load.args[0].videoId, "second")
        compare(load.args[0].autoplay, data.autoplay ? 1 : 0)
        compare(load.args[0].controls, 1)
        var last = calls(player)
        compare(last[last.length - 1].name, data.after)
        // The same page: nothing was loaded again.
        compare(finishedSpy.count, 0)
        compare(player.loading, false)
    }

    function test_notReady() {
        var player = createTemporaryObject(playerComponent, testCase, { videoId: "first" })
        verify(!player.playerIsReady)
        ignoreWarning("Player is not ready.")
        player.videoId = "second"
        compare(player.videoId, "second")
        ignoreWarning("Player is not ready.")
        player.play()
        ignoreWarning("Player is not ready.")
        player.runPlayerScript("getDuration", function () { fail("answered") })
        tryCompare(player, "playerIsReady", true, 60000)
        // The page stays on the first video.
        compare(pageValue(player, "window.__options.videoId"), "first")
        compare(calls(player), [])
    }

    function test_runPlayerScript_data() {
        return [
            { tag: "callback only", args: [], expected: [], types: "" },
            { tag: "number", args: [20], expected: [20], types: "number" },
            { tag: "zero", args: [0], expected: [0], types: "number" },
            { tag: "false", args: [false], expected: [false], types: "boolean" },
            { tag: "empty text", args: [""], expected: [""], types: "string" },
            { tag: "null", args: [null], expected: [null], types: "object" },
            { tag: "one string", args: ["a'b\"c\\d</script><b>"],
              expected: ["a'b\"c\\d</script><b>"], types: "string" },
            { tag: "array", args: [["x", 3, { "k": [1] }]], expected: ["x", 3, { "k": [1] }],
              types: "string,number,object" },
            { tag: "empty array", args: [[]], expected: [], types: "" },
        ]
    }

    function test_runPlayerScript(data) {
        var player = createReady({ videoId: "v" })
        var answer = undefined
        var callback = function (result) { answer = result }
        if (data.tag === "callback only")
            player.runPlayerScript("echo", callback)
        else
            player.runPlayerScript("echo", data.args[0], callback)
        tryVerify(function () { return answer !== undefined }, 20000)
        compare(answer, data.types)
        compare(callsNamed(player, "echo")[0].args, data.expected)
    }

    function test_durationAnswer() {
        var player = createReady({ videoId: "v" })
        var answer = undefined
        player.runPlayerScript("getDuration", function (result) { answer = result })
        tryCompare(player, "playerIsReady", true)
        tryVerify(function () { return answer !== undefined }, 20000)
        compare(answer, 212)
    }

    function test_hostileVideoIdIsData() {
        var id = "x');window.__hacked=true;('</script><script>window.__hacked=true</script>"
        var player = createReady({ videoId: id })
        compare(pageValue(player, "window.__options.videoId"), id)
        compare(pageValue(player, "window.__hacked === undefined"), true)
        player.videoId = id + "2"
        tryVerify(function () { return callsNamed(player, "loadVideoById").length === 1 }, 20000)
        compare(callsNamed(player, "loadVideoById")[0].args[0].videoId, id + "2")
        compare(pageValue(player, "window.__hacked === undefined"), true)
    }

    function test_customHtmlReloads() {
        var player = createReady({ videoId: "first", autoplay: true,
                                   customHTML: "<p id='note'>one</p>" })
        tryVerify(function () { return callsNamed(player, "playVideo").length === 1 }, 20000)
        player.videoId = "later"
        tryVerify(function () { return callsNamed(player, "loadVideoById").length === 1 }, 20000)
        readySpy.clear()
        player.customHTML = "<p id='note'>two</p>"
        compare(player.playerIsReady, false)
        tryCompare(player, "playerIsReady", true, 60000)
        compare(readySpy.count, 1)
        compare(pageValue(player, "document.getElementById('note').textContent"), "two")
        // The reloaded page starts again from the first video and plays it.
        compare(pageValue(player, "window.__options.videoId"), "first")
        tryVerify(function () { return callsNamed(player, "playVideo").length === 1 }, 20000)
    }

    function test_readyScriptRuns() {
        var player = createReady({ videoId: "v",
                                   playerReadyScript: "window.__readyTarget = !!event.target;" })
        compare(pageValue(player, "window.__readyTarget"), true)
    }

    // A site that does not hand out its player script: the player says so once, instead of
    // asking the page for ever; a reload with the script available gets it ready.
    function test_failedLoadIsReported() {
        videoSite.playerScriptAvailable = false
        var player = createTemporaryObject(playerComponent, testCase, { videoId: "gone" })
        failedSpy.target = player
        failedSpy.clear()
        tryCompare(player, "loadFailed", true, 60000)
        videoSite.playerScriptAvailable = true
        compare(failedSpy.count, 1)
        compare(failedSpy.signalArguments[0][0],
                "The video site's player script could not be loaded")
        verify(!player.playerIsReady)
        player.customHTML = "<p>again</p>"
        compare(player.loadFailed, false)
        tryCompare(player, "playerIsReady", true, 60000)
        compare(failedSpy.count, 1)
    }
}
