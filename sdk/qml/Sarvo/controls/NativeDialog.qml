pragma Singleton
import QtQuick
import Sarvo 4.0 as Sarvo

// Confirmations and one-line text prompts in the platform's own dialogs. Every request gets
// exactly one answer. One request is pending at a time: a new one first answers the pending
// request as its user's Escape would, so that a caller waiting for its answer is never left
// hanging.
Item {
    id: nativeDialog

    property var currentCallback: null

    function confirm(title, description, callback, allowCancel) {
        // Only an omitted argument means "may cancel": null and false deliberately do not.
        if (allowCancel === undefined)
            allowCancel = true
        // Without Cancel, Escape closes the message with its only button.
        _begin(callback, [!allowCancel])
        Sarvo.NativeUtils.displayMessageBox(title, description, allowCancel ? 2 : 1)
    }

    function inputText(title, description, placeholder, text, callback) {
        // Escape leaves the field as it was shown: the text, or the placeholder in its stead.
        _begin(callback, [false, text ? String(text) : (placeholder ? String(placeholder) : "")])
        Sarvo.NativeUtils.displayTextInput(title, description, placeholder, text)
    }

    // What the pending request is answered with when a newer one takes its place.
    property var _cancelAnswer: []

    function _begin(callback, cancelAnswer) {
        if (currentCallback)
            _finish(_cancelAnswer)
        currentCallback = callback
        _cancelAnswer = cancelAnswer
    }

    // The request is over before its callback runs: a callback may ask again, and one that
    // throws must not leave its request pending.
    function _finish(answer) {
        var callback = currentCallback
        currentCallback = null
        _cancelAnswer = []
        if (!callback)
            return
        try {
            callback.apply(null, answer)
        } catch (error) {
            _reportScriptError(error)
        }
    }

    // In the form the engine gives errors nobody caught, so that it reads like any other.
    function _reportScriptError(error) {
        var where = error && error.fileName
                ? error.fileName + (error.lineNumber ? ":" + error.lineNumber : "") + ": " : ""
        console.warn(where + String(error))
    }

    Connections {
        target: Sarvo.NativeUtils

        function onMessageBoxFinished(accepted) {
            nativeDialog._finish([accepted])
        }

        function onTextInputFinished(accepted, enteredText) {
            nativeDialog._finish([accepted, enteredText])
        }
    }
}
