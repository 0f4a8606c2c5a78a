import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: root
    name: "SortFilterProxyModel"

    property string search: ""

    function column(model, role) {
        var values = []
        for (var i = 0; i < model.count; ++i)
            values.push(model.get(i, role))
        return values
    }

    ListModel {
        id: tasks
        ListElement { title: "write"; hours: 3; done: false }
        ListElement { title: "read"; hours: 1; done: true }
        ListElement { title: "review"; hours: 2; done: false }
        ListElement { title: "rest"; hours: 8; done: true }
    }

    ListModel { id: growing }

    SortFilterProxyModel {
        id: delayedModel
        sourceModel: tasks
        delayed: true
        filters: [
            RegExpFilter { id: first; roleName: "title"; pattern: root.search },
            ValueFilter { id: second; roleName: "done" },
            RangeFilter { id: third; roleName: "hours" }
        ]
        sorters: RoleSorter { id: delayedSorter; roleName: "hours" }
    }

    SortFilterProxyModel {
        id: directModel
        sourceModel: tasks
        filters: [
            RegExpFilter { id: directFirst; roleName: "title" },
            ValueFilter { id: directSecond; roleName: "done" },
            RangeFilter { id: directThird; roleName: "hours" }
        ]
    }

    SortFilterProxyModel {
        id: mappedModel
        sourceModel: tasks
        filters: ValueFilter { roleName: "done"; value: false }
        sorters: RoleSorter { roleName: "hours" }
        proxyRoles: ExpressionRole { name: "minutes"; expression: model.hours * 60 }
    }

    SortFilterProxyModel {
        id: lateRolesModel
        sourceModel: growing
        sortRoleName: "rank"
        filterRoleName: "kind"
        filterValue: "keep"
    }

    SignalSpy { id: filterSpy; target: delayedModel; signalName: "filterFinished" }
    SignalSpy { id: sortSpy; target: delayedModel; signalName: "sortFinished" }
    SignalSpy { id: directFilterSpy; target: directModel; signalName: "filterFinished" }
    SignalSpy { id: countSpy; target: mappedModel; signalName: "countChanged" }
    property var changedRoles: []
    Connections {
        target: mappedModel
        function onDataChanged(topLeft, bottomRight, roles) {
            root.changedRoles.push(Array.prototype.slice.call(roles))
        }
    }

    function test_delayedPassesCoalesce() {
        wait(0)
        filterSpy.clear()
        sortSpy.clear()
        first.pattern = "r"
        second.value = false
        third.maximumValue = 2
        // Nothing happens before the event loop turns.
        compare(filterSpy.count, 0)
        compare(delayedModel.count, 4)
        tryCompare(filterSpy, "count", 1)
        wait(0)
        compare(filterSpy.count, 1)
        compare(column(delayedModel, "title"), ["review"])

        delayedSorter.ascendingOrder = false
        delayedSorter.priority = 2
        compare(sortSpy.count, 0)
        tryCompare(sortSpy, "count", 1)
        wait(0)
        compare(sortSpy.count, 1)
        first.pattern = ""
        second.value = undefined
        third.maximumValue = undefined
        tryCompare(delayedModel, "count", 4)
        compare(column(delayedModel, "hours"), [8, 3, 2, 1])
    }

    function test_directPassesDoNotCoalesce() {
        directFilterSpy.clear()
        directFirst.pattern = "r"
        directSecond.value = false
        directThird.maximumValue = 2
        compare(directFilterSpy.count, 3)
        compare(column(directModel, "title"), ["review"])
        directFirst.pattern = ""
        directSecond.value = undefined
        directThird.maximumValue = undefined
    }

    function test_delayedFilterFollowsBoundSearchText() {
        root.search = "^re"
        tryCompare(delayedModel, "count", 3)
        root.search = ""
        tryCompare(delayedModel, "count", 4)
    }

    function test_getAndMapping() {
        compare(column(mappedModel, "title"), ["review", "write"])
        var row = mappedModel.get(0)
        compare(row.title, "review")
        compare(row.minutes, 120)
        compare(mappedModel.mapToSource(0), 2)
        compare(mappedModel.mapToSource(1), 0)
        compare(mappedModel.mapToSource(-1), -1)
        compare(mappedModel.mapToSource(mappedModel.count), -1)
        compare(mappedModel.mapFromSource(0), 1)
        compare(mappedModel.mapFromSource(1), -1)
        compare(mappedModel.mapFromSource(99), -1)
        compare(mappedModel.get(0, "noSuchRole"), undefined)
        compare(mappedModel.get(5).title, undefined)
        compare(mappedModel.columnCount(), 1)
    }

    function test_sourceChangesFlowThrough() {
        countSpy.clear()
        tasks.append({ title: "plan", hours: 0.5, done: false })
        compare(countSpy.count, 1)
        compare(column(mappedModel, "title"), ["plan", "review", "write"])
        root.changedRoles = []
        tasks.setProperty(4, "hours", 9)
        compare(column(mappedModel, "title"), ["review", "write", "plan"])
        // The source role, then every proxy role of the changed row.
        compare(root.changedRoles, [[mappedModel.roleForName("hours")],
                                    [mappedModel.roleForName("minutes")]])
        compare(mappedModel.get(2, "minutes"), 540)
        tasks.remove(4)
        compare(mappedModel.count, 2)
    }

    function test_rolesLearnedFromFirstRows() {
        compare(lateRolesModel.roleForName("rank"), -1)
        growing.append({ kind: "keep", rank: 3 })
        growing.append({ kind: "drop", rank: 1 })
        growing.append({ kind: "keep", rank: 2 })
        verify(lateRolesModel.roleForName("rank") >= 0)
        compare(column(lateRolesModel, "rank"), [2, 3])
    }

    SortFilterProxyModel { id: scriptModel; sourceModel: tasks }

    function test_scriptCreatedObjectsMayBeDestroyed() {
        var filter = Qt.createQmlObject(
                    "import Sarvo 4.0\nValueFilter { roleName: 'done'; value: true }", root)
        var sorter = Qt.createQmlObject(
                    "import Sarvo 4.0\nRoleSorter { roleName: 'hours' }", root)
        var role = Qt.createQmlObject(
                    "import Sarvo 4.0\nJoinRole { name: 'joined'; roleNames: ['title'] }", root)
        scriptModel.filters.push(filter)
        scriptModel.sorters.push(sorter)
        scriptModel.proxyRoles.push(role)
        compare(column(scriptModel, "title"), ["read", "rest"])
        compare(scriptModel.get(0, "joined"), "read")

        filter.destroy()
        sorter.destroy()
        role.destroy()
        wait(0)
        compare(scriptModel.filters.length, 0)
        compare(scriptModel.sorters.length, 0)
        compare(scriptModel.proxyRoles.length, 0)
        compare(column(scriptModel, "title"), ["write", "read", "review", "rest"])
        compare(scriptModel.roleForName("joined"), -1)
    }

    function test_patternSyntaxEnum() {
        compare(SortFilterProxyModel.RegExp, 1)
        compare(SortFilterProxyModel.Wildcard, 2)
        compare(SortFilterProxyModel.FixedString, 3)
    }
}
