import QtQuick

Item {
    width: 200
    height: 100

    property var keys: []
    property bool swallow: false
    property string lastText
    property bool lastAutoRepeat
    property int lastModifiers

    Connections {
        target: globalKeyForwarder
        function onPressed(event) {
            keys = keys.concat([event.key])
            lastText = event.text
            lastAutoRepeat = event.isAutoRepeat
            lastModifiers = event.modifiers
            if (swallow)
                event.accepted = true
        }
    }

    TextInput {
        objectName: "input"
        width: 100
        height: 20
    }
}
