import QtQuick
import QtTest
import Sarvo 4.0

// The application shows JsonListModel rows through SortFilterProxyModel; keyed updates of the
// source must reach the filtered, sorted rows and the computed roles.
TestCase {
    id: root
    name: "SortFilterProxyModelOverJsonListModel"

    property string hidden: ""

    function column(model, role) {
        var values = []
        for (var i = 0; i < model.count; ++i)
            values.push(model.get(i, role))
        return values
    }

    JsonListModel {
        id: issues
        keyField: "id"
        fields: ["id", "summary", "minutes"]
    }

    SortFilterProxyModel {
        id: visible
        sourceModel: issues
        filters: ExpressionFilter { expression: model.id !== root.hidden }
        sorters: LocaleAwareSorter { roleName: "summary"; numericMode: true; locale: Qt.locale("C") }
        proxyRoles: ExpressionRole { name: "hours"; expression: model.minutes / 60 }
    }

    function test_keyedUpdatesFlowThrough() {
        issues.source = [
            { id: "A", summary: "task 10", minutes: 60 },
            { id: "B", summary: "task 9", minutes: 30 },
            { id: "C", summary: "task 1", minutes: 120 }
        ]
        compare(column(visible, "id"), ["C", "B", "A"])
        compare(column(visible, "hours"), [2, 0.5, 1])

        root.hidden = "B"
        compare(column(visible, "id"), ["C", "A"])

        issues.source = [
            { id: "A", summary: "task 2", minutes: 90 },
            { id: "D", summary: "task 3", minutes: 15 },
            { id: "B", summary: "task 0", minutes: 30 }
        ]
        compare(column(visible, "id"), ["A", "D"])
        compare(visible.get(0, "hours"), 1.5)

        root.hidden = ""
        compare(column(visible, "id"), ["B", "A", "D"])
        compare(visible.mapToSource(0), 2)
    }
}
