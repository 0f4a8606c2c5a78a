import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import SarvoInternal 4.0
import "../styles"
import "../effects"

// The push button: raised (a filled, bordered, rounded rectangle with a drop shadow) or flat
// (its label alone), with an optional icon above the label and items or icons beside it.
// Every look comes from Theme.appButton unless the user assigns another value.
Button {
    id: button

    property real minimumWidth: flat ? dp(Theme.appButton.flatMinimumWidth)
                                     : dp(Theme.appButton.minimumWidth)
    property real minimumHeight: dp(Theme.appButton.minimumHeight)
    property real contentWidth: Math.max(implicitContentWidth + 2 * horizontalPadding,
                                         minimumWidth)
    property real contentHeight: Math.max(implicitContentHeight + 2 * verticalPadding,
                                          minimumHeight)

    property color textColor: flat ? Theme.appButton.flatTextColor : Theme.appButton.textColor
    property color textColorPressed: flat ? Theme.appButton.flatTextColorPressed
                                          : Theme.appButton.textColorPressed
    property color textColorDisabled: Theme.appButton.textColorDisabled
    property color textColorHovered: Theme.appButton.textColorHovered
    property real textSize: sp(Theme.appButton.textSize)
    property real iconSize: dp(Theme.defaultIconSize)
    property int fontCapitalization: Theme.appButton.fontCapitalization
    property bool fontBold: Theme.appButton.fontBold
    property bool wordWrap: false
    property string fontFamily: fontBold ? Theme.boldFont.name : Theme.normalFont.name // qmllint disable type
    property font textFont: fontHolder.font

    property color backgroundColor: Theme.appButton.backgroundColor
    property color backgroundColorPressed: Theme.appButton.backgroundColorPressed
    property color disabledColor: Theme.appButton.disabledColor
    property color backgroundColorHovered: Theme.appButton.backgroundColorHovered
    property color borderColor: Theme.appButton.borderColor
    property color borderColorPressed: Theme.appButton.borderColorPressed
    property color borderColorDisabled: Theme.appButton.borderColorDisabled
    property color borderColorHovered: Theme.appButton.borderColorHovered
    property real borderWidth: Theme.appButton.borderWidth
    property real radius: dp(Theme.appButton.radius)
    property real horizontalMargin: dp(Theme.appButton.horizontalMargin)
    property real verticalMargin: dp(Theme.appButton.verticalMargin)
    property real innerSpacing: dp(Theme.appButton.innerSpacing)
    property bool dropShadow: enabled ? Theme.appButton.dropShadow : false
    property bool rippleEffect: Theme.appButton.rippleEffect

    property string iconType: ""
    property string iconLeft: ""
    property string iconRight: ""
    property Item leftItem: null
    property Item rightItem: null
    property int textFormat: Text.AutoText

    readonly property alias rippleEffectItem: rippleContainer.rippleEffect
    readonly property string currentTextColor: _stateColor(textColorDisabled, textColorPressed,
                                                           textColorHovered, textColor, false)
    readonly property string currentBackgroundColor: _stateColor(disabledColor,
                                                                 backgroundColorPressed,
                                                                 backgroundColorHovered,
                                                                 backgroundColor, false)

    readonly property string _iconColor: _stateColor(textColorDisabled, textColorPressed,
                                                     textColorHovered, textColor, true)
    readonly property string _borderColor: _stateColor(borderColorDisabled, borderColorPressed,
                                                       borderColorHovered, borderColor, false)
    readonly property bool _isWasm: typeof system !== "undefined" && system !== null
                                    && system.isPlatform(System.Wasm)
    property Item _shownLeftItem: null
    property Item _shownRightItem: null

    flat: Theme.isIos
    hoverEnabled: Theme.isDesktop
    horizontalPadding: dp(Theme.appButton.horizontalPadding)
    verticalPadding: dp(Theme.appButton.verticalPadding)
    implicitWidth: contentWidth + 2 * horizontalMargin
    implicitHeight: contentHeight + 2 * verticalMargin

    // The first state that applies wins: disabled, pressed, hovered, normal. A flat button
    // has no rectangle, so only its top icon takes the hovered colour.
    function _stateColor(disabled, pressedColor, hoveredColor, normal, hoverWhenFlat) {
        if (!enabled)
            return "" + disabled
        if (pressed)
            return "" + pressedColor
        if (hovered && (hoverWhenFlat || !flat))
            return "" + hoveredColor
        return "" + normal
    }

    function _sideIcon(glyph) {
        return sideIconComponent.createObject(null, {
            "iconType": glyph,
            "size": Qt.binding(function () { return button.iconSize }),
            "color": Qt.binding(function () { return button.currentTextColor })
        })
    }

    // Shows `item` in `holder` instead of `previous`; returns what is shown now.
    function _showInHolder(item, previous, holder) {
        if (previous && previous !== item && previous.parent === holder)
            previous.parent = null
        if (item)
            item.parent = holder
        return item
    }

    onIconLeftChanged: leftItem = _sideIcon(iconLeft)
    onIconRightChanged: rightItem = _sideIcon(iconRight)
    onLeftItemChanged: _shownLeftItem = _showInHolder(leftItem, _shownLeftItem, leftHolder)
    onRightItemChanged: _shownRightItem = _showInHolder(rightItem, _shownRightItem, rightHolder)
    Component.onCompleted: {
        _shownLeftItem = _showInHolder(leftItem, null, leftHolder)
        _shownRightItem = _showInHolder(rightItem, null, rightHolder)
    }

    Component {
        id: sideIconComponent
        AppIcon {}
    }

    Text {
        id: fontHolder

        visible: false
        font.pixelSize: button.textSize
        font.bold: button.fontBold
        font.weight: button.fontBold ? Font.Bold : Font.Normal
        font.family: button.fontFamily
        font.capitalization: button.fontCapitalization
        font.underline: button.flat && button.enabled && button.hovered
    }

    background: Item { // qmllint disable deferred-property-id
        Item {
            id: shadowContainer

            anchors.centerIn: parent
            width: rectangle.width + 4
            height: rectangle.height + 4
            visible: !button.flat
            layer.enabled: button.dropShadow && !button.flat && !button._isWasm
            layer.effect: DropShadow {
                radius: 2
                verticalOffset: 1
                color: Qt.rgba(0, 0, 0, 0.5)
            }

            Loader {
                active: button._isWasm
                anchors.fill: parent
                sourceComponent: Item {
                    Rectangle {
                        id: wasmShadow

                        width: rectangle.width
                        height: rectangle.height
                        radius: rectangle.radius
                        x: rectangle.x
                        y: rectangle.y + 1
                        color: Qt.rgba(0, 0, 0, 0.5)
                        visible: false
                    }
                    FastBlur {
                        anchors.fill: wasmShadow
                        source: wasmShadow
                        radius: 4
                        transparentBorder: true
                        visible: button.dropShadow && !button.flat
                    }
                }
            }

            Rectangle {
                id: rectangle

                anchors.centerIn: parent
                width: button.width < button.contentWidth
                       ? button.contentWidth : button.width - 2 * button.horizontalMargin
                height: button.height < button.contentHeight
                        ? button.contentHeight : button.height - 2 * button.verticalMargin
                color: button.currentBackgroundColor
                border.color: button._borderColor
                border.width: button.borderWidth
                radius: button.radius
            }
        }
    }

    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: column.width
        implicitHeight: column.height

        ColumnLayout {
            id: column

            anchors.centerIn: parent

            AppIcon {
                id: topIcon

                Layout.alignment: Qt.AlignHCenter
                visible: button.iconType !== ""
                iconType: button.iconType
                size: button.iconSize
                color: button._iconColor
            }

            Item {
                id: textRowHolder

                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: textRow.width + 2 * button.horizontalPadding
                Layout.preferredHeight: textRow.height
                visible: button.text !== ""

                Row {
                    id: textRow

                    anchors.centerIn: parent
                    spacing: button.innerSpacing

                    Item {
                        id: leftHolder

                        readonly property Item item: button.leftItem
                        anchors.verticalCenter: parent.verticalCenter
                        width: item && item.visible ? item.width : 0
                        height: item && item.visible ? item.height : 0
                        visible: item !== null
                    }

                    Text {
                        id: label

                        anchors.verticalCenter: parent.verticalCenter
                        text: button.text
                        font: button.textFont
                        color: button.currentTextColor
                        textFormat: button.textFormat
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        horizontalAlignment: button.wordWrap ? Text.AlignHCenter
                                                             : Text.AlignLeft
                        width: button.wordWrap
                               ? button.minimumWidth - 2 * button.horizontalPadding
                               : implicitWidth
                    }

                    Item {
                        id: rightHolder

                        readonly property Item item: button.rightItem
                        anchors.verticalCenter: parent.verticalCenter
                        width: item && item.visible ? item.width : 0
                        height: item && item.visible ? item.height : 0
                        visible: item !== null
                    }
                }
            }
        }
    }

    RippleContainer {
        id: rippleContainer

        anchors.fill: parent
        anchors.leftMargin: button.horizontalMargin
        anchors.rightMargin: button.horizontalMargin
        anchors.topMargin: button.verticalMargin
        anchors.bottomMargin: button.verticalMargin
        control: button
        rippleEffectVisible: button.rippleEffect
    }
}
