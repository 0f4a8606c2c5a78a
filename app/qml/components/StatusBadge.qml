import QtQuick
import Sarvo 4.0

// An issue's status name in capitals, white on the colour of its status category.
Rectangle {
    id: badge

    property string statusColor
    property alias statusText: label.text
    property alias statusTextSize: label.font.pixelSize

    visible: statusText !== ""
    color: viewHelper.toJiraColor(statusColor)
    radius: dp(3)
    height: label.height + dp(4)
    width: Math.max(height, label.width + dp(12))
    implicitHeight: height
    implicitWidth: width

    AppText {
        id: label

        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: "white"
        font.capitalization: Font.AllUppercase
        font.family: Theme.normalFont.name // qmllint disable type
        font.bold: true
    }
}
