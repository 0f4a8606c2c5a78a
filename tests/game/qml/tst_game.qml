import QtQuick
import QtTest
import Sarvo

// The game items as QML code meets them, in an engine prepared as the application's.
Item {
    id: root
    width: 200
    height: 200

    Item {
        id: mover
    }

    MovementAnimation {
        id: movement
        target: mover
        property: "x"
        velocity: 100
        maxPropertyValue: 50
    }

    Item {
        id: tank
        x: 10
        y: 10

        MoveToPointHelper {
            id: steer
            targetPoint: Qt.point(10, -90)
        }
    }

    TypeWriterItem {
        id: writer
        typeDelay: 5
        textSource: "Sarvo"
    }

    ParticleBase {
        id: particles
        speed: 12
        maxParticles: 30
        particleLifespan: 3
        emitterType: ParticleBase.Radius
    }

    ItemEditorBase {
        id: editor
    }

    EveryFrame {
        id: everyFrame
    }

    SignalSpy {
        id: frameSpy
        target: everyFrame
        signalName: "update"
    }

    SignalSpy {
        id: limitSpy
        target: movement
        signalName: "limitReached"
    }

    SignalSpy {
        id: finishedSpy
        target: writer
        signalName: "typeWriterFinished"
    }

    TestCase {
        name: "GameItems"
        when: windowShown

        function test_movementFollowsTheStepDriver() {
            stepDriver.start()
            movement.start()
            tryCompare(mover, "x", 50, 5000)
            tryVerify(function() { return limitSpy.count > 0 }, 5000)
            movement.stop()
            compare(movement.running, false)
        }

        function test_steeringOutputs() {
            steer.update()
            compare(steer.distanceToTarget, 100)
            compare(steer.outputXAxis, -1)
            compare(steer.outputYAxis, -1)
            steer.targetPoint = Qt.point(110, 10)
            steer.update()
            compare(steer.outputXAxis, 0)
            compare(steer.outputYAxis, 1)
            compare(steer.owningEntity, tank)
        }

        function test_typewriterFinishes() {
            tryVerify(function() { return finishedSpy.count === 1 }, 5000)
            compare(writer.finished, true)
            writer.typeDelay = 0
            writer.start()
            compare(writer.typeWriterText, "Sarvo")
        }

        function test_particleSettings() {
            compare(particles.speed, 12)
            compare(particles.emissionRate, 10)
            compare(particles.emitterType, ParticleBase.Radius)
            compare(particles.blendFuncDestination, ParticleBase.GL_ONE_MINUS_SRC_ALPHA)
            particles.startColor = "#ff0000"
            particles.startColorAlpha = 0.5
            compare(particles.startColorAlpha, 0.5)
            verify(Math.abs(particles.startColor.a - 0.5) < 0.01)
            particles.start()
            compare(particles.running, true)
        }

        function test_editorChannels() {
            compare(editor.readColorPropertyWithRed("#ff8000"), 1)
            compare(editor.readColorPropertyWithBlue("#ff8000"), 0)
        }

        function test_everyFrameFollowsPresentedFrames() {
            verify(everyFrame.Window.window)
            // Frames are presented only while something changes on screen.
            for (var i = 0; i < 3; ++i) {
                mover.x = i
                root.rotation = i
                wait(20)
            }
            tryVerify(function() { return frameSpy.count > 0 }, 5000)
            verify(frameSpy.signalArguments[0][0] >= 0)
        }
    }
}
