import QtQuick
import "../styles"
import "../styles/effects"

// The general-purpose list row: a left slot (by default a round image), a column with a main
// and a detail text, a right slot (by default a text) and a disclosure slot (by default an
// arrow). A default item is made only when its property has a value, which keeps long lists
// light; any slot also takes an item of the user's.
Item {
    id: listItem

    readonly property alias mouseArea: mouseArea
    property real topPadding: Theme.isIos ? dp(10) : dp(12)
    property real bottomPadding: Theme.isIos ? dp(10) : dp(12)
    property real leftPadding: dp(Theme.contentPadding)
    property real rightPadding: dp(Theme.contentPadding)
    property color backgroundColor: Theme.listItem.backgroundColor
    property color selectedBackgroundColor: Theme.listItem.selectedBackgroundColor
    property color activeBackgroundColor: Theme.listItem.activeBackgroundColor
    property string text: ""
    property color textColor: Theme.listItem.textColor
    property color selectedTextColor: Theme.listItem.selectedTextColor
    property color activeTextColor: Theme.colors.tintColor
    property real textFontSize: sp(Theme.listItem.fontSizeText)
    property int textMaximumLineCount: 1000
    property real textVerticalSpacing: dp(Theme.listItem.textVerticalSpacing)
    property string detailText: ""
    property color detailTextColor: Theme.listItem.detailTextColor
    property color selectedDetailTextColor: Theme.listItem.selectedDetailTextColor
    property color activeDetailTextColor: Theme.listItem.activeDetailTextColor
    property real detailTextFontSize: sp(Theme.listItem.fontSizeDetailText)
    property int detailTextMaximumLineCount: 1000
    property string rightText: ""
    property color rightTextColor: Theme.listItem.rightTextColor
    property real rightTextFontSize: sp(Theme.listItem.fontSizeRightText)
    property real rightTextMaxWidth: 0
    property bool showDisclosure: Theme.listItem.showDisclosure
    property color disclosureColor: Theme.listItem.disclosureColor
    property bool showDivider: Theme.listItem.showDivider
    property real dividerLeftSpacing: lastInSection || !Theme.isIos
                                      ? 0 : leftPadding + (leftItem ? leftSlot.width : 0)
    property real dividerHeight: px(Theme.listItem.dividerHeight)
    property color dividerColor: Theme.listItem.dividerColor
    property string image: ""
    property int imageSize: Math.floor(textItem && detailTextItem ? dp(46) : dp(26))
    property real imageRadius: imageSize / 2
    property real imageFillMode: Image.PreserveAspectCrop
    property bool muted: false
    property real mutedOpacity: Theme.listItem.mutedOpacity
    property bool active: false
    property bool lastInSection: isLastItem()
    readonly property real textItemAvailableWidth: width - (leftPadding + leftSlot.width
                                                            + disclosureSlot.width
                                                            + rightSlot.width + rightPadding)
    property Item leftItem: null
    property Item textItem: null
    property Item detailTextItem: null
    property Item rightItem: null
    property Item disclosureItem: null

    signal selected(int index)

    // The item is the last of its list or of its section: no divider inset then.
    function isLastItem() {
        var view = listItem.ListView.view
        if (!view || typeof index === "undefined")
            return false
        var model = view.model
        var count = view.count
        var length
        if (typeof model === "number")
            length = model
        else if (Array.isArray(model))
            length = model.length
        else if (model && model.count !== undefined)
            length = model.count
        if (length !== undefined && length > 0 && index === length - 1)
            return true
        var property = view.section.property
        if (property) {
            if (typeof model === "number")
                return false
            if (Array.isArray(model))
                return index + 1 < model.length && model[index][property]
                        !== model[index + 1][property]
            if (model && model.count !== undefined && typeof model.get === "function")
                return index + 1 < count && model.get(index)[property]
                        !== model.get(index + 1)[property]
        }
        return false
    }

    width: parent ? parent.width : dp(300)
    height: Math.max(dp(Theme.listItem.minimumHeight), textSlot.height + topPadding
                     + bottomPadding)
    enabled: !muted

    // Internals
    readonly property bool _pressedOnIos: Theme.isIos && mouseArea.pressed

    function _halfAlpha(color) {
        return Qt.rgba(color.r, color.g, color.b, 0.5)
    }

    // A slot holds exactly the item of its property: the one before leaves it, unharmed.
    function _placeInSlot(slot, item) {
        var children = slot.children
        for (var i = children.length - 1; i >= 0; --i) {
            if (children[i] !== item)
                children[i].parent = null
        }
        if (item)
            item.parent = slot
    }

    // The column shows the text item above the detail item, whichever was made first.
    function _arrangeTextSlot() {
        _placeInSlot(textSlot, null)
        if (textItem)
            textItem.parent = textSlot
        if (detailTextItem)
            detailTextItem.parent = textSlot
    }

    function _createLeft() {
        if (!leftItem && image)
            leftItem = defaultImageComponent.createObject(leftSlot)
    }

    function _createText() {
        if (!textItem && text)
            textItem = defaultTextComponent.createObject(textSlot)
    }

    function _createDetailText() {
        if (!detailTextItem && detailText)
            detailTextItem = defaultDetailTextComponent.createObject(textSlot)
    }

    function _createRight() {
        if (!rightItem && rightText)
            rightItem = defaultRightTextComponent.createObject(rightSlot)
    }

    function _createDisclosure() {
        if (!disclosureItem && showDisclosure)
            disclosureItem = defaultDisclosureComponent.createObject(disclosureSlot)
    }

    property bool _completed: false

    onImageChanged: if (_completed) _createLeft()
    onTextChanged: if (_completed) _createText()
    onDetailTextChanged: if (_completed) _createDetailText()
    onRightTextChanged: if (_completed) _createRight()
    onShowDisclosureChanged: if (_completed) _createDisclosure()

    onLeftItemChanged: _placeInSlot(leftSlot, leftItem)
    onTextItemChanged: _arrangeTextSlot()
    onDetailTextItemChanged: _arrangeTextSlot()
    onRightItemChanged: _placeInSlot(rightSlot, rightItem)
    onDisclosureItemChanged: _placeInSlot(disclosureSlot, disclosureItem)

    Component.onCompleted: {
        _createLeft()
        _createText()
        _createDetailText()
        _createRight()
        _createDisclosure()
        _completed = true
    }

    Rectangle {
        anchors.fill: parent
        color: listItem._pressedOnIos ? listItem.selectedBackgroundColor
                                      : listItem.active ? listItem.activeBackgroundColor
                                                        : listItem.backgroundColor
    }

    RippleMouseArea {
        id: mouseArea

        anchors.fill: parent
        circularBackground: false
        clip: true
        enabled: listItem.enabled && !listItem.muted
        backgroundColor: listItem._halfAlpha(listItem.selectedBackgroundColor)
        fillColor: listItem._halfAlpha(listItem.selectedBackgroundColor)

        onClicked: listItem.selected(typeof index !== "undefined" && index !== null ? index : 0)
    }

    Row {
        id: leftContent

        anchors.left: parent.left
        anchors.leftMargin: listItem.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        spacing: 0
        opacity: listItem.muted ? listItem.mutedOpacity : 1
        layer.enabled: !listItem.enabled

        Row {
            id: leftSlot

            height: parent.height
            rightPadding: listItem.leftItem ? dp(15) : 0
        }

        Column {
            id: textSlot

            anchors.verticalCenter: parent.verticalCenter
            spacing: listItem.textVerticalSpacing
        }
    }

    Row {
        id: rightContent

        anchors.right: parent.right
        anchors.rightMargin: listItem.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        spacing: 0
        opacity: listItem.muted ? listItem.mutedOpacity : 1
        layer.enabled: !listItem.enabled

        Row {
            id: rightSlot

            height: parent.height
            leftPadding: listItem.rightItem ? dp(15) : 0
        }

        Row {
            id: disclosureSlot

            height: parent.height
            leftPadding: listItem.disclosureItem ? dp(15) : 0
            visible: !!listItem.disclosureItem
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        x: listItem.dividerLeftSpacing
        width: listItem.width - x
        height: listItem.dividerHeight
        color: listItem.dividerColor
        visible: listItem.showDivider
    }

    Component {
        id: defaultImageComponent

        RoundedImage {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            source: listItem.image
            fillMode: listItem.imageFillMode
            radius: listItem.imageRadius
            width: listItem.imageSize
            height: width
            smooth: true
            img.asynchronous: true
        }
    }

    Component {
        id: defaultTextComponent

        AppText {
            text: listItem.text
            color: listItem._pressedOnIos ? listItem.selectedTextColor
                                          : listItem.active ? listItem.activeTextColor
                                                            : listItem.textColor
            font.pixelSize: listItem.textFontSize
            wrapMode: Text.WordWrap
            width: Math.min(implicitWidth, listItem.textItemAvailableWidth)
            maximumLineCount: listItem.textMaximumLineCount
            elide: Text.ElideRight
        }
    }

    Component {
        id: defaultDetailTextComponent

        AppText {
            text: listItem.detailText
            color: listItem._pressedOnIos ? listItem.selectedDetailTextColor
                                          : listItem.active ? listItem.activeDetailTextColor
                                                            : listItem.detailTextColor
            font.pixelSize: listItem.detailTextFontSize
            wrapMode: Text.WordWrap
            width: Math.min(implicitWidth, listItem.textItemAvailableWidth)
            maximumLineCount: listItem.detailTextMaximumLineCount
            elide: Text.ElideRight
        }
    }

    Component {
        id: defaultRightTextComponent

        AppText {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            text: listItem.rightText
            color: listItem.rightTextColor
            font.pixelSize: listItem.rightTextFontSize
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            width: listItem.rightTextMaxWidth > 0
                   ? Math.min(implicitWidth, listItem.rightTextMaxWidth) : implicitWidth
        }
    }

    Component {
        id: defaultDisclosureComponent

        AppIcon {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            anchors.verticalCenterOffset: -dp(1)
            iconType: IconType.angleright
            color: listItem.disclosureColor
            size: dp(22)
        }
    }
}
