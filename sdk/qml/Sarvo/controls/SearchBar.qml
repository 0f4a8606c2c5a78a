import QtQuick
import "../styles"

// The search field: a bar with a rounded input box holding a search icon, a text field and a
// clear button. Linked to a ListView through `target` and `pullEnabled`, it is revealed by
// pulling the list down from its top (the list moves down by at most the bar's height) and
// hidden again when the list is scrolled.
Item {
    id: searchBar

    property ListView target: null
    property bool pullEnabled: false
    property bool keepVisible: false
    property alias text: textField.text
    property string placeHolderText: "Search"
    property alias textColor: textField.textColor
    property alias placeHolderColor: textField.placeholderColor
    property color inputBackgroundColor: _iosDefaultLook ? "#e2e3e5" : Theme.backgroundColor
    property color barBackgroundColor: !Theme.isIos || !iosAlternateStyle
                                       ? (Theme.isIos ? Theme.secondaryBackgroundColor
                                                      : Theme.backgroundColor)
                                       : _opaqueWhiteBackground ? "#c9c9ce"
                                                                : Theme.secondaryBackgroundColor
    property bool iosAlternateStyle: false
    property string iconType: IconType.search
    property color iconColor: textField.activeFocus ? Theme.tintColor : Theme.placeholderTextColor
    property real iconSpacing: dp(10)
    property real iconLeftPadding: _iosDefaultLook ? 0 : dp(7)
    property real iconRightPadding: _iosDefaultLook ? iconLeftPadding : -dp(5)
    property real iconSize: dp(Theme.defaultIconSize)
    property real clearButtonSize: dp(Theme.defaultIconSize)
    property bool showClearButton: true
    readonly property alias textField: textField
    property bool showDivider: false

    property real _dragStart: 0
    property real _contentYDragStart: 0
    readonly property bool _iosDefaultLook: Theme.isIos && !iosAlternateStyle
    readonly property bool _opaqueWhiteBackground: Qt.colorEqual(Theme.backgroundColor,
                                                                  Qt.rgba(1, 1, 1, 1))

    signal accepted(string text)
    signal editingFinished(string text)

    function show() {
        _dragStart = height
        dragAnim.to = height
        _runDragAnimation()
        opacity = 1
    }

    function hide() {
        _dragStart = 0
        dragAnim.to = 0
        _runDragAnimation()
    }

    function _runDragAnimation() {
        if (target)
            dragAnim.restart()
        else if (dragAnim.to === 0)
            _hidden()
    }

    function _hidden() {
        textField.focus = false
        opacity = 0
    }

    width: parent ? parent.width : 0
    height: implicitHeight
    implicitHeight: searchRow.height + dp(Theme.navigationBar.defaultBarItemPadding)
    clip: true
    visible: opacity > 0

    // No keyboard may stay open for a bar that cannot be seen.
    onVisibleChanged: {
        if (!visible)
            textField.focus = false
    }

    MouseArea {
        anchors.fill: parent
        onClicked: textField.focus = !textField.focus
    }

    Rectangle {
        id: barBackground

        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height + dp(2)
        color: searchBar.barBackgroundColor

        Rectangle {
            id: bottomDivider

            anchors.bottom: parent.bottom
            width: parent.width
            height: px(1)
            color: Theme.colors.dividerColor
            visible: searchBar.showDivider
        }
    }

    Rectangle {
        id: inputBox

        anchors.centerIn: parent
        width: parent.width - 2 * dp(Theme.navigationBar.defaultBarItemPadding)
        height: searchRow.height
        color: searchBar.inputBackgroundColor
        radius: dp(7)

        Row {
            id: searchRow

            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.isIos ? inputBox.width - 2 * dp(Theme.navigationBar.defaultBarItemPadding)
                               : inputBox.width
            height: textField.height
            spacing: searchBar.iconSpacing
            leftPadding: searchBar.iconLeftPadding
            rightPadding: searchBar.iconRightPadding

            AppIcon {
                id: iconItem

                anchors.verticalCenter: parent.verticalCenter
                iconType: searchBar.iconType
                size: searchBar.iconSize
                color: searchBar.iconColor
                visible: !searchBar._iosDefaultLook
            }

            AppTextField {
                id: textField

                height: searchBar._iosDefaultLook ? 0.8 * implicitHeight : implicitHeight
                width: searchRow.width - searchRow.leftPadding - searchRow.rightPadding
                       - (iconItem.visible ? searchBar.iconSpacing + iconItem.width : 0)
                       - (clearButton.visible ? searchBar.iconSpacing + clearButton.width : 0)
                showClearButton: false
                backgroundColor: "transparent"
                borderWidth: 1
                borderColor: "transparent"
                inputMethodHints: Qt.ImhNoPredictiveText
                placeholderText: searchBar._iosDefaultLook ? "" : searchBar.placeHolderText

                onAccepted: {
                    focus = false
                    searchBar.accepted(text)
                }
                onEditingFinished: {
                    focus = false
                    searchBar.editingFinished(text)
                }
            }

            IconButton {
                id: clearButton

                anchors.verticalCenter: parent.verticalCenter
                width: searchBar.clearButtonSize
                size: searchBar.clearButtonSize
                iconType: Theme.isAndroid ? "clear"
                                          : Theme.isIos ? IconType.timescircle : IconType.times
                iconTextItem.font.family: Theme.isAndroid ? Theme.androidIconFont.name // qmllint disable type
                                                          : Theme.iconFont.name
                color: textField.placeholderColor
                visible: searchBar.showClearButton && textField.activeFocus
                         && textField.text !== ""

                onClicked: textField.text = ""
            }
        }

        Row {
            id: placeHolderOverlay

            anchors.centerIn: parent
            spacing: searchBar.iconSpacing
            visible: searchBar._iosDefaultLook && searchBar.text === "" && !textField.activeFocus

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                iconType: searchBar.iconType
                color: searchBar.iconColor
            }

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: searchBar.placeHolderText
                color: searchBar.placeHolderColor
                font.pixelSize: dp(14)
            }
        }
    }

    PropertyAnimation {
        id: dragAnim

        target: searchBar.target
        property: "y"
        duration: 250
        easing.type: Easing.OutCubic

        onRunningChanged: {
            if (!running && to === 0)
                searchBar._hidden()
        }
    }

    Connections {
        id: connection

        target: searchBar.pullEnabled && searchBar.target ? searchBar.target : null

        function onDraggingVerticallyChanged() {
            var list = searchBar.target
            if (list.draggingVertically && list.atYBeginning && !list.flicking
                    && !dragAnim.running) {
                searchBar._contentYDragStart = list.contentY
                searchBar.opacity = 1
            } else if (!list.draggingVertically && !dragAnim.running) {
                moveToValidYPosition()
            }
        }

        function onContentYChanged() {
            var list = searchBar.target
            if (list.flicking || !list.draggingVertically || dragAnim.running
                    || searchBar.opacity !== 1)
                return
            var difference = list.contentY - searchBar._contentYDragStart
            if (difference < 0 && searchBar._dragStart === 0 && list.atYBeginning) {
                list.y = Math.min(searchBar._dragStart - difference, searchBar.height)
            } else if (!searchBar.keepVisible && difference > 0
                       && searchBar._dragStart === searchBar.height) {
                searchBar.hide()
            }
        }

        function onYChanged() {
            if (!dragAnim.running && !searchBar.target.draggingVertically)
                moveToValidYPosition()
        }

        function moveToValidYPosition() {
            var y = searchBar.target.y
            if ((y > 0 && searchBar.keepVisible) || y >= searchBar.height)
                searchBar.show()
            else
                searchBar.hide()
        }
    }
}
