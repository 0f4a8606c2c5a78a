import QtQuick
import Qt5Compat.GraphicalEffects
import SarvoInternal 4.0
import "../styles"

// The round knob of AppSlider and AppRangeSlider: white with a drop shadow, or in the Android
// style small, tinted, without shadow and growing while pressed. The slider that holds it is
// its parent.
Item {
    id: handle

    property real value: 0
    property bool handleHasFocus: false
    property bool handlePressed: false
    readonly property int initialSize: Math.floor(Theme.isAndroid ? dp(13) : dp(30 * 0.906))
    readonly property bool horizontal: control ? control.orientation === Qt.Horizontal : true
    readonly property var control: parent
    property bool dropShadow: !Theme.isAndroid
    property color knobColor: Theme.isAndroid ? Theme.tintColor : "white"
    property color knobBorderColor: knobColor
    property real knobBorderWidth: 0

    readonly property real _shadowRadius: Math.min(height * 0.1, 16)
    readonly property bool _isWasm: typeof system !== "undefined" && system !== null
                                    && system.isPlatform(System.Wasm)

    implicitWidth: initialSize
    implicitHeight: initialSize

    Item {
        id: scaler

        anchors.fill: parent
        scale: handle.handlePressed && Theme.isAndroid ? 1.5 : 1

        Behavior on scale {
            NumberAnimation { duration: 250 }
        }

        Item {
            id: shadowContainer

            anchors.centerIn: parent
            width: handle.width + 2 * handle._shadowRadius
            height: handle.height + 2 * handle._shadowRadius
            layer.enabled: handle.dropShadow && !handle._isWasm
            layer.effect: DropShadow {
                radius: handle._shadowRadius
                verticalOffset: radius * 0.5
                color: Qt.rgba(0, 0, 0, 0.4)
            }

            // WebAssembly draws no layer effects well: a blurred copy of the face instead.
            Loader {
                active: handle._isWasm
                anchors.fill: parent
                sourceComponent: Item {
                    Rectangle {
                        width: face.width
                        height: face.height
                        radius: face.radius
                        color: Qt.rgba(0, 0, 0, 0.4)
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: face.y + handle._shadowRadius * 0.5
                        visible: handle.dropShadow
                        layer.enabled: true
                        layer.effect: FastBlur {
                            radius: handle._shadowRadius
                            transparentBorder: true
                        }
                    }
                }
            }

            Rectangle {
                id: face

                anchors.centerIn: parent
                width: handle.width
                height: handle.height
                radius: height * 0.5
                color: handle.knobColor
                border.color: handle.knobBorderColor
                border.width: handle.knobBorderWidth
            }
        }
    }
}
