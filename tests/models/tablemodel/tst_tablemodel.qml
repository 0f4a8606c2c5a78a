import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: testCase
    name: "DynamicTableModel"

    function warning(text) {
        return new RegExp(": " + text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "$")
    }

    function person(name, age) {
        return { name: name, age: age, note: "" }
    }

    function namesOf(model) {
        return model.rows.map(function(row) { return row.name }).join("")
    }

    Component {
        id: peopleComponent

        DynamicTableModel {
            id: table

            property var events: []
            property var notes: ({})

            function takeEvents() {
                var taken = events
                events = []
                return taken
            }

            onRowsInserted: (parent, first, last) => events.push("insert " + first + " " + last)
            onRowsRemoved: (parent, first, last) => events.push("remove " + first + " " + last)
            onRowsMoved: (parent, first, last, destination, row) =>
                         events.push("move " + first + " " + last + " " + row)
            onDataChanged: (topLeft, bottomRight, roles) =>
                           events.push("change " + topLeft.row + "," + topLeft.column + "-"
                                       + bottomRight.row + "," + bottomRight.column
                                       + " [" + roles + "]")
            onHeaderDataChanged: (orientation, first, last) =>
                                 events.push("header " + orientation + " " + first + " " + last)
            onModelReset: events.push("reset")
            onRowsChanged: events.push("rows")
            onRowCountChanged: events.push("rowCount")
            onColumnCountChanged: events.push("columnCount")

            DynamicTableModelColumn { display: "name"; edit: "name" }
            DynamicTableModelColumn {
                display: "age"
                toolTip: function(index) { return "age of " + table.getRow(index.row).name }
                setToolTip: function(index, value) { table.notes[index.row] = value }
            }
            DynamicTableModelColumn {
                display: function(index) { return table.getRow(index.row).name.toUpperCase() }
            }

            rows: [ person("a", 1), person("b", 2), person("c", 3), person("d", 4),
                    person("e", 5) ]
        }
    }

    Component {
        id: emptyComponent

        DynamicTableModel {
            DynamicTableModelColumn { display: "name" }
        }
    }

    Component {
        id: columnlessComponent

        DynamicTableModel {
            rows: [ { name: "a" }, { name: "b" } ]
        }
    }

    Component {
        id: headerComponent

        DynamicTableModel {
            columnAsHeader: 1
            DynamicTableModelColumn { display: "name" }
            DynamicTableModelColumn { display: "key" }
            rows: [ { name: "a", key: "A-1" }, { name: "b", key: "B-2" } ]
        }
    }

    Component {
        id: badHeaderComponent

        DynamicTableModel {
            columnAsHeader: 2
            DynamicTableModelColumn { display: "name" }
            DynamicTableModelColumn { display: "key" }
            rows: [ { name: "a", key: "A-1" } ]
        }
    }

    function test_declaredColumnAsHeader() {
        var model = createTemporaryObject(headerComponent, testCase)
        compare(model.columnAsHeader, 1)
        compare(model.headerData(1, Qt.Vertical), "B-2")

        ignoreWarning(warning("Expected \"columnAsHeader\" to be in range [-1; 2], but got 2."))
        model = createTemporaryObject(badHeaderComponent, testCase)
        compare(model.columnAsHeader, -1)
        compare(model.headerData(0, Qt.Vertical), 1)
    }

    Component {
        id: viewComponent

        TableView {
            width: 400
            height: 300
            model: DynamicTableModel {
                DynamicTableModelColumn { display: "name"; toolTip: "key" }
                DynamicTableModelColumn { display: function(index) { return "#" + index.row } }
                rows: [ { name: "a", key: "A-1" }, { name: "b", key: "B-2" } ]
            }
            delegate: Text {
                required property int row
                required property int column
                required property var display
                text: display
            }
        }
    }

    function cellTexts(view) {
        var texts = []
        for (var row = 0; row < view.rows; ++row) {
            for (var column = 0; column < view.columns; ++column)
                texts.push(view.itemAtCell(Qt.point(column, row)).text)
        }
        return texts.join(" ")
    }

    function test_tableViewShowsTheRoles() {
        var view = createTemporaryObject(viewComponent, testCase)
        view.forceLayout()
        compare(view.rows, 2)
        compare(view.columns, 2)
        compare(cellTexts(view), "a #0 b #1")
        view.model.appendRow({ name: "c", key: "C-3" })
        view.model.setData(view.model.index(0, 0), "display", "z")
        view.forceLayout()
        compare(cellTexts(view), "z #0 b #1 c #2")
        view.model.moveRow(2, 0)
        view.forceLayout()
        compare(cellTexts(view), "c #0 z #1 b #2")
    }

    function createPeople() {
        var model = createTemporaryObject(peopleComponent, testCase)
        verify(model)
        model.takeEvents()
        return model
    }

    function test_declaredRowsAndColumns() {
        var model = createPeople()
        compare(model.rowCount, 5)
        compare(model.columnCount, 3)
        compare(namesOf(model), "abcde")
        compare(model.data(model.index(1, 0), "display"), "b")
        compare(model.data(model.index(1, 0), "edit"), "b")
        compare(model.data(model.index(1, 1), "display"), 2)
        compare(model.data(model.index(3, 1), "toolTip"), "age of d")
        compare(model.data(model.index(4, 2), "display"), "E")
        compare(model.data(model.index(5, 0), "display"), undefined)
        compare(model.data(model.index(0, 3), "display"), undefined)
        compare(model.data(model.index(0, 0), "noSuchRole"), undefined)
    }

    function test_refusedCallsChangeNothing_data() {
        return [
            { tag: "append number", call: m => m.appendRow(42),
              message: "appendRow(): expected \"row\" argument to be a QJSValue, but got int "
                       + "instead:\nQVariant(int, 42)" },
            { tag: "append text", call: m => m.appendRow("x"),
              message: "appendRow(): expected \"row\" argument to be a QJSValue, but got QString "
                       + "instead:\nQVariant(QString, \"x\")" },
            { tag: "append array", call: m => m.appendRow(["f", 6, ""]),
              message: "appendRow(): row manipulation functions do not support complex rows "
                       + "(row index: -1)" },
            { tag: "append too few properties", call: m => m.appendRow({ name: "f", age: 6 }),
              message: "appendRow(): expected 3 columns, but only got 2" },
            { tag: "append missing property",
              call: m => m.appendRow({ name: "f", note: "", other: 1 }),
              message: "appendRow(): expected a property named \"age\" in row at index -1, but "
                       + "couldn't find one" },
            { tag: "append inconvertible type", call: m => m.appendRow(person("f", [6])),
              message: "appendRow(): expected the property named \"age\" to be of type \"int\", "
                       + "but got \"QVariantList\" instead" },
            { tag: "append failing conversion", call: m => m.appendRow(person("f", "six")),
              message: "appendRow(): failed converting value QVariant(QString, \"six\") set at "
                       + "column 1 with role \"display\" to \"int\"" },
            { tag: "insert negative", call: m => m.insertRow(-1, person("f", 6)),
              message: "insertRow(): \"rowIndex\" cannot be negative" },
            { tag: "insert past end", call: m => m.insertRow(6, person("f", 6)),
              message: "insertRow(): \"rowIndex\" 6 is greater than rowCount() of 5" },
            { tag: "set negative", call: m => m.setRow(-2, person("f", 6)),
              message: "setRow(): \"rowIndex\" cannot be negative" },
            { tag: "set past end", call: m => m.setRow(9, person("f", 6)),
              message: "setRow(): \"rowIndex\" 9 is greater than rowCount() of 5" },
            { tag: "set missing property", call: m => m.setRow(0, { name: "f", a: 1, b: 2 }),
              message: "setRow(): expected a property named \"age\" in row at index 0, but "
                       + "couldn't find one" },
            { tag: "get negative", call: m => compare(m.getRow(-1), undefined),
              message: "getRow(): \"rowIndex\" cannot be negative" },
            { tag: "get past end", call: m => compare(m.getRow(5), undefined),
              message: "getRow(): \"rowIndex\" 5 is greater than or equal to rowCount() of 5" },
            { tag: "remove negative", call: m => m.removeRow(-1),
              message: "removeRow(): \"rowIndex\" cannot be negative" },
            { tag: "remove past end", call: m => m.removeRow(5),
              message: "removeRow(): \"rowIndex\" 5 is greater than or equal to rowCount() of 5" },
            { tag: "remove no rows", call: m => m.removeRow(0, 0),
              message: "removeRow(): \"rows\" is less than or equal to zero" },
            { tag: "remove beyond tail", call: m => m.removeRow(3, 3),
              message: "removeRow(): \"rows\" 3 exceeds available rowCount() of 5 when removing "
                       + "from \"rowIndex\" 3" },
            { tag: "move onto itself", call: m => m.moveRow(2, 2),
              message: "moveRow(): \"fromRowIndex\" cannot be equal to \"toRowIndex\"" },
            { tag: "move no rows", call: m => m.moveRow(0, 1, 0),
              message: "moveRow(): \"rows\" is less than or equal to 0" },
            { tag: "move from negative", call: m => m.moveRow(-1, 2),
              message: "moveRow(): \"fromRowIndex\" cannot be negative" },
            { tag: "move to past end", call: m => m.moveRow(0, 5),
              message: "moveRow(): \"toRowIndex\" 5 is greater than or equal to rowCount() of 5" },
            { tag: "move block past end", call: m => m.moveRow(3, 0, 3),
              message: "moveRow(): \"fromRowIndex\" (3) + \"rows\" (3) = 6, which is greater than "
                       + "rowCount() of 5" },
            { tag: "move block to past end", call: m => m.moveRow(0, 3, 3),
              message: "moveRow(): \"toRowIndex\" (3) + \"rows\" (3) = 6, which is greater than "
                       + "rowCount() of 5" },
            { tag: "rows as number", call: m => m.rows = 5,
              message: "setRows(): \"rows\" must be an array; actual type is int" },
            { tag: "rows as object", call: m => m.rows = { a: person("f", 6) },
              message: "setRows(): \"rows\" must be an array; actual type is QJSValue" },
            { tag: "rows with a short row", call: m => m.rows = [person("f", 6), { name: "g" }],
              message: "setRows(): expected 3 columns, but only got 1" },
            { tag: "rows with a complex row", call: m => m.rows = [person("f", 6), [1, 2, 3]],
              message: "setRows(): row manipulation functions do not support complex rows "
                       + "(row index: 1)" },
            { tag: "data of a role the column lacks",
              call: m => compare(m.data(m.index(0, 0), "toolTip"), undefined),
              message: "data(): no role named toolTip at column index 0. The available roles "
                       + "for that column are: QList(\"display\", \"edit\")" },
            { tag: "setData of a role the column lacks",
              call: m => compare(m.setData(m.index(0, 2), "edit", "x"), false),
              message: "setData(): no role named \"edit\" at column index 2. The available roles "
                       + "for that column are: QList(\"display\")" },
            { tag: "setData inconvertible",
              call: m => compare(m.setData(m.index(0, 1), "display", [1]), false),
              message: "setData(): the value QVariant(QJSValue, ) set at row 0 column 1 with role "
                       + "\"display\" cannot be converted to \"int\"" },
            { tag: "setData failing conversion",
              call: m => compare(m.setData(m.index(0, 1), "display", "abc"), false),
              message: "setData(): failed converting value QVariant(QString, \"abc\") set at row 0 "
                       + "column 1 with role \"display\" to \"int\"" },
            { tag: "header column past the columns", call: m => m.columnAsHeader = 3,
              message: "Expected \"columnAsHeader\" to be in range [-1; 3], but got 3." },
            { tag: "header column below -1", call: m => m.columnAsHeader = -2,
              message: "Expected \"columnAsHeader\" to be in range [-1; 3], but got -2." },
        ]
    }

    function test_refusedCallsChangeNothing(row) {
        var model = createPeople()
        var before = JSON.stringify(model.rows)
        ignoreWarning(warning(row.message))
        row.call(model)
        compare(JSON.stringify(model.rows), before)
        compare(model.rowCount, 5)
        compare(model.columnAsHeader, -1)
        compare(model.takeEvents(), [])
    }

    function test_outOfRangeSetDataIsFalse() {
        var model = createPeople()
        compare(model.setData(model.index(5, 0), "display", "x"), false)
        compare(model.setData(model.index(0, 0), "noSuchRole", "x"), false)
        compare(model.takeEvents(), [])
    }

    function test_insertAndSetAtTheEndAppend() {
        var model = createPeople()
        model.insertRow(5, person("f", 6))
        compare(model.takeEvents(), ["insert 5 5", "rowCount"])
        model.setRow(6, person("g", 7))
        compare(model.takeEvents(), ["insert 6 6", "rowCount"])
        model.insertRow(0, person("z", 0))
        compare(namesOf(model), "zabcdefg")
        model.appendRow(person("h", 8.0))
        compare(model.rowCount, 9)
    }

    function test_setRowReplacesWholeRow() {
        var model = createPeople()
        var replacement = { name: "x", age: 9, note: "new", extra: true }
        model.setRow(2, replacement)
        compare(model.takeEvents(), ["change 2,0-2,2 []"])
        compare(model.getRow(2), replacement)
        compare(model.data(model.index(2, 2), "display"), "X")
    }

    function test_moveRow_data() {
        return [
            { tag: "forward block", from: 0, to: 2, rows: 2, names: "cdabe", event: "move 0 1 4" },
            { tag: "back one", from: 3, to: 1, rows: 1, names: "adbce", event: "move 3 3 1" },
            { tag: "last to first", from: 4, to: 0, rows: 1, names: "eabcd", event: "move 4 4 0" },
            { tag: "overlapping forward", from: 0, to: 1, rows: 3, names: "dabce",
              event: "move 0 2 4" },
            { tag: "overlapping back", from: 2, to: 1, rows: 3, names: "acdeb",
              event: "move 2 4 1" },
        ]
    }

    function test_moveRow(row) {
        var model = createPeople()
        model.moveRow(row.from, row.to, row.rows)
        compare(namesOf(model), row.names)
        compare(model.takeEvents(), [row.event])
        compare(model.data(model.index(row.to, 0), "display"), row.names.charAt(row.to))
    }

    function test_removeRow() {
        var model = createPeople()
        model.removeRow(3, 2)
        compare(model.takeEvents(), ["remove 3 4", "rowCount"])
        model.removeRow(0)
        compare(model.takeEvents(), ["remove 0 0", "rowCount"])
        compare(namesOf(model), "bc")
    }

    function test_clearKeepsTheShapeOfTheFirstRow() {
        var model = createPeople()
        model.clear()
        compare(model.takeEvents(), ["reset", "rows", "rowCount"])
        compare(model.rowCount, 0)
        ignoreWarning(warning("appendRow(): expected a property named \"age\" in row at index -1, "
                              + "but couldn't find one"))
        model.appendRow({ name: "f", note: "", other: 1 })
        compare(model.rowCount, 0)
        model.appendRow(person("f", 6))
        compare(model.takeEvents(), ["insert 0 0", "rowCount"])
        model.rows = [person("g", 7), person("h", 8)]
        compare(model.takeEvents(), ["reset", "rows", "rowCount"])
        model.rows = [person("g", 7), person("h", 8)]
        compare(model.takeEvents(), [], "equal rows change nothing")
    }

    function test_columnsByRole() {
        var model = createPeople()
        compare(model.getColumnByRole("name"), 0)
        compare(model.getColumnByRole("age"), 1)
        compare(model.getColumnByRole("note"), -257)
        compare(model.getColumnByRole(""), 2)
        compare(model.getRoleByColumn(0), "name")
        compare(model.getRoleByColumn(2), "")
        compare(model.getRoleByColumn(3), "")
        compare(model.getRoleByColumn(-1), "")
    }

    function test_setDataOnPropertyRoles() {
        var model = createPeople()
        compare(model.setData(model.index(1, 1), "display", "7"), true)
        compare(model.getRow(1).age, "7", "stored as passed")
        compare(model.takeEvents(), ["change 1,1-1,1 [0]", "change 1,0-1,2 [0]"])
        compare(model.setData(model.index(1, 0), "edit", "bee"), true)
        compare(model.data(model.index(1, 0), "display"), "bee")
        compare(model.takeEvents(), ["change 1,0-1,0 [2]", "change 1,0-1,2 [2]"])
    }

    function test_setDataOnFunctionRoles() {
        var model = createPeople()
        compare(model.setData(model.index(3, 1), "toolTip", "hello"), true)
        compare(model.notes[3], "hello")
        compare(model.takeEvents(), ["change 3,1-3,1 [3]", "change 3,0-3,2 [3]"])
        // Without a setter the write goes nowhere but is still announced.
        compare(model.setData(model.index(3, 2), "display", "D!"), true)
        compare(model.data(model.index(3, 2), "display"), "D")
        compare(model.takeEvents(), ["change 3,2-3,2 [0]", "change 3,0-3,2 [0]"])
    }

    function test_columnAsHeader() {
        var model = createPeople()
        compare(model.headerData(1, Qt.Vertical), 2, "default header: the section number")
        model.columnAsHeader = 0
        compare(model.headerData(1, Qt.Vertical), "b")
        compare(model.headerData(1, Qt.Vertical, 3), "b")
        compare(model.headerData(7, Qt.Vertical), undefined)
        model.setData(model.index(1, 0), "display", "bee")
        compare(model.takeEvents(),
                ["change 1,0-1,0 [0]", "change 1,0-1,2 [0]", "header " + Qt.Vertical + " 1 1"])
        compare(model.headerData(1, Qt.Vertical), "bee")
        model.columnAsHeader = 2
        compare(model.headerData(4, Qt.Vertical), "E")
        model.clearColumns()
        compare(model.headerData(4, Qt.Vertical), undefined)
    }

    function test_clearAndUpdateColumns() {
        var model = createPeople()
        model.clearColumns()
        compare(model.takeEvents(), ["reset", "columnCount", "rows"])
        compare(model.columnCount, 0)
        compare(model.rowCount, 5)
        compare(model.data(model.index(0, 0), "display"), undefined)
        model.updateColumns()
        compare(model.takeEvents(), ["reset", "columnCount", "rows"])
        compare(model.columnCount, 3)
        compare(model.data(model.index(0, 2), "display"), "A")
        compare(model.data(model.index(2, 1), "toolTip"), "age of c")
    }

    function test_modelWithoutColumnsPublishesNothing() {
        var model = createTemporaryObject(columnlessComponent, testCase)
        compare(model.rowCount, 0)
        compare(model.columnCount, 0)
        compare(model.rows.length, 2)
        compare(model.rows[1].name, "b")
        compare(model.index(0, 0).valid, false)
    }

    function test_rowsLaterAndFirstRowShape() {
        var model = createTemporaryObject(emptyComponent, testCase)
        compare(model.columnCount, 1)
        compare(model.rowCount, 0)
        ignoreWarning(warning("insertRow(): \"rowIndex\" cannot be negative"))
        model.insertRow(-1, { name: "a" })
        model.rows = [{ name: "a", more: 1 }]
        compare(model.data(model.index(0, 0), "display"), "a")
        compare(model.rowCount, 1)
    }

    function test_firstRowNotAnObject() {
        var model = createTemporaryObject(emptyComponent, testCase)
        ignoreWarning(new RegExp(": expected row for role \"display\" of TableModelColumn at "
                                 + "index 0 to be a simple object, but it's QVariantList instead: "
                                 + "QVariant\\(QVariantList, "))
        model.appendRow(["a", "b"])
        compare(model.rowCount, 1)
        compare(model.data(model.index(0, 0), "display"), undefined)
        // The array row becomes no shape to check against.
        model.appendRow({ name: "b" })
        compare(model.rowCount, 2)
    }
}
