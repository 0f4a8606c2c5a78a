import QtQuick
import QtTest
import Sarvo 4.0

// AppTextInput, AppTextEdit and TextFieldRow: placeholders, font sizes and heights per style,
// the editor's rule that keeps the cursor in view, and the row's layout and signals.
TestCase {
    id: testCase
    name: "TextInputs"
    width: 600
    height: 500
    when: windowShown
    visible: true

    function dp(value) { return value * 1.5 }
    function sp(value) { return value * 2 }
    function px(value) { return value / 2 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 1.5 }
    }

    Component {
        id: inputComponent
        AppTextInput { width: 300 }
    }

    Component {
        id: editComponent
        AppTextEdit { width: 300 }
    }

    Component {
        id: scrolledEditComponent
        Flickable {
            property alias edit: edit
            width: 300
            height: 200
            contentHeight: edit.height

            AppTextEdit {
                id: edit
                width: 300
                height: 2000
                flickable: parent.parent
                cursorInView: true
                font.pixelSize: 20
            }
        }
    }

    Component {
        id: rowComponent
        Item {
            property alias row: row
            width: 500
            height: 200
            TextFieldRow { id: row }
        }
    }

    // Stands in for an input, so that a composing input method can be played.
    Component {
        id: fakeInputComponent
        QtObject {
            property string placeholderText: "Hint"
            property int length: 0
            property bool inputMethodComposing: false
            property bool focus: false
            property int verticalAlignment: 0
            property int horizontalAlignment: Text.AlignRight
            property font font: Qt.font({ pixelSize: 13 })
        }
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
    }

    function init() {
        Theme.reset(false)
    }

    function cursorOf(input) {
        for (var i = 0; i < input.children.length; ++i) {
            var child = input.children[i]
            if (child.cursorColor !== undefined && child.input !== undefined)
                return child
        }
        return null
    }

    function test_sizes_data() {
        return [
            { tag: "input android", component: "input", platform: "android", pixel: 36,
              height: 72 },
            { tag: "input desktop", component: "input", platform: "linux", pixel: 34,
              height: 85 },
            { tag: "edit android", component: "edit", platform: "android", pixel: 36,
              height: 72 },
            { tag: "edit ios", component: "edit", platform: "ios", pixel: 34, height: 85 },
        ]
    }

    function test_sizes(data) {
        Theme.platform = data.platform
        var input = createTemporaryObject(data.component === "input" ? inputComponent
                                                                     : editComponent, testCase)
        compare(input.font.pixelSize, data.pixel)
        compare(input.height, data.height)
        compare(input.placeholderText, "")
        compare(input.placeholderColor, Theme.placeholderTextColor)
        compare(input.cursorColor, Theme.inputCursorColor)
        input.fontSize = 10
        compare(input.font.pixelSize, 20)
        // An explicit pixel size wins over fontSize; the height follows it.
        input.font.pixelSize = 30
        input.fontSize = 12
        compare(input.font.pixelSize, 30)
        compare(input.height, data.platform === "android" ? 60 : 75)
    }

    function test_placeholder_data() {
        return [ { tag: "input", component: "input" }, { tag: "edit", component: "edit" } ]
    }

    function test_placeholder(data) {
        var input = createTemporaryObject(data.component === "input" ? inputComponent
                                                                     : editComponent, testCase)
        var hint = input.placeholderTextItem
        verify(!hint.visible, "no placeholder text, nothing shown")
        input.placeholderText = "Type here"
        compare(hint.text, "Type here")
        compare(input.hintText, "Type here")
        verify(hint.visible)
        compare(hint.font.pixelSize, input.font.pixelSize)
        compare(hint.color, Theme.placeholderTextColor)
        input.hintColor = "#112233"
        compare(input.placeholderColor, Qt.color("#112233"))
        input.forceActiveFocus()
        keyClick(Qt.Key_A)
        compare(input.text, "a")
        verify(!hint.visible)
        keyClick(Qt.Key_Backspace)
        verify(hint.visible)
    }

    function test_placeholderAlignment() {
        var input = createTemporaryObject(inputComponent, testCase,
                                          { verticalAlignment: Text.AlignTop })
        compare(input.placeholderTextItem.verticalAlignment, Text.AlignVCenter)
        var edit = createTemporaryObject(editComponent, testCase,
                                         { topPadding: 7, leftPadding: 5 })
        var hint = edit.placeholderTextItem
        compare(hint.verticalAlignment, Text.AlignTop)
        compare(hint.y, 7)
        compare(hint.x, 5)
        compare(hint.height, edit.height - 7)
    }

    function test_hintHiddenWhileComposing() {
        var input = createTemporaryObject(inputComponent, testCase)
        var hint = input.placeholderTextItem
        var fake = createTemporaryObject(fakeInputComponent, testCase)
        hint.input = fake
        verify(hint.visible)
        compare(hint.verticalAlignment, Text.AlignVCenter)
        compare(hint.horizontalAlignment, Text.AlignRight)
        compare(hint.font.pixelSize, 13)
        fake.inputMethodComposing = true
        verify(hint.visible, "composing without focus")
        fake.focus = true
        verify(hint.inputIsComposing)
        verify(!hint.visible)
        fake.inputMethodComposing = false
        verify(hint.visible)
        fake.length = 1
        verify(!hint.visible)
        fake.length = 0
        fake.placeholderText = ""
        verify(!hint.visible)
    }

    function test_cursorDelegates() {
        var input = createTemporaryObject(inputComponent, testCase, { cursorColor: "#00ff00" })
        input.forceActiveFocus()
        var cursor = cursorOf(input)
        verify(cursor !== null)
        verify(cursor.visible)
        compare(cursor.color, Qt.color("#00ff00"))
        var edit = createTemporaryObject(editComponent, testCase, { cursorColor: "#0000ff" })
        edit.forceActiveFocus()
        cursor = cursorOf(edit)
        verify(cursor !== null)
        verify(cursor.visible)
        compare(cursor.color, Qt.color("#0000ff"))
    }

    function test_inputAccepted() {
        var input = createTemporaryObject(inputComponent, testCase)
        var accepted = 0
        input.accepted.connect(function () { ++accepted })
        input.forceActiveFocus()
        keyClick(Qt.Key_O)
        keyClick(Qt.Key_K)
        keyClick(Qt.Key_Enter)
        compare(accepted, 1)
        compare(input.text, "ok")
    }

    function test_ensureVisible_data() {
        // The flickable is 200 high; rectangles are cursor rectangles in content coordinates.
        return [
            { tag: "below the bottom", contentY: 0, y: 250, height: 20, top: 0, bottom: 10,
              expected: 80 },
            { tag: "touching the bottom padding", contentY: 0, y: 170, height: 20, top: 0,
              bottom: 10, expected: 0 },
            { tag: "inside", contentY: 100, y: 150, height: 20, top: 10, bottom: 10,
              expected: 100 },
            { tag: "above the top", contentY: 300, y: 100, height: 20, top: 30, bottom: 0,
              expected: 70 },
            { tag: "top padding reaches 0", contentY: 300, y: 20, height: 20, top: 30,
              bottom: 0, expected: 0 },
            { tag: "at the top padding", contentY: 100, y: 130, height: 20, top: 30, bottom: 0,
              expected: 100 },
            { tag: "within the top padding at 0", contentY: 0, y: 5, height: 20, top: 30,
              bottom: 0, expected: 0 },
        ]
    }

    function test_ensureVisible(data) {
        var scene = createTemporaryObject(scrolledEditComponent, testCase)
        var edit = scene.edit
        edit.cursorInViewTopPadding = data.top
        edit.cursorInViewBottomPadding = data.bottom
        scene.contentY = data.contentY
        edit.ensureVisible(Qt.rect(0, data.y, 2, data.height))
        compare(scene.contentY, data.expected)
    }

    function test_cursorKeptInViewWhileTyping() {
        var scene = createTemporaryObject(scrolledEditComponent, testCase)
        var edit = scene.edit
        edit.cursorInViewBottomPadding = 10
        edit.forceActiveFocus()
        for (var i = 0; i < 20; ++i)
            keyClick(Qt.Key_Return)
        var cursor = edit.cursorRectangle
        compare(scene.contentY, cursor.y + cursor.height - 200 + 10)
        verify(scene.contentY > 0)
    }

    function test_flickableResizeReappliesTheRule() {
        var scene = createTemporaryObject(scrolledEditComponent, testCase)
        var edit = scene.edit
        edit.cursorInView = false
        edit.text = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
        edit.cursorPosition = edit.length
        compare(scene.contentY, 0)
        scene.height = 100
        var cursor = edit.cursorRectangle
        compare(scene.contentY, cursor.y + cursor.height - 100)
    }

    // Logs an error at completion (not catchable here, as it is no warning) and does nothing.
    function test_cursorInViewWithoutFlickable() {
        var edit = createTemporaryObject(editComponent, testCase, { cursorInView: true })
        edit.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(edit.text, "\n")
    }

    function test_rowLayout_data() {
        return [
            { tag: "short label", label: "Id", labelWidth: 100 },
            { tag: "long label", label: "Description", labelWidth: -1 },
        ]
    }

    function test_rowLayout(data) {
        var scene = createTemporaryObject(rowComponent, testCase)
        var row = scene.row
        row.label = data.label
        compare(row.width, 500)
        compare(row.color, Theme.listItem.backgroundColor)
        var expectedLabel = data.labelWidth > 0 ? data.labelWidth : row.textItem.contentWidth
        verify(data.labelWidth < 0 ? expectedLabel > 100 : true)
        compare(row.labelWidth, expectedLabel)
        // The layout places its items at the next polish, on whole pixels.
        tryCompare(row.textItem, "width", expectedLabel)
        fuzzyCompare(row.textItem.x, 22.5, 1)
        var field = row.textFieldItem
        fuzzyCompare(field.x, 22.5 + expectedLabel + 45, 1)
        fuzzyCompare(field.x + field.width, 500 - 22.5, 1)
        compare(row.textItem.font.pixelSize, 2 * row.style.fontSizeText)
        compare(field.font.pixelSize, 2 * row.style.fontSizeText)
        compare(row.textItem.color, row.style.textColor)
        verify(row.height >= 1.5 * row.style.minimumHeight)
        verify(row.height >= field.height)
    }

    function test_rowDivider_data() {
        return [
            { tag: "indented", spacing: 20, x: 30 },
            { tag: "zero", spacing: 0, x: 0 },
            { tag: "negative", spacing: -5, x: 0 },
        ]
    }

    function test_rowDivider(data) {
        var scene = createTemporaryObject(rowComponent, testCase)
        var row = scene.row
        row.style.dividerLeftSpacing = data.spacing
        row.style.dividerHeight = 4
        row.style.dividerColor = "#abcdef"
        var divider = row.children[1]
        compare(divider.x, data.x)
        compare(divider.width, 500 - data.x)
        compare(divider.height, 2)
        compare(divider.y, row.height - 2)
        compare(divider.color, Qt.color("#abcdef"))
    }

    function test_rowAliasesAndClicks() {
        var scene = createTemporaryObject(rowComponent, testCase)
        var row = scene.row
        var clicks = 0
        row.clicked.connect(function () { ++clicks })
        row.placeHolder = "Value"
        compare(row.textFieldItem.placeholderText, "Value")
        row.textFieldItem.forceActiveFocus()
        keyClick(Qt.Key_Z)
        compare(row.value, "z")
        mouseClick(row.textFieldItem)
        compare(clicks, 0, "typing and tapping outside click mode emit nothing")
        row.clickEnabled = true
        verify(row.textFieldItem.clickEnabled)
        mouseClick(row.textFieldItem)
        compare(clicks, 1)
        row.value = "set"
        compare(row.textFieldItem.text, "set")
    }
}
