import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: testCase
    name: "DynamicTableModelColumn"

    readonly property var roles: ["display", "decoration", "edit", "toolTip", "statusTip",
        "whatsThis", "font", "textAlignment", "background", "foreground", "checkState",
        "accessibleText", "accessibleDescription", "sizeHint"]

    function setterName(role) {
        return "set" + role.charAt(0).toUpperCase() + role.slice(1)
    }

    function warning(text) {
        return new RegExp(": " + text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "$")
    }

    Component {
        id: columnComponent
        DynamicTableModelColumn { }
    }

    Component {
        id: modelComponent
        DynamicTableModel {
            property alias bare: bareColumn
            DynamicTableModelColumn { display: "name" }
            DynamicTableModelColumn { id: bareColumn }
            rows: [ { name: "ann" } ]
        }
    }

    // Every signal of the column, counted by name.
    function recorder(column) {
        var counts = {}
        roles.forEach(function(role) {
            [role, setterName(role)].forEach(function(property) {
                counts[property] = 0
                column[property + "Changed"].connect(function() { counts[property]++ })
            })
        })
        return counts
    }

    function changed(counts) {
        return Object.keys(counts).filter(function(key) { return counts[key] > 0 })
                .map(function(key) { return key + ":" + counts[key] })
    }

    function test_unsetRolesAreUndefined() {
        var column = createTemporaryObject(columnComponent, testCase)
        roles.forEach(function(role) {
            compare(column[role], undefined, role)
            compare(column[setterName(role)], undefined, setterName(role))
        })
    }

    function test_columnWithoutRolesGivesNoRoles() {
        var model = createTemporaryObject(modelComponent, testCase)
        compare(model.columnCount, 2)
        compare(model.data(model.index(0, 0), "display"), "ann")
        ignoreWarning(warning("data(): no role named display at column index 1. "
                              + "The available roles for that column are: QList()"))
        compare(model.data(model.index(0, 1), "display"), undefined)
        compare(model.getRoleByColumn(1), "")
    }

    function test_eachPropertySignalsAlone_data() {
        var rows = []
        roles.forEach(function(role) {
            rows.push({ tag: role, property: role, value: role + "Field" })
            rows.push({ tag: setterName(role), property: setterName(role),
                        value: function(index, value) { } })
            rows.push({ tag: role + " function", property: role,
                        value: function(index) { return index.row } })
        })
        return rows
    }

    function test_eachPropertySignalsAlone(row) {
        var column = createTemporaryObject(columnComponent, testCase)
        var counts = recorder(column)
        column[row.property] = row.value
        compare(changed(counts), [row.property + ":1"])
        compare(column[row.property], row.value)
        column[row.property] = row.value
        compare(changed(counts), [row.property + ":1"], "the same value again changes nothing")
    }

    function test_sameNameTwiceSignalsOnce() {
        var column = createTemporaryObject(columnComponent, testCase)
        var counts = recorder(column)
        column.display = "name"
        column.display = "na" + "me"
        compare(counts.displayChanged, undefined)
        compare(changed(counts), ["display:1"])
    }

    function test_wrongTypesKeepThePreviousValue_data() {
        return [
            { tag: "number as getter", property: "display", value: 42,
              message: "getter for \"display\" must be a function" },
            { tag: "object as getter", property: "toolTip", value: { a: 1 },
              message: "getter for \"toolTip\" must be a function" },
            { tag: "null as getter", property: "sizeHint", value: null,
              message: "getter for \"sizeHint\" must be a function" },
            { tag: "string as setter", property: "setDisplay", value: "name",
              message: "setter for \"display\" must be a function" },
            { tag: "number as setter", property: "setCheckState", value: 1,
              message: "setter for \"checkState\" must be a function" },
        ]
    }

    function test_wrongTypesKeepThePreviousValue(row) {
        var column = createTemporaryObject(columnComponent, testCase)
        var previous = row.property.indexOf("set") === 0 ? function(index, value) { }
                                                           : "kept"
        column[row.property] = previous
        var counts = recorder(column)
        ignoreWarning(warning(row.message))
        column[row.property] = row.value
        compare(column[row.property], previous)
        compare(changed(counts), [])
    }
}
