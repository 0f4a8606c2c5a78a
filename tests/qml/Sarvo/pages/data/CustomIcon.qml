import QtQuick

Rectangle {
    objectName: "customIcon"
    width: 10
    height: 10
    color: parent && parent.selected ? "red" : "blue"
}
