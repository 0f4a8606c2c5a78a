import QtQuick
import QtQuick.Layouts
import "../styles"
import "../styles/listview"
import "../styles/effects"

// The standard row delegate: main and detail text, an image or icon glyph on the left, a badge
// and a disclosure arrow on the right and a divider at the bottom. With an object as model
// element the row fills itself from that element's fields.
Item {
    id: cell

    property var item: typeof modelData !== "undefined" && modelData !== null
                       && typeof modelData === "object" ? modelData : null
    property string text: item && item.text ? item.text : ""
    property string detailText: item && item.detailText ? item.detailText : ""
    property string iconSource: item && item.icon ? item.icon : ""
    property string imageSource: item && item.image ? item.image : ""
    property bool active: item && item.active ? true : false
    property string badgeValue: item && item.badgeValue ? item.badgeValue : ""
    property color badgeColor: style.badgeBackgroundColor
    property bool alignTextWithTitle: Theme.navigationBar.titleAlignLeft
    property bool autoSizeImage: true
    property real imageMaxSize: width / 3
    property StyleSimpleRow style: StyleSimpleRow {}
    property bool showDisclosure: style.showDisclosure
    property real radius: 0
    property real contentHeight: innerGrid.height

    readonly property alias image: innerImage
    readonly property alias icon: defaultIconItem
    readonly property alias textItem: textLabel
    readonly property alias detailTextItem: detailTextLabel
    readonly property alias mouseArea: cellArea

    signal selected(int index)

    width: parent ? parent.width : 0
    height: !visible && parent && parent.visible ? 0 : 2 * gridWrapper.y + innerGrid.height
    // Only an explicit false disables or hides a row: a missing field leaves it as it is.
    enabled: !item || item.enabled !== false
    visible: item && item.visible !== undefined ? !!item.visible : true

    // Internals
    readonly property var _navItem: item && item._tundoNavItem ? item._tundoNavItem : null
    readonly property bool _pressed: cellArea.pressed
    readonly property bool _imageSpansTwoRows: autoSizeImage && text !== "" && detailText !== ""
    readonly property bool _leftCellVisible: innerImage.visible || innerIcon.visible
    readonly property real _navMenuButtonWidth: Theme.isAndroid
                                                ? Theme.navigationBar.androidIconSize
                                                : Theme.navigationBar.defaultIconSize
    readonly property real _titleAlignmentMargin: dp(Theme.navigationBar.titleLeftMargin
                                                     + _navMenuButtonWidth
                                                     + Theme.navigationBar.defaultBarItemPadding)
                                                  - textCell.x
    readonly property color _textColor: active ? style.activeTextColor
                                               : !enabled ? style.disabledTextColor
                                                          : _pressed ? style.selectedTextColor
                                                                     : style.textColor
    readonly property color _detailTextColor: active ? style.activeTextColor
                                                     : _pressed ? style.selectedTextColor
                                                                : style.detailTextColor
    readonly property real _rowIndex: typeof index !== "undefined" && index !== null ? index : 0

    function _halfAlpha(color) {
        return Qt.rgba(color.r, color.g, color.b, 0.5)
    }

    Rectangle {
        id: background

        anchors.fill: parent
        radius: cell.radius
        color: cell.active ? cell.style.activeBackgroundColor
                           : cell._pressed && !Theme.isAndroid
                             ? cell.style.selectedBackgroundColor : cell.style.backgroundColor

        Behavior on color {
            enabled: Theme.isInitialized
            ColorAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }
    }

    RippleMouseArea {
        id: cellArea

        anchors.fill: parent
        enabled: cell.enabled
        circularBackground: false
        radius: cell.radius
        clip: true
        backgroundColor: cell._halfAlpha(cell.style.selectedBackgroundColor)
        fillColor: cell._halfAlpha(cell.style.selectedBackgroundColor)

        onReleased: cell.selected(cell._rowIndex)
    }

    Item {
        id: gridWrapper

        width: parent.width
        height: innerGrid.height
        y: Math.max(0, dp(cell.style.minimumHeight) - innerGrid.height) * 0.5

        GridLayout {
            id: innerGrid

            readonly property int rightCellCount: (innerImage.visible ? 1 : 0)
                                                  + (innerIcon.visible ? 1 : 0)
                                                  + (innerDisclosure.visible ? 1 : 0)

            columns: 4
            rowSpacing: dp(5)
            columnSpacing: dp(cell.style.indent)
            x: dp(cell.style.indent)
            width: cell.width - 2 * x

            Item {
                id: topSpacer

                Layout.columnSpan: 4
                Layout.preferredHeight: Math.max(0, dp(cell.style.spacing) - innerGrid.rowSpacing)
                Layout.minimumHeight: 0
                Layout.fillWidth: true
            }

            RoundedImage {
                id: innerImage

                readonly property real fillHeight: (cell.text !== "" ? textLabel.height : 0)
                                                   + (cell.detailText !== ""
                                                      ? detailTextLabel.height : 0)
                                                   + (cell._imageSpansTwoRows
                                                      ? innerGrid.rowSpacing : 0)
                readonly property real side: Math.min(cell.autoSizeImage
                                                      ? fillHeight : dp(cell.style.imageSize),
                                                      cell.imageMaxSize)

                source: cell.imageSource
                fillMode: Image.PreserveAspectFit
                smooth: true
                radius: 0
                visible: cell.imageSource !== ""
                Layout.preferredWidth: side
                Layout.preferredHeight: side
                Layout.alignment: Qt.AlignCenter
                Layout.rowSpan: cell._imageSpansTwoRows ? 2 : 1
            }

            Item {
                id: innerIcon

                readonly property bool tabControl: false
                readonly property bool selected: cell.active
                readonly property bool itemPressed: cellArea.pressed
                readonly property var navItem: cell._navItem

                enabled: cellArea.enabled
                visible: !innerImage.visible && (cell.iconSource !== "" || !!cell._navItem)
                Layout.preferredWidth: dp(cell.style.iconSize)
                Layout.preferredHeight: dp(cell.style.iconSize)
                Layout.alignment: Qt.AlignCenter

                AppIcon {
                    id: defaultIconItem

                    anchors.centerIn: parent
                    iconType: cell.iconSource
                    size: dp(cell.style.iconSize)
                    color: textLabel.color
                    visible: cell.iconSource !== "" && !cell._navItem
                }

                Component.onCompleted: {
                    if (cell._navItem && cell._navItem.iconComponent)
                        cell._navItem.iconComponent.createObject(innerIcon)
                }
            }

            Item {
                id: textCell

                visible: cell.text !== ""
                Layout.columnSpan: 4 - innerGrid.rightCellCount
                Layout.fillWidth: true
                Layout.preferredWidth: innerGrid.width
                Layout.preferredHeight: textLabel.height
                Layout.alignment: Qt.AlignVCenter

                Text {
                    id: textLabel

                    anchors.verticalCenter: parent.verticalCenter
                    x: cell.alignTextWithTitle && cell._leftCellVisible
                       && cell._titleAlignmentMargin > 0 ? cell._titleAlignmentMargin : 0
                    width: parent.width - x
                    text: cell.text
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: Theme.normalFont.name // qmllint disable type
                    font.pixelSize: sp(cell.style.fontSizeText)
                    color: cell._textColor

                    Behavior on color {
                        enabled: Theme.isInitialized
                        ColorAnimation { duration: 150; easing.type: Easing.InOutQuad }
                    }
                }
            }

            Item {
                id: innerDisclosure

                visible: cell.badgeValue !== "" || (cell.showDisclosure && cell.enabled)
                Layout.rowSpan: cell.text !== "" && cell.detailText !== "" ? 2 : 1
                Layout.fillHeight: true
                Layout.preferredWidth: rightRow.width

                Row {
                    id: rightRow

                    anchors.centerIn: parent
                    spacing: dp(20)

                    Rectangle {
                        id: badge

                        anchors.verticalCenter: parent.verticalCenter
                        visible: cell.badgeValue !== ""
                        color: cell.badgeColor
                        height: badgeText.height + dp(4)
                        width: Math.max(height, badgeText.width + dp(12))
                        radius: cell.style.badgeRadius === -1 ? height / 2
                                                              : cell.style.badgeRadius

                        Text {
                            id: badgeText

                            anchors.centerIn: parent
                            text: cell.badgeValue
                            color: cell.style.badgeTextColor
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: Theme.normalFont.name // qmllint disable type
                            font.pixelSize: Math.max(1, Math.min(innerGrid.height
                                                                 - topSpacer.height
                                                                 - bottomSpacer.height,
                                                                 sp(cell.style.badgeFontSize)))
                        }
                    }

                    Text {
                        id: disclosureText

                        anchors.verticalCenter: parent.verticalCenter
                        visible: cell.showDisclosure && cell.enabled
                        text: IconType.angleright
                        font.family: Theme.iconFont.name // qmllint disable type
                        font.pixelSize: dp(22)
                        color: cell.style.disclosureColor
                        wrapMode: Text.WordWrap
                    }
                }
            }

            Item {
                id: detailCell

                visible: cell.detailText !== ""
                Layout.columnSpan: 4 - (cell.autoSizeImage && innerImage.visible ? 1 : 0)
                                   - (innerDisclosure.visible ? 1 : 0)
                Layout.fillWidth: true
                Layout.preferredWidth: innerGrid.width
                Layout.preferredHeight: detailTextLabel.height
                Layout.alignment: Qt.AlignVCenter

                Text {
                    id: detailTextLabel

                    anchors.verticalCenter: parent.verticalCenter
                    x: innerImage.visible && cell._imageSpansTwoRows ? textLabel.x : 0
                    width: parent.width - x
                    text: cell.detailText
                    wrapMode: Text.WordWrap
                    font.family: Theme.normalFont.name // qmllint disable type
                    font.pixelSize: sp(cell.style.fontSizeDetailText)
                    color: cell._detailTextColor

                    Behavior on color {
                        enabled: Theme.isInitialized
                        ColorAnimation { duration: 150; easing.type: Easing.InOutQuad }
                    }
                }
            }

            Item {
                id: bottomSpacer

                Layout.columnSpan: 4
                Layout.preferredHeight: dp(cell.style.spacing) - innerGrid.rowSpacing
                                        + divider.height
                Layout.minimumHeight: divider.height
                Layout.fillWidth: true
            }
        }
    }

    Rectangle {
        id: divider

        readonly property real leftSpacing: cell._leftCellVisible
                                            ? (innerImage.visible ? innerImage.width : 0)
                                              + (innerIcon.visible ? innerIcon.width : 0)
                                              + dp(cell.style.dividerLeftSpacing)
                                            : 0

        anchors.bottom: parent.bottom
        height: px(cell.style.dividerHeight)
        x: cell.style.dividerLeftSpacing > 0 ? leftSpacing + dp(cell.style.dividerLeftSpacing)
                                             : 0
        width: cell.width - x
        color: Theme.isIos && cell._pressed ? cell.style.selectedBackgroundColor
                                            : cell.style.dividerColor
    }
}
