import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: root
    name: "SortFilterProxyModelFilters"

    property int minimumAge: 30

    function column(model, role) {
        var values = []
        for (var i = 0; i < model.count; ++i)
            values.push(model.get(i, role))
        return values
    }

    ListModel {
        id: people
        ListElement { title: "Anna"; age: 31; city: "Berlin"; code: "ab-1" }
        ListElement { title: "bert"; age: 25; city: "Bern"; code: "xabc" }
        ListElement { title: "Carla"; age: 40; city: "Berlin"; code: "abc" }
        ListElement { title: "Dora"; age: 5; city: "Bonn"; code: "a.c" }
        ListElement { title: "Emil"; age: 18; city: "Basel"; code: "axc" }
    }

    SortFilterProxyModel {
        id: builtIn
        sourceModel: people
    }

    SortFilterProxyModel {
        id: valueModel
        sourceModel: people
        filters: ValueFilter { id: valueFilter; roleName: "city" }
    }

    SortFilterProxyModel {
        id: indexModel
        sourceModel: people
        filters: IndexFilter { id: indexFilter }
    }

    SortFilterProxyModel {
        id: regExpModel
        sourceModel: people
        filters: RegExpFilter { id: regExpFilter; roleName: "code" }
    }

    SortFilterProxyModel {
        id: rangeModel
        sourceModel: people
        filters: RangeFilter { id: rangeFilter; roleName: "age" }
    }

    SortFilterProxyModel {
        id: expressionModel
        sourceModel: people
        filters: ExpressionFilter {
            id: expressionFilter
            expression: model.age > root.minimumAge
        }
    }

    SortFilterProxyModel {
        id: failingModel
        sourceModel: people
        filters: ExpressionFilter {
            expression: model.age > 30 ? true : noSuchObject.value
        }
    }

    SortFilterProxyModel {
        id: undefinedModel
        sourceModel: people
        filters: ExpressionFilter {
            expression: model.age > 30 ? true : undefined
        }
    }

    SortFilterProxyModel {
        id: indexRoleModel
        sourceModel: people
        filters: ExpressionFilter { expression: index % 2 === 0 && model.index === index }
    }

    SortFilterProxyModel {
        id: anyOfModel
        sourceModel: people
        filters: AnyOf {
            id: anyOf
            ValueFilter { id: anyBerlin; roleName: "city"; value: "Berlin" }
            RangeFilter { id: anyYoung; roleName: "age"; maximumValue: 18 }
        }
    }

    SortFilterProxyModel {
        id: allOfModel
        sourceModel: people
        filters: AllOf {
            id: allOf
            ValueFilter { id: allBerlin; roleName: "city"; value: "Berlin" }
            RangeFilter { id: allOld; roleName: "age"; minimumValue: 35 }
        }
    }

    SortFilterProxyModel { id: emptyAnyModel; sourceModel: people; filters: AnyOf {} }
    SortFilterProxyModel { id: emptyAllModel; sourceModel: people; filters: AllOf {} }

    SortFilterProxyModel { id: firstContainer; sourceModel: people }
    SortFilterProxyModel { id: secondContainer; sourceModel: people }
    ValueFilter {
        id: movingFilter
        roleName: "city"
        value: "Bern"
        FilterContainer.container: firstContainer
    }

    function test_builtInFilterValue() {
        builtIn.filterRoleName = "city"
        builtIn.filterValue = "Berlin"
        compare(column(builtIn, "title"), ["Anna", "Carla"])
        builtIn.filterValue = undefined
        compare(builtIn.count, 5)
        builtIn.filterRoleName = ""
    }

    function test_builtInPattern_data() {
        return [
            { tag: "wildcard spans the text", syntax: SortFilterProxyModel.Wildcard,
              pattern: "ab*", expected: ["ab-1", "abc"] },
            { tag: "regexp anywhere", syntax: SortFilterProxyModel.RegExp, pattern: "b",
              expected: ["ab-1", "xabc", "abc"] },
            { tag: "fixed string literal", syntax: SortFilterProxyModel.FixedString,
              pattern: "a.c", expected: ["a.c"] },
            { tag: "empty pattern", syntax: SortFilterProxyModel.RegExp, pattern: "",
              expected: ["ab-1", "xabc", "abc", "a.c", "axc"] },
        ]
    }

    function test_builtInPattern(data) {
        builtIn.filterRoleName = "code"
        builtIn.filterPatternSyntax = data.syntax
        builtIn.filterPattern = data.pattern
        compare(column(builtIn, "code"), data.expected)
        builtIn.filterPattern = ""
        builtIn.filterRoleName = ""
    }

    function test_unknownFilterRoleNameKeepsPreviousRole() {
        builtIn.filterRoleName = "city"
        builtIn.filterRoleName = "noSuchRole"
        builtIn.filterValue = "Bonn"
        compare(column(builtIn, "title"), ["Dora"])
        builtIn.filterValue = undefined
        builtIn.filterRoleName = ""
    }

    function test_valueFilter_data() {
        return [
            { tag: "no value keeps all", role: "city", value: undefined, expected: 5 },
            { tag: "matching value", role: "city", value: "Berlin", expected: 2 },
            { tag: "number value", role: "age", value: 25, expected: 1 },
            { tag: "unmatched role reads display", role: "noSuchRole", value: "Berlin",
              expected: 0 },
        ]
    }

    function test_valueFilter(data) {
        valueFilter.roleName = data.role
        valueFilter.value = data.value
        compare(valueModel.count, data.expected)
        valueFilter.value = undefined
    }

    function test_invertedAndDisabled() {
        valueFilter.roleName = "city"
        valueFilter.value = "Berlin"
        valueFilter.inverted = true
        compare(column(valueModel, "title"), ["bert", "Dora", "Emil"])
        valueFilter.enabled = false
        compare(valueModel.count, 5)
        valueFilter.inverted = false
        compare(valueModel.count, 5)
        valueFilter.enabled = true
        compare(valueModel.count, 2)
        valueFilter.value = undefined
    }

    function test_indexFilter_data() {
        return [
            { tag: "negative minimum counts from the end", min: -2, max: undefined,
              expected: ["Dora", "Emil"] },
            { tag: "maximum -1 keeps all", min: undefined, max: -1, expected: 5 },
            { tag: "empty range", min: 3, max: 1, expected: [] },
            { tag: "inclusive bounds", min: 1, max: 2, expected: ["bert", "Carla"] },
            { tag: "text bound does not limit", min: "abc", max: 0, expected: ["Anna"] },
            { tag: "numeric text bound", min: "3", max: undefined,
              expected: ["Dora", "Emil"] },
        ]
    }

    function test_indexFilter(data) {
        indexFilter.minimumIndex = data.min
        indexFilter.maximumIndex = data.max
        if (typeof data.expected === "number")
            compare(indexModel.count, data.expected)
        else
            compare(column(indexModel, "title"), data.expected)
        indexFilter.minimumIndex = undefined
        indexFilter.maximumIndex = undefined
    }

    function test_regExpFilter_data() {
        return [
            { tag: "regexp", syntax: RegExpFilter.RegExp, pattern: "^a.c$",
              cs: Qt.CaseSensitive, expected: ["abc", "a.c", "axc"] },
            { tag: "wildcard whole text", syntax: RegExpFilter.Wildcard, pattern: "ab*",
              cs: Qt.CaseSensitive, expected: ["ab-1", "abc"] },
            { tag: "fixed string", syntax: RegExpFilter.FixedString, pattern: "a.c",
              cs: Qt.CaseSensitive, expected: ["a.c"] },
            { tag: "case sensitive", syntax: RegExpFilter.RegExp, pattern: "ABC",
              cs: Qt.CaseSensitive, expected: [] },
            { tag: "case insensitive", syntax: RegExpFilter.RegExp, pattern: "ABC",
              cs: Qt.CaseInsensitive, expected: ["xabc", "abc"] },
        ]
    }

    function test_regExpFilter(data) {
        regExpFilter.syntax = data.syntax
        regExpFilter.caseSensitivity = data.cs
        regExpFilter.pattern = data.pattern
        compare(column(regExpModel, "code"), data.expected)
        regExpFilter.pattern = ""
    }

    function test_rangeFilter_data() {
        return [
            { tag: "no bounds", min: undefined, minIn: true, max: undefined, maxIn: true,
              expected: [31, 25, 40, 5, 18] },
            { tag: "inclusive minimum", min: 25, minIn: true, max: undefined, maxIn: true,
              expected: [31, 25, 40] },
            { tag: "exclusive minimum", min: 25, minIn: false, max: undefined, maxIn: true,
              expected: [31, 40] },
            { tag: "inclusive maximum", min: undefined, minIn: true, max: 18, maxIn: true,
              expected: [5, 18] },
            { tag: "exclusive maximum", min: undefined, minIn: true, max: 18, maxIn: false,
              expected: [5] },
            { tag: "both", min: 18, minIn: true, max: 31, maxIn: true,
              expected: [31, 25, 18] },
            { tag: "text bound compares as number", min: "30", minIn: true, max: undefined,
              maxIn: true, expected: [31, 40] },
        ]
    }

    function test_rangeFilter(data) {
        rangeFilter.minimumValue = data.min
        rangeFilter.minimumInclusive = data.minIn
        rangeFilter.maximumValue = data.max
        rangeFilter.maximumInclusive = data.maxIn
        compare(column(rangeModel, "age"), data.expected)
        rangeFilter.minimumValue = undefined
        rangeFilter.maximumValue = undefined
    }

    function test_expressionFilterRefiltersOnOutsideChange() {
        root.minimumAge = 30
        compare(column(expressionModel, "title"), ["Anna", "Carla"])
        root.minimumAge = 20
        compare(column(expressionModel, "title"), ["Anna", "bert", "Carla"])
        root.minimumAge = 35
        compare(column(expressionModel, "title"), ["Carla"])
        root.minimumAge = 30
    }

    function test_expressionFilterErrorKeepsRow() {
        // Rows whose evaluation fails stay visible; each failure is reported.
        for (var i = 0; i < 3; ++i)
            ignoreWarning(/ReferenceError: noSuchObject is not defined/)
        failingModel.invalidate()
        compare(failingModel.count, 5)
    }

    function test_expressionFilterNonBoolKeepsRow() {
        for (var i = 0; i < 3; ++i)
            ignoreWarning(/Can't convert result to bool/)
        undefinedModel.invalidate()
        compare(undefinedModel.count, 5)
    }

    function test_expressionFilterSeesSourceIndex() {
        compare(column(indexRoleModel, "title"), ["Anna", "Carla", "Emil"])
    }

    function test_anyOf() {
        compare(column(anyOfModel, "title"), ["Anna", "Carla", "Dora", "Emil"])
        anyYoung.enabled = false
        compare(column(anyOfModel, "title"), ["Anna", "Carla"])
        anyBerlin.enabled = false
        compare(anyOfModel.count, 0)
        anyBerlin.enabled = true
        anyYoung.enabled = true
        anyOf.inverted = true
        compare(column(anyOfModel, "title"), ["bert"])
        anyOf.inverted = false
    }

    function test_allOf() {
        compare(column(allOfModel, "title"), ["Carla"])
        allOld.enabled = false
        compare(column(allOfModel, "title"), ["Anna", "Carla"])
        allOld.enabled = true
    }

    function test_emptyContainers() {
        compare(emptyAnyModel.count, 0)
        compare(emptyAllModel.count, 5)
    }

    function test_attachedContainerMovesFilter() {
        compare(column(firstContainer, "title"), ["bert"])
        compare(secondContainer.count, 5)
        movingFilter.FilterContainer.container = secondContainer
        compare(firstContainer.count, 5)
        compare(column(secondContainer, "title"), ["bert"])
        ignoreWarning(/container must inherits from FilterContainer, QObject provided/)
        movingFilter.FilterContainer.container = plainObject
        compare(movingFilter.FilterContainer.container, null)
        compare(secondContainer.count, 5)
    }

    QtObject { id: plainObject }

    function test_abstractTypesAreUncreatable_data() {
        return [
            { tag: "Filter", qml: "Filter {}", reason: "Filter is an abstract class" },
            { tag: "FilterContainer", qml: "FilterContainer {}",
              reason: "FilterContainer can only be used as an attaching type" },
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
