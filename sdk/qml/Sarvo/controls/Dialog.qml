import QtQuick
import "../styles"

// A modal dialog drawn in QML: it dims the whole window and shows a centred box with an
// optional title, the items declared inside the dialog and a row of text buttons. The buttons
// only report the answer; closing is the caller's decision.
Item {
    id: dialog

    // Public interface
    property alias title: titleText.text
    property alias titleItem: titleText
    // Plain flags rather than aliases of the buttons' visibility: an item's `visible` reads
    // false while the dialog itself is hidden, which would lose the caller's choice.
    property bool positiveAction: true
    property bool negativeAction: true
    property alias positiveActionLabel: okButton.text
    property alias negativeActionLabel: cancelButton.text
    property var mainWindow: null
    readonly property var _mainWindow: mainWindow ? mainWindow
                                                  : typeof getApplication === "function"
                                                    ? getApplication() : null
    property bool isOpen: false
    property bool outsideTouchable: true
    property bool autoSize: false
    property bool titleDividerVisible: Theme.dialog.titleDividerVisible
    property alias scaleAnimation: scaleAnimation
    property alias opacityAnimation: opacityAnimation
    property Item backgroundItem: Rectangle {
        anchors.fill: parent
        color: Theme.dialog.overlayColor
    }
    default property alias contentItems: contentContainerItem.data
    property real contentWidth: Math.min(dp(280), width * 0.88)
    property real contentHeight: Math.min(dp(140), width * 0.44)
    readonly property var absPos: visible && parent ? parent.mapFromItem(null, 0, 0)
                                                    : Qt.point(0, 0)

    signal canceled
    signal accepted
    signal opening
    signal closing
    signal closed

    function open() {
        if (isOpen)
            return false
        isOpen = true
        return true
    }

    function close() {
        if (!isOpen)
            return false
        Qt.inputMethod.hide()
        isOpen = false
        var singleton = _mainWindow ? _mainWindow.inputDialogSingleton : undefined
        if (singleton && singleton.currentDialog === dialog)
            singleton.currentDialog = null
        return true
    }

    width: _windowLength("contentWidth", "width")
    height: _windowLength("contentHeight", "height")
    x: absPos.x
    y: absPos.y
    z: 1
    opacity: isOpen ? 1 : 0
    visible: opacity !== 0

    // Internals
    function _windowLength(contentName, name) {
        var window = _mainWindow
        if (!window)
            return 0
        return window[contentName] ? window[contentName] : window[name] || 0
    }

    function _placeBackground() {
        var children = backgroundItemSlot.children
        for (var i = children.length - 1; i >= 0; --i) {
            if (children[i] !== backgroundItem)
                children[i].parent = null
        }
        if (backgroundItem)
            backgroundItem.parent = backgroundItemSlot
    }

    onBackgroundItemChanged: _placeBackground()
    onIsOpenChanged: isOpen ? opening() : closing()
    Component.onCompleted: _placeBackground()

    Behavior on opacity {
        NumberAnimation {
            id: opacityAnimation

            property: "opacity"
            duration: 150 / 250 * scaleAnimation.duration
            easing.type: Easing.InOutQuad

            onRunningChanged: {
                if (!running && dialog.opacity === 0)
                    dialog.closed()
            }
        }
    }

    Connections {
        target: Qt.application

        function onStateChanged() {
            if (Qt.application.state !== Qt.ApplicationActive) // qmllint disable type
                dialog.close()
        }
    }

    Connections {
        target: dialog._mainWindow
        ignoreUnknownSignals: true

        function onBackButtonPressedGlobally(event) {
            if (event.accepted || !dialog.isOpen)
                return
            if (dialog.negativeAction)
                dialog.canceled()
            event.accepted = true
        }
    }

    Item {
        id: backgroundItemSlot

        anchors.fill: parent
    }

    // Takes every press around the box, so that nothing below the dialog is reachable.
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (dialog.outsideTouchable)
                dialog.close()
        }
    }

    Rectangle {
        id: content

        anchors.centerIn: parent
        width: dialog.contentWidth
        height: contentContainerItem.height + cancelButton.height
                + (dialog.title !== "" ? titleText.height : 0) + Theme.dialog.dividerHeight
        color: Theme.dialog.backgroundColor
        radius: dp(Theme.dialog.radius)
        // The overshoot of the closing animation would take the scale below 0 and draw the
        // box mirrored while it still fades out (which some renderers cannot draw at all).
        property real animatedScale: dialog.isOpen ? 1 : 0

        scale: Math.max(0, animatedScale)

        Behavior on animatedScale {
            NumberAnimation {
                id: scaleAnimation

                property: "animatedScale"
                duration: 250
                easing.type: Easing.OutBack
            }
        }

        // Clicks inside the box never count as clicks outside it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column

            width: parent.width
            height: parent.height

            AppText {
                id: titleText

                width: parent.width
                visible: text !== ""
                color: Theme.dialog.titleColor
                font.pixelSize: sp(Theme.dialog.titleTextSize)
                font.bold: Theme.dialog.titleBold
                horizontalAlignment: Theme.isIos ? Text.AlignHCenter : Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                padding: dp(Theme.dialog.defaultContentPadding)
                bottomPadding: dialog.titleDividerVisible ? padding : 0

                Rectangle {
                    id: titleDivider

                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: Theme.dialog.dividerHeight
                    color: Theme.dialog.dividerColor
                    visible: dialog.titleDividerVisible
                }
            }

            Item {
                id: contentContainerItem

                width: parent.width
                height: dialog.autoSize ? childrenRect.height : dialog.contentHeight
            }

            Rectangle {
                width: parent.width
                height: Theme.dialog.dividerHeight
                color: Theme.dialog.dividerColor
            }

            Row {
                anchors.right: parent.right
                height: cancelButton.height

                DialogButton {
                    id: cancelButton

                    text: qsTr("Cancel")
                    visible: dialog.negativeAction
                    width: Theme.isAndroid ? selfWidth
                                           : dialog.positiveAction ? column.width / 2
                                                                   : column.width
                    onClicked: dialog.canceled()
                }

                Rectangle {
                    width: Theme.dialog.dividerHeight
                    height: parent.height
                    color: Theme.dialog.dividerColor
                    visible: dialog.positiveAction && dialog.negativeAction
                }

                DialogButton {
                    id: okButton

                    text: qsTr("OK")
                    visible: dialog.positiveAction
                    width: Theme.isAndroid ? selfWidth
                                           : dialog.negativeAction ? column.width / 2 - 1
                                                                   : column.width
                    onClicked: dialog.accepted()
                }
            }
        }
    }
}
