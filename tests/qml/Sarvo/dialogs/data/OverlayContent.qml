import QtQuick

Rectangle {
    objectName: "overlayContent"
    width: 120
    height: 90
    color: "white"
}
