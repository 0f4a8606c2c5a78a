import QtQuick
import "../styles"

// A plain single-line input with a placeholder, the library's cursor and a font size in
// density-independent units.
TextInput {
    id: input

    property alias placeholderText: hint.text
    property alias placeholderColor: hint.color
    readonly property alias placeholderTextItem: hint
    property color cursorColor: Theme.inputCursorColor
    // Ignored once a user sets font.pixelSize directly.
    property int fontSize: Theme.isAndroid ? 18 : 17
    property alias hintText: hint.text
    property alias hintColor: hint.color

    height: Theme.isAndroid ? font.pixelSize * 2 : font.pixelSize * 2.5
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: sp(fontSize)

    cursorDelegate: Component {
        AppCursorDelegate {
            cursorColor: input.cursorColor // qmllint disable type
        }
    }

    HintText {
        id: hint

        verticalAlignment: Text.AlignVCenter
    }
}
