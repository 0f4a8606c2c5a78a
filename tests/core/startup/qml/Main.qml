import QtQuick
Item { objectName: "startupRoot" }
