import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: root
    name: "SortFilterProxyModelSorters"

    property bool largestFirst: true

    function column(model, role) {
        var values = []
        for (var i = 0; i < model.count; ++i)
            values.push(model.get(i, role))
        return values
    }

    ListModel {
        id: items
        ListElement { label: "banana"; amount: 3; text: "2"; group: 1 }
        ListElement { label: "Apple"; amount: 10; text: "100"; group: 2 }
        ListElement { label: "cherry"; amount: 3; text: "9"; group: 1 }
        ListElement { label: "apple"; amount: 7; text: "10"; group: 2 }
        ListElement { label: "Äpfel"; amount: 1; text: "1"; group: 1 }
    }

    SortFilterProxyModel {
        id: roleModel
        sourceModel: items
        sorters: RoleSorter { id: roleSorter; roleName: "amount" }
    }

    SortFilterProxyModel {
        id: stringModel
        sourceModel: items
        sorters: StringSorter {
            id: stringSorter
            roleName: "label"
            locale: Qt.locale("de_DE")
        }
    }

    SortFilterProxyModel {
        id: filterSorterModel
        sourceModel: items
        sorters: FilterSorter {
            id: filterSorter
            ValueFilter { id: groupTwo; roleName: "group"; value: 2 }
        }
    }

    SortFilterProxyModel {
        id: emptyFilterSorterModel
        sourceModel: items
        sorters: FilterSorter {}
    }

    SortFilterProxyModel {
        id: expressionModel
        sourceModel: items
        sorters: ExpressionSorter {
            expression: root.largestFirst ? modelLeft.amount > modelRight.amount
                                          : modelLeft.index > modelRight.index
        }
    }

    ListModel {
        id: pair
        ListElement { label: "first"; amount: 1 }
        ListElement { label: "second"; amount: 2 }
    }

    SortFilterProxyModel {
        id: failingExpressionModel
        sourceModel: pair
        sorters: ExpressionSorter { expression: modelLeft.amount > noSuchObject.amount }
    }

    SortFilterProxyModel {
        id: priorityModel
        sourceModel: items
        sorters: [
            RoleSorter { id: labelSorter; roleName: "label"; priority: 1 },
            RoleSorter { id: groupSorter; roleName: "group"; priority: 5 }
        ]
    }

    SortFilterProxyModel {
        id: builtInSortModel
        sourceModel: items
        sortRoleName: "group"
        ascendingSortOrder: false
        sorters: RoleSorter { roleName: "amount" }
    }

    SortFilterProxyModel {
        id: customModel
        sourceModel: items
        sortRoleName: "amount"
        sorters: RoleSorter { roleName: "label" }
    }

    SortFilterProxyModel {
        id: naturalModel
        sourceModel: items
        sorters: LocaleAwareSorter {
            id: naturalSorter
            roleName: "label"
            locale: Qt.locale("C")
        }
    }

    SortFilterProxyModel { id: firstContainer; sourceModel: items }
    SortFilterProxyModel { id: secondContainer; sourceModel: items }
    RoleSorter {
        id: movingSorter
        roleName: "amount"
        SorterContainer.container: firstContainer
    }
    QtObject { id: plainObject }

    function test_roleSorter() {
        compare(column(roleModel, "amount"), [1, 3, 3, 7, 10])
        // Ties keep the source order.
        compare(column(roleModel, "label"), ["Äpfel", "banana", "cherry", "apple", "Apple"])
        roleSorter.sortOrder = Qt.DescendingOrder
        compare(column(roleModel, "amount"), [10, 7, 3, 3, 1])
        roleSorter.ascendingOrder = true
        roleSorter.roleName = "text"
        // Numbers held as text compare as text.
        compare(column(roleModel, "text"), ["1", "10", "100", "2", "9"])
        roleSorter.roleName = "noSuchRole"
        compare(column(roleModel, "label"), ["banana", "Apple", "cherry", "apple", "Äpfel"])
        roleSorter.roleName = "amount"
    }

    function test_roleSorterDisabled() {
        roleSorter.enabled = false
        compare(column(roleModel, "label"), ["banana", "Apple", "cherry", "apple", "Äpfel"])
        roleSorter.enabled = true
        compare(column(roleModel, "amount"), [1, 3, 3, 7, 10])
    }

    function test_stringSorter_data() {
        return [
            { tag: "collation", numeric: false, cs: Qt.CaseSensitive, role: "label",
              expected: ["Äpfel", "apple", "Apple", "banana", "cherry"] },
            { tag: "numeric mode", numeric: true, cs: Qt.CaseSensitive, role: "text",
              expected: ["1", "2", "9", "10", "100"] },
            { tag: "plain digits", numeric: false, cs: Qt.CaseSensitive, role: "text",
              expected: ["1", "10", "100", "2", "9"] },
        ]
    }

    function test_stringSorter(data) {
        stringSorter.numericMode = data.numeric
        stringSorter.caseSensitivity = data.cs
        stringSorter.roleName = data.role
        compare(column(stringModel, data.role), data.expected)
        stringSorter.roleName = "label"
        stringSorter.numericMode = false
    }

    function test_filterSorter() {
        compare(column(filterSorterModel, "label"),
                ["Apple", "apple", "banana", "cherry", "Äpfel"])
        filterSorter.ascendingOrder = false
        compare(column(filterSorterModel, "label"),
                ["banana", "cherry", "Äpfel", "Apple", "apple"])
        filterSorter.ascendingOrder = true
        groupTwo.enabled = false
        compare(column(filterSorterModel, "label"),
                ["banana", "Apple", "cherry", "apple", "Äpfel"])
        groupTwo.enabled = true
        compare(column(emptyFilterSorterModel, "label"),
                ["banana", "Apple", "cherry", "apple", "Äpfel"])
    }

    function test_expressionSorterFollowsOutsideValues() {
        root.largestFirst = true
        compare(column(expressionModel, "amount"), [10, 7, 3, 3, 1])
        root.largestFirst = false
        // modelLeft.index is the source row: later rows go first.
        compare(column(expressionModel, "label"), ["Äpfel", "apple", "cherry", "Apple", "banana"])
        root.largestFirst = true
    }

    function test_expressionSorterErrorTiesEveryPair() {
        ignoreWarning(/ReferenceError: noSuchObject is not defined/)
        failingExpressionModel.sorters[0].ascendingOrder = false
        compare(column(failingExpressionModel, "label"), ["first", "second"])
    }

    function test_priorities() {
        // Group first; labels compare by code unit, so "Ä" goes after the lower-case letters.
        compare(column(priorityModel, "label"), ["banana", "cherry", "Äpfel", "Apple", "apple"])
        groupSorter.priority = 0
        compare(column(priorityModel, "label"), ["Apple", "apple", "banana", "cherry", "Äpfel"])
        groupSorter.enabled = false
        labelSorter.enabled = false
        compare(column(priorityModel, "label"), ["banana", "Apple", "cherry", "apple", "Äpfel"])
        groupSorter.enabled = true
        labelSorter.enabled = true
        groupSorter.priority = 5
    }

    function test_builtInSortRoleThenSorters() {
        compare(column(builtInSortModel, "label"), ["apple", "Apple", "Äpfel", "banana", "cherry"])
        builtInSortModel.ascendingSortOrder = true
        compare(column(builtInSortModel, "label"), ["Äpfel", "banana", "cherry", "apple", "Apple"])
        builtInSortModel.ascendingSortOrder = false
    }

    function test_customSortOrderOverridesEverything() {
        compare(column(customModel, "label"), ["Äpfel", "banana", "cherry", "apple", "Apple"])
        customModel.customSortOrder = [2, 0, 1]
        compare(column(customModel, "label"), ["Apple", "cherry", "banana", "Äpfel", "apple"])
        customModel.ascendingSortOrder = false
        customModel.sorters[0].sortOrder = Qt.DescendingOrder
        compare(column(customModel, "label"), ["Apple", "cherry", "banana", "Äpfel", "apple"])
        customModel.customSortOrder = [5, -1, 5, 0, 2]
        compare(column(customModel, "label"), ["Apple", "apple", "Äpfel", "cherry", "banana"])
        compare(customModel.customSortOrder.length, 5)
        customModel.customSortOrder = []
        compare(column(customModel, "label"), ["Apple", "apple", "cherry", "banana", "Äpfel"])
        customModel.ascendingSortOrder = true
        customModel.sorters[0].sortOrder = Qt.AscendingOrder
    }

    function test_localeAwareSorter() {
        // Diacritics fold away first ("Apfel" < "apple"); of two texts that differ only in
        // case the lower-case one goes first.
        compare(column(naturalModel, "label"), ["Äpfel", "apple", "Apple", "banana", "cherry"])
        naturalSorter.caseSensitivity = Qt.CaseInsensitive
        // "apple" and "Apple" tie and keep their source order; the kept combining mark puts
        // "Äpfel" after them.
        compare(column(naturalModel, "label"), ["Apple", "apple", "Äpfel", "banana", "cherry"])
        naturalSorter.caseSensitivity = Qt.CaseSensitive
        naturalSorter.roleName = "text"
        compare(column(naturalModel, "text"), ["1", "10", "100", "2", "9"])
        naturalSorter.numericMode = true
        compare(column(naturalModel, "text"), ["1", "2", "9", "10", "100"])
        naturalSorter.locale = Qt.locale("de_DE")
        compare(column(naturalModel, "text"), ["1", "2", "9", "10", "100"])
        naturalSorter.numericMode = false
        naturalSorter.roleName = "label"
    }

    function test_attachedSorterContainer() {
        compare(column(firstContainer, "amount"), [1, 3, 3, 7, 10])
        movingSorter.SorterContainer.container = secondContainer
        compare(column(secondContainer, "amount"), [1, 3, 3, 7, 10])
        compare(column(firstContainer, "label"), ["banana", "Apple", "cherry", "apple", "Äpfel"])
        compare(firstContainer.sorters.length, 0)
        compare(secondContainer.sorters.length, 1)
        ignoreWarning(/container must inherits from SorterContainer, QObject provided/)
        movingSorter.SorterContainer.container = plainObject
        compare(secondContainer.sorters.length, 0)
        compare(movingSorter.SorterContainer.container, null)
    }

    function test_abstractTypesAreUncreatable_data() {
        return [
            { tag: "Sorter", qml: "Sorter {}", reason: "Sorter is an abstract class" },
            { tag: "SorterContainer", qml: "SorterContainer {}",
              reason: "SorterContainer can only be used as an attaching type" },
        ]
    }

    function test_abstractTypesAreUncreatable(data) {
        var message = ""
        try {
            Qt.createQmlObject("import Sarvo 4.0\n" + data.qml, root)
        } catch (error) {
            message = error.qmlErrors[0].message
        }
        compare(message, data.reason)
    }
}
