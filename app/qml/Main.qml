import QtQuick
import QtQuick.Window
import Sarvo 4.0

Window {
    id: window

    width: 1024
    height: 768
    visible: true
    title: System.getConfigValue("title") || "No Title Set In ConfigFile"
    color: "#ffffff"

    Text {
        anchors.centerIn: parent
        text: qsTr("Welcome to %1").arg(window.title)
        font.pixelSize: 24
    }
}
