import QtQuick
import "../styles"

// The placeholder of AppTextInput and AppTextEdit. Hidden while a predictive input method
// composes, so that it does not overlap the first characters before the input's length grows.
Text {
    id: hint

    property var input: parent
    readonly property bool inputIsComposing: !!input && !!input.inputMethodComposing
                                             && !!input.focus

    anchors.fill: parent
    verticalAlignment: input && input.verticalAlignment ? input.verticalAlignment
                                                        : Text.AlignVCenter
    horizontalAlignment: input && input.horizontalAlignment ? input.horizontalAlignment
                                                            : Text.AlignLeft
    font: input ? input.font : Qt.font({})
    text: ""
    color: Theme.placeholderTextColor
    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    elide: Text.ElideRight
    visible: !!input && input.placeholderText !== "" && input.length === 0 && !inputIsComposing
}
