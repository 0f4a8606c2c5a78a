pragma Singleton
import QtQuick
import "../styles"

// Ready-made QML dialogs: a confirmation, and a question answered in a single-line or a
// multi-line text field. One dialog at a time; the window publishes this object as its
// `inputDialogSingleton`, so that navigation leaves the back key to an open dialog.
Item {
    id: inputDialog

    property Dialog currentDialog: null
    readonly property int noInput: 1
    readonly property int textInputSingleLine: 2
    readonly property int textInputMultiLine: 3

    function confirm(window, text, callback, allowCancel) {
        return _.show(window, text, "", noInput, callback, allowCancel)
    }

    function inputTextSingleLine(window, text, placeholder, callback, allowCancel) {
        return _.show(window, text, placeholder, textInputSingleLine, callback, allowCancel)
    }

    function inputTextMultiLine(window, text, placeholder, callback, allowCancel) {
        return _.show(window, text, placeholder, textInputMultiLine, callback, allowCancel)
    }

    function close() {
        return currentDialog ? currentDialog.close() : false
    }

    QtObject {
        id: _

        function show(window, text, placeholder, type, callback, allowNegativeAction) {
            if (inputDialog.currentDialog)
                return inputDialog.currentDialog
            inputDialog.currentDialog = dialogComponent.createObject(window || null, {
                callback: callback,
                mainWindow: window,
                inputType: type,
                placeholderText: placeholder === undefined || placeholder === null
                                 ? "" : placeholder
            })
            var dialog = inputDialog.currentDialog
            dialog.title = text === undefined || text === null ? "" : text
            dialog.negativeAction = allowNegativeAction === undefined
                    || allowNegativeAction === null || !!allowNegativeAction
            dialog.open()
            return dialog
        }
    }

    Component {
        id: dialogComponent

        Dialog {
            id: dialog

            property var callback
            property int inputType: inputDialog.noInput
            property string placeholderText: ""
            readonly property Item inputItem: inputType === inputDialog.textInputSingleLine
                                              ? textInput : textEdit
            readonly property string inputText: inputItem.text // qmllint disable type
            readonly property Item confirmText: titleItem

            function dp(value) {
                return mainWindow && typeof mainWindow.dp === "function" ? mainWindow.dp(value)
                                                                         : value
            }

            function sp(value) {
                return mainWindow && typeof mainWindow.sp === "function" ? mainWindow.sp(value)
                                                                         : value
            }

            contentHeight: inputColumn.height
            outsideTouchable: false

            onCanceled: {
                close()
                if (typeof callback === "function")
                    callback(false) // qmllint disable type
            }

            onAccepted: {
                Qt.inputMethod.commit() // qmllint disable type
                var enteredText = inputItem.text
                close()
                if (typeof callback === "function")
                    callback(true, enteredText)
            }

            onIsOpenChanged: {
                if (!isOpen && inputDialog.currentDialog === dialog)
                    inputDialog.currentDialog = null
            }

            onClosed: dialog.destroy()

            Column {
                id: inputColumn

                width: parent.width
                padding: dialog.dp(Theme.dialog.defaultContentPadding)

                Rectangle {
                    width: inputColumn.width - 2 * inputColumn.padding
                    height: Math.max(dialog.inputItem.implicitHeight,
                                     dialog.inputItem.placeholderTextItem.implicitHeight) // qmllint disable type
                            + dialog.dp(12)
                    visible: dialog.inputType !== inputDialog.noInput
                    color: "white"
                    border.width: 1
                    border.color: Theme.dividerColor
                    radius: dialog.dp(4)

                    AppTextEdit {
                        id: textEdit

                        anchors.fill: parent
                        anchors.margins: dialog.dp(6)
                        visible: dialog.inputType === inputDialog.textInputMultiLine
                        enabled: dialog.inputType !== inputDialog.noInput
                        focus: visible && dialog.inputType !== inputDialog.noInput
                               && dialog.isOpen
                        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                        font.pixelSize: dialog.sp(18)
                        placeholderText: dialog.placeholderText
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                                          | Qt.ImhNoAutoUppercase
                    }

                    AppTextInput {
                        id: textInput

                        anchors.fill: parent
                        anchors.margins: dialog.dp(6)
                        visible: dialog.inputType === inputDialog.textInputSingleLine
                        enabled: dialog.inputType !== inputDialog.noInput
                        focus: visible && dialog.inputType !== inputDialog.noInput
                               && dialog.isOpen
                        clip: true
                        font.pixelSize: dialog.sp(18)
                        placeholderText: dialog.placeholderText
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                                          | Qt.ImhNoAutoUppercase
                        onAccepted: dialog.accepted()
                    }
                }
            }
        }
    }
}
