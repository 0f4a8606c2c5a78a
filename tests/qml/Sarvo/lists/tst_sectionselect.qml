import QtQuick
import QtTest
import Sarvo 4.0

// The A-Z index beside a list: which letters light up, over which kinds of model, and the
// jumps that touching and sliding over the letters make.
TestCase {
    id: testCase
    name: "SectionSelect"
    when: windowShown
    visible: true
    width: 300
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    Component {
        id: setupComponent

        Item {
            property alias list: list
            property alias bar: bar
            property alias jsonModel: jsonModel

            width: 300
            height: 550

            AppListView {
                id: list

                width: 275
                desktopScrollEnabled: false
                section.property: "name"
                model: jsonModel
                delegate: Rectangle { width: 275; height: 40 }
            }

            JsonListModel { id: jsonModel; keyField: "name" }

            SectionSelect {
                id: bar
                anchors.right: parent.right
                target: list
            }
        }
    }

    Component {
        id: listModelComponent
        ListModel {}
    }

    Component {
        id: proxyComponent
        SortFilterProxyModel {}
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "selected" }
    }

    function names(list) {
        return list.map(function (name) { return { name: name } })
    }

    function createSetup(rowNames) {
        var setup = createTemporaryObject(setupComponent, testCase)
        setup.jsonModel.source = names(rowNames || [])
        setup.bar.update()
        return setup
    }

    function keys(index) {
        return Object.keys(index).sort().map(function (key) { return key + index[key] })
    }

    function test_letters_data() {
        return [
            { tag: "defaults", rows: ["Änne", "anna", "Berta"], expected: ["A0", "B2"] },
            { tag: "diacritics kept", rows: ["Änne", "anna", "Berta"], diacritics: false,
              expected: ["A1", "B2", "Ä0"] },
            { tag: "case sensitive", rows: ["anna", "Berta", "Carl"], caseSensitive: true,
              expected: ["B1", "C2", "a0"] },
            { tag: "digits and sharp s", rows: ["1st", "ßeta", "Zed"],
              expected: ["10", "SS1", "Z2"] },
            { tag: "empty fields", rows: ["", "Otto"], expected: ["O1"] },
            { tag: "empty model", rows: [], expected: [] }
        ]
    }

    function test_letters(data) {
        var setup = createTemporaryObject(setupComponent, testCase)
        if (data.diacritics === false)
            setup.bar.ignoreDiacritics = false
        if (data.caseSensitive)
            setup.bar.caseSensitive = true
        setup.jsonModel.source = names(data.rows)
        setup.bar.update()
        compare(keys(setup.bar.sectionModel), data.expected)
    }

    function cellText(bar, letter) {
        var column = bar.children[1]
        var cell = column.children[letter.charCodeAt(0) - 65]
        return cell.children[0]
    }

    function test_opacity() {
        var setup = createSetup(["Änne", "anna", "Berta"])
        compare(cellText(setup.bar, "A").opacity, 1)
        compare(cellText(setup.bar, "B").opacity, 1)
        compare(cellText(setup.bar, "C").opacity, 0.25)
        compare(cellText(setup.bar, "Z").opacity, 0.25)
        compare(cellText(setup.bar, "Q").text, "Q")
    }

    function test_modelKinds_data() {
        return [ { tag: "list model" }, { tag: "proxy" }, { tag: "proxy, custom order" },
                 { tag: "array" }, { tag: "array sections" } ]
    }

    function test_modelKinds(data) {
        var setup = createSetup([])
        var rowNames = ["Carl", "Anna", "Bob", "Alf"]
        var list = setup.list
        if (data.tag === "array") {
            list.section.property = "name"
            list.model = names(rowNames)
            setup.bar.update()
            compare(keys(setup.bar.sectionModel), ["A1", "B2", "C0"])
            return
        }
        if (data.tag === "array sections") {
            list.model = list.prepareArraySections(names(rowNames))
            setup.bar.update()
            compare(keys(setup.bar.sectionModel), ["A1", "B2", "C0"])
            return
        }
        var listModel = createTemporaryObject(listModelComponent, testCase)
        for (var i = 0; i < rowNames.length; ++i)
            listModel.append({ name: rowNames[i] })
        if (data.tag === "list model") {
            list.model = listModel
            setup.bar.update()
            compare(keys(setup.bar.sectionModel), ["A1", "B2", "C0"])
            return
        }
        var proxy = createTemporaryObject(proxyComponent, testCase, { sourceModel: listModel })
        if (data.tag === "proxy, custom order")
            proxy.customSortOrder = [3, 2, 1, 0]
        list.model = proxy
        setup.bar.update()
        if (data.tag === "proxy")
            compare(keys(setup.bar.sectionModel), ["A1", "B2", "C0"])
        else
            compare(keys(setup.bar.sectionModel), ["A0", "B1", "C3"])
    }

    function test_noTargetOrProperty() {
        var setup = createSetup(["Anna"])
        compare(keys(setup.bar.sectionModel), ["A0"])
        setup.bar.sectionProperty = ""
        setup.bar.update()
        compare(keys(setup.bar.sectionModel), [])
        setup.bar.target = null
        setup.bar.update()
        compare(keys(setup.bar.sectionModel), [])
        var spy = createTemporaryObject(spyComponent, testCase, { target: setup.bar })
        mouseClick(setup.bar, 10, 5)
        compare(spy.count, 0)
    }

    function test_autoUpdate() {
        var setup = createTemporaryObject(setupComponent, testCase)
        var listModel = createTemporaryObject(listModelComponent, testCase)
        listModel.append({ name: "Dora" })
        setup.list.model = listModel
        tryVerify(function () { return setup.bar.sectionModel.hasOwnProperty("D") })
        // Rows changing inside the same model object do not refresh the index.
        setup.jsonModel.source = names(["Emil"])
        setup.list.model = setup.jsonModel
        tryVerify(function () { return setup.bar.sectionModel.hasOwnProperty("E") })
        setup.jsonModel.source = names(["Emil", "Fritz"])
        wait(50)
        verify(!setup.bar.sectionModel.hasOwnProperty("F"))
        setup.bar.update()
        verify(setup.bar.sectionModel.hasOwnProperty("F"))

        setup.bar.autoUpdate = false
        setup.list.model = listModel
        wait(50)
        verify(!setup.bar.sectionModel.hasOwnProperty("D"))
    }

    function test_touchJumps() {
        var rowNames = []
        for (var c = 0; c < 26; c += 2) {
            for (var i = 0; i < 5; ++i)
                rowNames.push(String.fromCharCode(65 + c) + "name" + i)
        }
        var setup = createSetup(rowNames)
        var bar = setup.bar
        compare(bar.height, 550)
        var spy = createTemporaryObject(spyComponent, testCase, { target: bar })
        var cell = Math.floor(550 / 26)
        compare(cell, 21)
        // C is the second lit letter: rows 5 to 9.
        mousePress(bar, 12, cell * 2 + 5)
        compare(spy.count, 1)
        compare([spy.signalArguments[0][0], spy.signalArguments[0][1]], ["C", 5])
        compare(setup.list.indexAt(10, setup.list.contentY), 5)
        // Sliding: every move over a lit letter selects again; faint letters are skipped.
        mouseMove(bar, 12, cell * 2 + 10, -1, Qt.LeftButton)
        compare(spy.count, 2)
        mouseMove(bar, 12, cell * 3 + 5, -1, Qt.LeftButton)
        compare(spy.count, 2, "D has no rows")
        mouseMove(bar, 12, cell * 4 + 5, -1, Qt.LeftButton)
        compare(spy.count, 3)
        compare([spy.signalArguments[2][0], spy.signalArguments[2][1]], ["E", 10])
        compare(setup.list.indexAt(10, setup.list.contentY), 10)
        // Below the Z cell lies the character after Z, which selects nothing.
        mouseMove(bar, 12, 26 * cell + 2, -1, Qt.LeftButton)
        compare(spy.count, 3)
        mouseRelease(bar, 12, 26 * cell + 2)
    }

    function test_bottomMargin() {
        var setup = createSetup(["Anna", "Zed"])
        setup.bar.bottomMargin = 30
        compare(Math.floor((550 - 30) / 26), 20)
        var cellItem = setup.bar.children[1].children[25]
        compare(cellItem.height, 20)
        var area = setup.bar.children[2]
        compare(area.height, 520)
    }

    Component {
        id: plainTargetComponent
        // Any item with a model will do as a target; this one hands the rows over untouched.
        Item { property var model }
    }

    function dateRow() {
        return new Date(2024, 0, 15, 12)
    }

    // Rows as application data may hold them: the field missing, or holding something other
    // than text. Each goes under the letter of its text form; nothing stops the rebuild.
    function test_anyFieldValue_data() {
        var date = dateRow()
        return [
            { tag: "field missing", rows: [{ other: "Berta" }, { name: "Carl" }],
              expected: ["C1"] },
            { tag: "number", rows: [{ name: 42 }, { name: "Anna" }], expected: ["40", "A1"] },
            { tag: "date", rows: [{ name: date }],
              expected: [String(date).charAt(0).toUpperCase() + "0"] },
            { tag: "null", rows: [{ name: null }, { name: "Bob" }], expected: ["B1"] },
            { tag: "boolean", rows: [{ name: true }], expected: ["T0"] },
            { tag: "object", rows: [{ name: { toString: function () { return "xylo" } } }],
              expected: ["X0"] },
            { tag: "no text form", rows: [{ name: { toString: function () {
                  throw new Error("no text") } } }, { name: "Dora" }], expected: ["D1"] },
            { tag: "modelData without the field", rows: [{ modelData: {} }, { name: "Emil" }],
              expected: ["E1"] },
            { tag: "empty rows", rows: [null, undefined, { name: "Fritz" }],
              expected: ["F2"] },
            { tag: "array", rows: [{ name: ["Gustav", "Hugo"] }], expected: ["G0"] }
        ]
    }

    function test_anyFieldValue(data) {
        var setup = createSetup(["Anna"])
        var target = createTemporaryObject(plainTargetComponent, testCase,
                                           { model: data.rows })
        setup.bar.autoUpdate = false
        setup.bar.sectionProperty = "name"
        setup.bar.target = target
        setup.bar.update()
        compare(keys(setup.bar.sectionModel), data.expected)
    }

    function test_listModelRowWithoutField() {
        var setup = createSetup(["Anna"])
        setup.bar.autoUpdate = false
        wait(0)
        compare(keys(setup.bar.sectionModel), ["A0"])
        var listModel = createTemporaryObject(listModelComponent, testCase)
        listModel.append({ other: "Berta" })
        listModel.append({ name: "Carl" })
        setup.list.model = listModel
        setup.bar.update()
        compare(keys(setup.bar.sectionModel), ["C1"])
    }
}
