pragma Singleton
import QtQuick
import Sarvo 4.0 as Sarvo

// Confirmations and one-line text prompts in the platform's own dialogs. One answer is
// pending at a time: a new request takes over the callback of one not answered yet.
Item {
    id: nativeDialog

    property var currentCallback: null

    function confirm(title, description, callback, allowCancel) {
        // Only an omitted argument means "may cancel": null and false deliberately do not.
        if (allowCancel === undefined)
            allowCancel = true
        currentCallback = callback
        Sarvo.NativeUtils.displayMessageBox(title, description, allowCancel ? 2 : 1)
    }

    function inputText(title, description, placeholder, text, callback) {
        currentCallback = callback
        Sarvo.NativeUtils.displayTextInput(title, description, placeholder, text)
    }

    Connections {
        target: Sarvo.NativeUtils

        function onMessageBoxFinished(accepted) {
            if (!nativeDialog.currentCallback)
                return
            nativeDialog.currentCallback(accepted)
            nativeDialog.currentCallback = null
        }

        function onTextInputFinished(accepted, enteredText) {
            if (!nativeDialog.currentCallback)
                return
            nativeDialog.currentCallback(accepted, enteredText)
            nativeDialog.currentCallback = null
        }
    }
}
