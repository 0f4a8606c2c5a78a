import QtQuick
import QtTest
import Sarvo 4.0

// Freezing and thawing object trees through `system`, with the engine's own step driver.
TestCase {
    id: testCase
    name: "PausingObjectTrees"
    when: windowShown

    readonly property int driverStopped: 0
    readonly property int driverPaused: 1
    readonly property int driverRunning: 2

    Component {
        id: sceneComponent

        Item {
            property alias runningTimer: runningTimer
            property alias idleTimer: idleTimer
            property alias animation: animation
            property alias pausedAnimation: pausedAnimation
            property alias sprite: sprite
            property alias sequence: sequence
            property alias nested: nested
            property int fired: 0

            Component.onCompleted: pausedAnimation.pause()

            Timer {
                id: runningTimer
                interval: 50
                running: true
                onTriggered: parent.fired++
            }
            Timer {
                id: idleTimer
                interval: 50
            }
            NumberAnimation on opacity {
                id: animation
                from: 0; to: 1
                duration: 100000
                loops: Animation.Infinite
            }
            NumberAnimation on rotation {
                id: pausedAnimation
                from: 0; to: 360
                duration: 100000
                loops: Animation.Infinite
            }
            AnimatedSprite {
                id: sprite
                width: 10; height: 10
                frameCount: 2; frameWidth: 1; frameHeight: 1
                frameDuration: 100000
                running: true
            }
            SpriteSequence {
                id: sequence
                width: 10; height: 10
                running: true
                Sprite { name: "still"; frameCount: 1; frameWidth: 1; frameHeight: 1 }
            }
            Item {
                id: nested
                objectName: "nested"
                property alias deepTimer: deepTimer
                Timer { id: deepTimer; interval: 100000; running: true; repeat: true }
            }
        }
    }

    SignalSpy {
        id: pausedSpy
        target: system
        signalName: "gamePausedChanged"
    }

    function init() {
        // Every case starts from the running state with a ticking driver.
        system.resumeGameForObject(testCase)
        if (stepDriver.state === driverStopped)
            stepDriver.start()
        pausedSpy.clear()
    }

    function test_pauseStopsAndResumeRestarts() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene.runningTimer.running)
        verify(scene.animation.running && !scene.animation.paused)
        verify(scene.sprite.running)
        verify(scene.sequence.running)

        system.pauseGameForObject(scene)
        verify(system.gamePaused)
        compare(pausedSpy.count, 1)
        verify(!scene.runningTimer.running)
        verify(!scene.idleTimer.running)
        verify(!scene.nested.deepTimer.running, "timers at every level")
        verify(scene.animation.paused)
        verify(scene.animation.running)
        verify(scene.pausedAnimation.paused)
        verify(!scene.sprite.running)
        verify(!scene.sequence.running)
        compare(stepDriver.state, driverPaused)

        system.resumeGameForObject(scene)
        verify(!system.gamePaused)
        compare(pausedSpy.count, 2)
        verify(scene.runningTimer.running)
        verify(!scene.idleTimer.running, "a timer stopped before the pause stays stopped")
        verify(scene.nested.deepTimer.running)
        verify(!scene.animation.paused)
        verify(scene.pausedAnimation.paused, "an animation paused before the pause stays paused")
        verify(scene.sprite.running)
        verify(scene.sequence.running)
        compare(stepDriver.state, driverRunning)
    }

    function test_pausedTimerDoesNotFireUntilResumed() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.runningTimer.repeat = false
        scene.runningTimer.restart()
        system.pauseGameForObject(scene)
        // Well past the interval: a stopped timer cannot have fired.
        wait(150)
        compare(scene.fired, 0)
        system.resumeGameForObject(scene)
        tryCompare(scene, "fired", 1)
    }

    function test_objectItselfIsExaminedForAnimationsAndSprites_data() {
        return [{ tag: "animation", child: "animation", property: "paused", paused: true },
                { tag: "sprite", child: "sprite", property: "running", paused: false },
                { tag: "sprite sequence", child: "sequence", property: "running", paused: false }]
    }

    function test_objectItselfIsExaminedForAnimationsAndSprites(data) {
        const scene = createTemporaryObject(sceneComponent, testCase)
        const target = scene[data.child]
        system.pauseGameForObject(target)
        compare(target[data.property], data.paused)
        verify(scene.runningTimer.running, "siblings outside the tree are left alone")
        system.resumeGameForObject(target)
        compare(target[data.property], !data.paused)
    }

    function test_twoSubtreesOneResume() {
        const first = createTemporaryObject(sceneComponent, testCase)
        const second = createTemporaryObject(sceneComponent, testCase)
        system.pauseGameForObject(first)
        system.pauseGameForObject(second)
        compare(pausedSpy.count, 2)
        verify(!first.runningTimer.running && !second.runningTimer.running)
        system.resumeGameForObject(first)
        verify(first.runningTimer.running)
        verify(second.runningTimer.running)
        verify(!second.animation.paused)
        verify(second.sprite.running)
    }

    function test_destroyedWhilePaused() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        system.pauseGameForObject(scene)
        scene.sprite.destroy()
        scene.nested.destroy()
        scene.animation.destroy()
        wait(0)
        system.resumeGameForObject(scene)
        verify(scene.runningTimer.running)
        verify(scene.sequence.running)
    }

    function test_resumeWithoutPause() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.runningTimer.stop()
        stepDriver.pause()
        system.resumeGameForObject(scene)
        compare(pausedSpy.count, 1)
        verify(!system.gamePaused)
        verify(!scene.runningTimer.running, "nothing was paused, nothing restarts")
        compare(stepDriver.state, driverRunning)
    }

    function test_pauseTwiceEmitsTwice() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        system.pauseGameForObject(scene)
        scene.idleTimer.start()
        system.pauseGameForObject(scene)
        compare(pausedSpy.count, 2)
        verify(system.gamePaused)
        verify(!scene.idleTimer.running, "what started since the first pause is paused too")
        compare(stepDriver.state, driverPaused)
        system.resumeGameForObject(scene)
        verify(scene.idleTimer.running)
        verify(scene.runningTimer.running)
    }

    function test_recreateSprite() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        system.recreateSprite(scene.sprite)
        system.recreateSprite(scene.sequence)
        verify(scene.sprite.running)
        ignoreWarning(new RegExp("^Sarvo \\[WARNING\\]: The object QQuickItem\\w*"
                                 + "\\(0x[0-9a-f]+, name = \"nested\"\\) "
                                 + "does not have a createEngine\\(\\) slot$"))
        system.recreateSprite(scene.nested)
    }
}
