pragma Singleton
import QtQuick

// The shared state of the input dialogs: the dialog open at the moment. The window holds a
// reference so that dialogs reach it through the window; the dialogs themselves fill it in.
QtObject {
    property var currentDialog: null
}
