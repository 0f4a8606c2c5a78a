import QtQuick
import "../styles"

// A narrow A-Z bar beside a list: letters that begin a section of the list's rows are drawn
// full, the others faint; touching or sliding over a letter scrolls its first row to the top.
Rectangle {
    id: sectionSelect

    property Item target
    property string sectionProperty: target && target.section ? target.section.property : "" // qmllint disable type
    property real bottomMargin: 0
    property bool caseSensitive: false
    property bool ignoreDiacritics: true
    property bool autoUpdate: true
    property var sectionModel: []

    signal selected(string character, int itemIndex)

    function update() {
        if (!target || !target.model || sectionProperty === "") { // qmllint disable type
            sectionModel = []
            return
        }
        var index = {}
        var record = function (row, i) {
            var letter = _getSectionCharacter(row)
            if (letter !== "" && !index.hasOwnProperty(letter))
                index[letter] = i
        }
        var model = target.model
        var i
        if (model.customSortOrder !== undefined && model.customSortOrder.length > 0) {
            for (i = 0; i < model.customSortOrder.length; ++i)
                record(model.sourceModel.get(model.mapToSource(i)), i)
        } else {
            var rows = null
            if (model.keyField !== undefined && model.source !== undefined)
                rows = model.source
            else if (model.rows !== undefined)
                rows = model.rows
            else
                rows = model
            if (rows && typeof rows.forEach === "function") {
                rows.forEach(record)
            } else {
                for (i = 0; i < rows.count; ++i)
                    record(rows.get(i), i)
            }
        }
        sectionModel = index
    }

    function _getCharacterAtY(yVal) {
        return String.fromCharCode(65 + Math.floor(yVal / _cellHeight))
    }

    function _unaccent(s) {
        return s.normalize("NFD").replace(/[\u0300-\u036f]/g, "")
    }

    // Rows come from application data, so anything may stand in the field (or nothing at all):
    // a value that is not text counts by its text form, and none of it may stop the rebuild.
    function _fieldValue(rowData) {
        if (rowData === undefined || rowData === null)
            return undefined
        var value = rowData[sectionProperty]
        if (value === undefined && rowData.modelData !== undefined && rowData.modelData !== null)
            value = rowData.modelData[sectionProperty]
        return value
    }

    function _textOf(value) {
        try {
            return String(value)
        } catch (error) {
            return ""
        }
    }

    function _getSectionCharacter(rowData) {
        var value = _fieldValue(rowData)
        if (!value)
            return ""
        var character = _textOf(value).charAt(0)
        if (ignoreDiacritics)
            character = _unaccent(character)
        if (!caseSensitive)
            character = character.toUpperCase()
        return character
    }

    function _scheduleUpdate() {
        if (autoUpdate && !_destructing)
            Qt.callLater(update) // qmllint disable type
    }

    readonly property real _cellHeight: Math.floor((height - bottomMargin) / 26)
    property bool _destructing: false

    height: parent ? parent.height : 0
    width: dp(25)
    color: Theme.secondaryBackgroundColor

    onSectionPropertyChanged: _scheduleUpdate()
    onTargetChanged: _scheduleUpdate()
    Component.onCompleted: _scheduleUpdate()
    Component.onDestruction: _destructing = true

    Connections {
        target: sectionSelect.target
        ignoreUnknownSignals: true

        function onModelChanged() { sectionSelect._scheduleUpdate() }
    }

    Rectangle {
        width: px(1)
        height: parent.height
        color: Theme.dividerColor
    }

    Column {
        Repeater {
            model: 26

            Item {
                width: sectionSelect.width
                height: sectionSelect._cellHeight

                AppText {
                    anchors.centerIn: parent
                    text: String.fromCharCode(65 + index)
                    font.pixelSize: sp(12)
                    color: Theme.secondaryTextColor
                    opacity: sectionSelect.sectionModel.hasOwnProperty(text) ? 1 : 0.25
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        anchors.bottomMargin: sectionSelect.bottomMargin

        onMouseYChanged: {
            var target = sectionSelect.target
            if (!target)
                return
            var letter = sectionSelect._getCharacterAtY(mouseY)
            var index = sectionSelect.sectionModel
            if (!index.hasOwnProperty(letter))
                return
            if (typeof target.positionViewAtIndex === "function") // qmllint disable type
                target.positionViewAtIndex(index[letter], ListView.Beginning)
            sectionSelect.selected(letter, index[letter])
        }
    }
}
