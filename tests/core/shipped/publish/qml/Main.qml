import QtQuick

Item {
    objectName: "shipped"
}
