import QtQuick

Window {
    width: 480
    height: 854
    visible: true
    color: "white"
    title: "Bare"

    Text {
        anchors.centerIn: parent
        text: "Bare Qt Quick window"
    }
}
