import QtQuick
import QtQuick.Layouts
import "../styles"
import "../styles/listview"

// A form row: a label and a text field side by side on a list-row background with a divider
// along the bottom, styled like the library's list rows.
Rectangle {
    id: row

    readonly property alias textItem: textItem
    property alias label: textItem.text
    readonly property alias textFieldItem: textFieldItem
    property alias value: textFieldItem.text
    property alias placeHolder: textFieldItem.placeholderText
    property alias clickEnabled: textFieldItem.clickEnabled
    property real labelWidth: Math.max(textItem.contentWidth, 0.2 * width)
    property StyleSimpleRow style: StyleSimpleRow {}

    signal clicked

    width: parent ? parent.width : 0
    height: Math.max(dp(style.minimumHeight), layout.height)
    color: Theme.listItem.backgroundColor

    RowLayout {
        id: layout

        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2 * dp(Theme.contentPadding)

        AppText {
            id: textItem

            Layout.preferredWidth: row.labelWidth
            Layout.leftMargin: dp(Theme.contentPadding)
            font.pixelSize: sp(row.style.fontSizeText)
            color: row.style.textColor
        }

        AppTextField {
            id: textFieldItem

            Layout.fillWidth: true
            Layout.rightMargin: dp(Theme.contentPadding)
            font.pixelSize: sp(row.style.fontSizeText)

            onClicked: row.clicked()
        }
    }

    Rectangle {
        id: divider

        anchors.bottom: parent.bottom
        x: row.style.dividerLeftSpacing > 0 ? dp(row.style.dividerLeftSpacing) : 0
        width: row.width - x
        height: px(row.style.dividerHeight)
        color: row.style.dividerColor
    }
}
