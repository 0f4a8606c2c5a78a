import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: testCase
    name: "JsonListModel"

    function rowsOf(keys, extra) {
        return keys.split("").map(function(key) {
            var row = { id: key, title: "title " + key }
            if (extra && extra[key] !== undefined)
                row.title = extra[key]
            return row
        })
    }

    function keysOf(model) {
        var keys = ""
        for (var i = 0; i < model.count; ++i)
            keys += model.get(i).id
        return keys
    }

    Component {
        id: modelComponent

        JsonListModel {
            property var events: []
            property int sourceChanges: 0

            keyField: "id"
            fields: ["id", "title"]

            onSourceChanged: sourceChanges++
            onRowsInserted: (parent, first, last) => events.push("insert " + first + " " + last)
            onRowsRemoved: (parent, first, last) => events.push("remove " + first + " " + last)
            onRowsMoved: (parent, first, last, destination, row) =>
                         events.push("move " + first + " " + last + " " + row)
            onDataChanged: (topLeft, bottomRight, roles) =>
                           events.push("change " + topLeft.row + " [" + roles.join(",") + "]")
            onModelReset: events.push("reset")

            function takeEvents() {
                var taken = events
                events = []
                return taken
            }
        }
    }

    Component {
        id: repeaterComponent

        Item {
            property alias model: jsonModel
            property alias repeater: repeater

            JsonListModel {
                id: jsonModel
                keyField: "id"
            }

            Repeater {
                id: repeater
                model: jsonModel
                delegate: Item {
                    property string key: model.id
                    property string title: model.title
                }
            }
        }
    }

    // Each step assigns new rows and names the only row notifications it may cause.
    function test_sequence_data() {
        return [
            { tag: "first array", from: "", to: "abc", events: ["insert 0 2"] },
            { tag: "append", from: "abc", to: "abcd", events: ["insert 3 3"] },
            { tag: "cut tail", from: "abcd", to: "ab", events: ["remove 2 3"] },
            { tag: "remove middle", from: "abcd", to: "acd", events: ["remove 1 1"] },
            { tag: "insert middle", from: "abcd", to: "abxcd", events: ["insert 2 2"] },
            { tag: "last to front", from: "abc", to: "cab", events: ["move 0 1 3"] },
            { tag: "run to front", from: "abc", to: "bca", events: ["move 0 0 3"] },
            { tag: "replace one", from: "abcd", to: "axcd",
              events: ["remove 1 1", "insert 1 1"] },
            { tag: "all new", from: "abc", to: "xyz", events: ["remove 0 2", "insert 0 2"] },
            { tag: "unchanged", from: "abc", to: "abc", events: [] },
            { tag: "emptied", from: "abc", to: "", events: ["remove 0 2"] },
            { tag: "field changed", from: "abc", to: "abc", changed: { b: "new" },
              events: ["change 1 [257]"] },
            { tag: "moved and changed", from: "abc", to: "cab", changed: { c: "new" },
              events: ["move 0 1 3", "change 0 [257]"] },
        ]
    }

    function test_sequence(data) {
        var model = createTemporaryObject(modelComponent, testCase)
        verify(model)
        model.source = rowsOf(data.from)
        model.takeEvents()
        var sourceChanges = model.sourceChanges

        model.source = rowsOf(data.to, data.changed)

        compare(model.takeEvents(), data.events)
        compare(model.sourceChanges, sourceChanges + 1)
        compare(keysOf(model), data.to)
        compare(model.count, data.to.length)
        for (var key in data.changed || {})
            compare(model.get(model.indexOf("id", key)).title, data.changed[key])
    }

    function test_signalSpiesSeeOnlyChangedRows() {
        var model = createTemporaryObject(modelComponent, testCase)
        model.source = rowsOf("abcdefgh")

        var inserted = createTemporaryObject(signalSpy, testCase,
                                             { target: model, signalName: "rowsInserted" })
        var removed = createTemporaryObject(signalSpy, testCase,
                                            { target: model, signalName: "rowsRemoved" })
        var moved = createTemporaryObject(signalSpy, testCase,
                                          { target: model, signalName: "rowsMoved" })
        var changed = createTemporaryObject(signalSpy, testCase,
                                            { target: model, signalName: "dataChanged" })
        var reset = createTemporaryObject(signalSpy, testCase,
                                          { target: model, signalName: "modelReset" })

        // d leaves, x arrives after b, h moves to the front, f gets a new title.
        model.source = rowsOf("habxcefg", { f: "renamed" })

        compare(reset.count, 0)
        compare(removed.count, 1)
        // Patches apply in order: h and x are in place before d goes.
        compare(removed.signalArguments[0][1], 5)
        compare(removed.signalArguments[0][2], 5)
        compare(inserted.count, 1)
        compare(inserted.signalArguments[0][1], 3)
        compare(moved.count, 1)
        compare(changed.count, 1)
        compare(changed.signalArguments[0][0].row, 6)
        compare(keysOf(model), "habxcefg")
        compare(model.get(6).title, "renamed")
    }

    function test_delegatesSurviveUpdates() {
        var holder = createTemporaryObject(repeaterComponent, testCase)
        holder.model.source = rowsOf("abc")
        compare(holder.repeater.count, 3)
        var itemB = holder.repeater.itemAt(1)
        compare(itemB.key, "b")

        holder.model.source = rowsOf("xabc", { b: "changed" })
        compare(holder.repeater.count, 4)
        verify(holder.repeater.itemAt(2) === itemB)
        compare(itemB.title, "changed")

        holder.model.source = rowsOf("bx", { b: "changed" })
        verify(holder.repeater.itemAt(0) === itemB)
        compare(holder.repeater.itemAt(1).key, "x")
    }

    function test_dayWheel() {
        var model = createTemporaryObject(modelComponent, testCase, { keyField: "modelData" })
        var days = function(last) {
            var list = []
            for (var day = 1; day <= last; ++day)
                list.push({ modelData: day })
            return list
        }
        model.source = days(31)
        model.takeEvents()
        model.source = days(30)
        compare(model.takeEvents(), ["remove 30 30"])
        model.source = days(28)
        compare(model.takeEvents(), ["remove 28 29"])
        model.source = days(31)
        compare(model.takeEvents(), ["insert 28 30"])
    }

    function test_rolesAndEdits() {
        var model = createTemporaryObject(modelComponent, testCase)
        model.source = rowsOf("ab")
        model.append({ id: "c", title: "title c" })
        model.takeEvents()
        var sourceChanges = model.sourceChanges
        model.syncModelToSource()
        compare(model.sourceChanges, sourceChanges + 1)
        compare(model.source.length, 3)
        compare(model.source[2].id, "c")
        compare(model.takeEvents(), [])

        model.set(0, { title: "edited" })
        compare(model.takeEvents(), ["change 0 [257]"])
        model.setProperty(1, "title", "other")
        compare(model.get(1).title, "other")
        model.remove(-1)
        model.set(5, { id: "q" })
        compare(model.count, 3)
        model.takeEvents()

        model.insert(0, { id: "z", title: "title z" })
        model.move(3, 0)
        compare(keysOf(model), "czab")
        model.remove(1, 2)
        compare(keysOf(model), "cb")
        compare(model.takeEvents(), ["insert 0 0", "move 0 2 4", "remove 1 2"])

        // The next array is compared with the edited rows, not with the last array: b still
        // holds the title set above.
        model.source = rowsOf("bc")
        compare(model.takeEvents(), ["move 0 0 2", "change 0 [257]"])
        model.clear()
        compare(model.count, 0)
        model.source = rowsOf("ab")
        compare(model.takeEvents(), ["remove 0 1", "insert 0 1"])
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
