import QtQuick
import QtTest
import Sarvo 4.0

// AppTextField and its cursor: the defaults per style, the five input modes, the clear and
// password buttons, validators fed by typed keys, the Android underline, click mode, clearing
// on focus and the blinking of the cursor.
TestCase {
    id: testCase
    name: "AppTextField"
    width: 600
    height: 400
    when: windowShown
    visible: true

    property real dpScale: 1
    function dp(value) { return value * 1.5 * dpScale }
    function sp(value) { return value * 2 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 1.5 }
    }

    Component {
        id: fieldComponent
        AppTextField {
            x: 20
            y: 20
            width: 400
        }
    }

    SignalSpy { id: clickedSpy; signalName: "clicked" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        dpScale = 1
        clickedSpy.clear()
    }

    function create(properties) {
        var field = createTemporaryObject(fieldComponent, testCase, properties || {})
        clickedSpy.target = field
        return field
    }

    function findChild(item, predicate) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (predicate(child))
                return child
            var found = findChild(child, predicate)
            if (found)
                return found
        }
        return null
    }

    function cursorOf(field) {
        return findChild(field, function (c) {
            return c.cursorColor !== undefined && c.input !== undefined
        })
    }

    function underlineOf(field) {
        return field.background.children[0]
    }

    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function focusField(field) {
        field.forceActiveFocus()
        verify(field.activeFocus)
    }

    function test_defaults_data() {
        return [
            { tag: "android", platform: "android", pixelSize: 36, height: 72,
              left: 4, background: "transparent" },
            { tag: "ios", platform: "ios", pixelSize: 28, height: 70, left: 4,
              background: "backgroundColor" },
            { tag: "desktop", platform: "linux", pixelSize: 28, height: 70, left: 15,
              background: "secondaryBackgroundColor" },
        ]
    }

    function test_defaults(data) {
        Theme.platform = data.platform
        var field = create()
        compare(field.font.pixelSize, data.pixelSize)
        compare(field.implicitHeight, data.height)
        compare(field.height, data.height)
        compare(field.font.family, Theme.normalFont.name)
        verify(!field.font.bold)
        compare(field.leftPadding, data.left)
        compare(field.rightPadding, data.left)
        compare(field.topPadding, 4)
        compare(field.bottomPadding, 4)
        compare(field.textColor, Theme.colors.textColor)
        compare(field.color, Theme.colors.textColor)
        compare(field.selectionColor, Theme.inputSelectionColor)
        verify(field.selectByMouse)
        compare(field.verticalAlignment, TextInput.AlignVCenter)
        compare(field.placeholderTextColor, Theme.placeholderTextColor)
        compare(field.cursorColor, Theme.inputCursorColor)
        compare(field.borderColor, Theme.dividerColor)
        compare(field.borderWidth, 0)
        compare(field.radius, 0)
        if (data.background === "transparent")
            compare(field.backgroundColor, Qt.color("transparent"))
        else
            compare(field.backgroundColor, Theme[data.background])
        compare(field.background.color, field.backgroundColor)
    }

    function test_inputModes_data() {
        return [
            { tag: "default", mode: 0, placeholder: "", validator: "", password: false,
              clear: false, eye: false },
            { tag: "username", mode: 1, placeholder: "Username", validator: "", password: false,
              clear: true, eye: false },
            { tag: "email", mode: 2, placeholder: "Email", validator: "emailValidator",
              password: false, clear: true, eye: false },
            { tag: "url", mode: 3, placeholder: "Url", validator: "urlValidator",
              password: false, clear: true, eye: false },
            { tag: "password", mode: 4, placeholder: "Password", validator: "", password: true,
              clear: false, eye: true },
        ]
    }

    function test_inputModes(data) {
        var field = create({ inputMode: data.mode })
        compare(field.placeholderText, data.placeholder)
        if (data.validator)
            compare(field.validator, field[data.validator])
        else
            compare(field.validator, null)
        compare(field.echoMode, data.password ? TextInput.Password : TextInput.Normal)
        compare(field.showClearButton, data.clear)
        compare(field.showPasswordVisibleButton, data.eye)
        compare(field.passwordVisibleButton.visible, data.eye)
        focusField(field)
        typeText("ab")
        compare(field.clearButton.visible, data.clear)
        // The placeholder and the buttons follow a change of mode at run time.
        field.inputMode = field.inputModeDefault
        compare(field.placeholderText, "")
        verify(!field.clearButton.visible)
        verify(!field.passwordVisibleButton.visible)
    }

    function test_passwordEyeButton() {
        var field = create({ inputMode: 4, text: "secret" })
        var eye = field.passwordVisibleButton
        verify(eye.visible)
        compare(eye.iconType, IconType.eye)
        compare(eye.color, Theme.tintColor)
        compare(field.displayText.indexOf("secret"), -1)
        mousePress(eye)
        verify(field.passwordVisible)
        compare(field.echoMode, TextInput.Normal)
        compare(field.displayText, "secret")
        compare(eye.iconType, IconType.eyeslash)
        mouseRelease(eye)
        mouseClick(eye)
        verify(!field.passwordVisible)
        compare(field.echoMode, TextInput.Password)
        compare(eye.iconType, IconType.eye)
    }

    function test_passwordSettingsOutsidePasswordMode() {
        var field = create({ inputMode: 1, passwordVisible: true,
                             showPasswordVisibleButton: true })
        compare(field.echoMode, TextInput.Normal)
        verify(!field.passwordVisibleButton.visible)
        field.inputMode = 0
        verify(!field.passwordVisibleButton.visible)
    }

    function test_clearButton_data() {
        return [
            { tag: "android", platform: "android", glyph: "clear", font: "androidIconFont" },
            { tag: "ios", platform: "ios", glyph: IconType.timescircle, font: "iconFont" },
            { tag: "desktop", platform: "linux", glyph: IconType.times, font: "iconFont" },
        ]
    }

    function test_clearButton(data) {
        Theme.platform = data.platform
        var field = create({ inputMode: 1, text: "someone" })
        var clear = field.clearButton
        compare(clear.iconType, data.glyph)
        compare(clear.iconTextItem.font.family, Theme[data.font].name)
        compare(clear.color, field.placeholderColor)
        verify(!clear.visible, "hidden without focus")
        var base = field.rightPadding
        focusField(field)
        verify(clear.visible)
        compare(clear.visibleWidth, clear.width - 22.5)
        compare(field.rightPadding, base + clear.width - 22.5)
        // Its right edge lies dp(5) beyond the field's.
        compare(clear.x + clear.width, field.width + 7.5)
        mousePress(clear)
        compare(field.text, "")
        verify(!clear.visible)
        compare(field.rightPadding, base)
        mouseRelease(clear)
        verify(field.activeFocus)
    }

    function test_clearButtonFollowsTyping() {
        var field = create({ inputMode: 2 })
        focusField(field)
        verify(!field.clearButton.visible)
        keyClick(Qt.Key_A)
        verify(field.clearButton.visible)
        keyClick(Qt.Key_Backspace)
        verify(!field.clearButton.visible)
    }

    function test_bothButtonsShareOneSpot() {
        var field = create({ inputMode: 4, showClearButton: true, text: "pw" })
        focusField(field)
        var clear = field.clearButton
        var eye = field.passwordVisibleButton
        verify(clear.visible)
        verify(eye.visible)
        compare(clear.x, eye.x)
        compare(clear.y, eye.y)
        var base = Theme.isDesktop ? 15 : 4
        compare(field.rightPadding, base + clear.width - 22.5 + eye.width - 22.5)
        // The eye lies on top: a press there toggles the visibility and keeps the text.
        mouseClick(eye)
        verify(field.passwordVisible)
        compare(field.text, "pw")
    }

    function test_userPlaceholderStays() {
        var field = create({ placeholderText: "Mine", inputMode: 2 })
        compare(field.placeholderText, "Mine")
        field.inputMode = 4
        compare(field.placeholderText, "Mine")
    }

    function test_emailValidation_data() {
        return [
            { tag: "word only", keys: "abc", text: "abc", acceptable: false },
            { tag: "at and word", keys: "abc@host", text: "abc@host", acceptable: false },
            { tag: "full address", keys: "abc@host.de", text: "abc@host.de", acceptable: true },
            { tag: "dotted name", keys: "a.b+c@x-y.example.org", text: "a.b+c@x-y.example.org",
              acceptable: true },
            { tag: "space refused", keys: "ab c@d.e", text: "abc@d.e", acceptable: true },
            { tag: "second at refused", keys: "a@b@c.d", text: "a@bc.d", acceptable: true },
        ]
    }

    function test_emailValidation(data) {
        var field = create({ inputMode: 2 })
        focusField(field)
        typeText(data.keys)
        compare(field.text, data.text)
        compare(field.acceptableInput, data.acceptable)
    }

    function test_urlValidation_data() {
        return [
            { tag: "no dot", keys: "example", text: "example", acceptable: false },
            { tag: "dot and letters", keys: "example.com", text: "example.com",
              acceptable: true },
            { tag: "path and query", keys: "jira.example.com/browse?x=1",
              text: "jira.example.com/browse?x=1", acceptable: true },
            { tag: "seven letters", keys: "a.abcdefg", text: "a.abcdefg", acceptable: false },
            { tag: "space refused", keys: "a b.de", text: "ab.de", acceptable: true },
            { tag: "scheme keeps its slashes", keys: "https://jira.example.com",
              text: "https://jira.example.com", acceptable: true },
            { tag: "scheme only", keys: "https://", text: "https://", acceptable: false },
            { tag: "scheme, host, port and path", keys: "http://jira.example.com:8443/jira",
              text: "http://jira.example.com:8443/jira", acceptable: true },
            { tag: "host and port", keys: "jira.example.com:8443",
              text: "jira.example.com:8443", acceptable: true },
            { tag: "localhost and port", keys: "localhost:8080", text: "localhost:8080",
              acceptable: true },
            { tag: "localhost with scheme", keys: "http://localhost:8080/",
              text: "http://localhost:8080/", acceptable: true },
            { tag: "address and port", keys: "127.0.0.1:2990", text: "127.0.0.1:2990",
              acceptable: true },
            { tag: "other word with port", keys: "intranet:8080", text: "intranet:8080",
              acceptable: false },
        ]
    }

    function test_urlValidation(data) {
        var field = create({ inputMode: 3 })
        focusField(field)
        typeText(data.keys)
        compare(field.text, data.text)
        compare(field.acceptableInput, data.acceptable)
    }

    function test_underline_data() {
        return [
            { tag: "android plain", platform: "android", shown: true },
            { tag: "android with border", platform: "android", border: 1, shown: false },
            { tag: "android with background", platform: "android",
              background: Qt.rgba(1, 1, 1, 0.01), shown: false },
            { tag: "ios", platform: "ios", background: "transparent", shown: false },
            { tag: "desktop", platform: "linux", background: "transparent", shown: false },
        ]
    }

    function test_underline(data) {
        Theme.platform = data.platform
        var properties = {}
        if (data.border !== undefined)
            properties.borderWidth = data.border
        if (data.background !== undefined)
            properties.backgroundColor = data.background
        var field = create(properties)
        var underline = underlineOf(field)
        compare(underline.visible, data.shown)
        if (!data.shown)
            return
        compare(underline.height, 1.5)
        compare(underline.color, field.placeholderColor)
        compare(underline.width, field.background.width)
        focusField(field)
        compare(underline.height, 3)
        compare(underline.color, field.cursorColor)
    }

    function test_underlineAtLeastOnePixel() {
        Theme.platform = "android"
        var field = create()
        testCase.dpScale = 0.3
        compare(underlineOf(field).height, 1)
        focusField(field)
        compare(underlineOf(field).height, 1)
    }

    function test_clickMode() {
        var field = create({ clickEnabled: true, inputMode: 1, text: "fixed" })
        verify(field.readOnly)
        mouseClick(field)
        compare(clickedSpy.count, 1)
        verify(!field.activeFocus, "a tap does not focus the field")
        field.forceActiveFocus()
        keyClick(Qt.Key_X)
        compare(field.text, "fixed")
        // The click area lies above the buttons too.
        verify(field.clearButton.visible)
        mouseClick(field.clearButton)
        compare(field.text, "fixed")
        compare(clickedSpy.count, 2)
        field.clickEnabled = false
        mouseClick(field, 10, field.height / 2)
        compare(clickedSpy.count, 2)
        verify(field.activeFocus)
    }

    function test_clearsOnBeginEditing() {
        var field = create({ clearsOnBeginEditing: true, text: "old" })
        focusField(field)
        compare(field.text, "")
        typeText("new")
        field.focus = false
        compare(field.text, "new", "losing focus keeps the text")
        focusField(field)
        compare(field.text, "")
    }

    function test_keysAndSignals() {
        var field = create()
        var accepted = 0
        field.accepted.connect(function () { ++accepted })
        focusField(field)
        typeText("hi")
        keyClick(Qt.Key_Return)
        compare(accepted, 1)
        compare(field.text, "hi")
    }

    function test_cursorVisibility() {
        var field = create({ text: "hello" })
        // The text input creates its cursor when it first shows one.
        focusField(field)
        var cursor = cursorOf(field)
        verify(cursor !== null)
        verify(cursor.visible)
        field.focus = false
        verify(!cursor.visible)
        focusField(field)
        verify(cursor.visible)
        compare(cursor.width, 1.5)
        compare(cursor.height, field.cursorRectangle.height)
        compare(cursor.color, Theme.inputCursorColor)
        verify(!cursor.antialiasing)
        field.selectAll()
        verify(!cursor.visible)
        field.deselect()
        verify(cursor.visible)
        field.cursorColor = "#ff0000"
        compare(cursor.color, Qt.color("#ff0000"))
        Theme.platform = "ios"
        compare(cursor.width, 3)
    }

    function test_cursorBlinks() {
        var field = create({ text: "hello" })
        focusField(field)
        var cursor = cursorOf(field)
        compare(cursor.state, "on")
        tryCompare(cursor, "state", "off")
        tryCompare(cursor, "opacity", 0)
        tryCompare(cursor, "state", "on")
        // Shows again at once.
        compare(cursor.opacity, 1)
        tryCompare(cursor, "state", "off")
        // A move of the cursor makes it solid again.
        keyClick(Qt.Key_Left)
        compare(cursor.state, "on")
        compare(cursor.opacity, 1)
    }
}
