import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    id: root
    name: "SortFilterProxyModelProxyRoles"

    property int factor: 2

    ListModel {
        id: shirts
        ListElement { size: "large"; colour: "blue"; amount: 4; stamp: "2023-07" }
        ListElement { size: "small"; colour: "red"; amount: 1; stamp: "July" }
        ListElement { size: "medium"; colour: "green"; amount: 10; stamp: "1999-12" }
    }

    SortFilterProxyModel {
        id: joinModel
        sourceModel: shirts
        proxyRoles: [
            JoinRole { id: joinRole; name: "label"; roleNames: ["size", "colour"] },
            JoinRole { id: emptyJoin; name: "nothing" }
        ]
    }

    SortFilterProxyModel {
        id: switchModel
        sourceModel: shirts
        proxyRoles: SwitchRole {
            id: switchRole
            name: "kind"
            ValueFilter {
                id: disabledFilter
                enabled: false
                roleName: "colour"
                value: "blue"
                SwitchRole.value: "disabled"
            }
            ValueFilter {
                id: blueFilter
                roleName: "colour"
                value: "blue"
                SwitchRole.value: "bluish"
            }
            RangeFilter {
                id: noValueFilter
                roleName: "amount"
                minimumValue: 10
            }
        }
    }

    SortFilterProxyModel {
        id: expressionModel
        sourceModel: shirts
        proxyRoles: [
            ExpressionRole { id: twice; name: "twice"; expression: model.amount * root.factor },
            ExpressionRole { name: "own"; expression: own },
            ExpressionRole { name: "chained"; expression: twice + 1 }
        ]
        sorters: RoleSorter { roleName: "twice"; ascendingOrder: false }
    }

    SortFilterProxyModel {
        id: failingModel
        sourceModel: shirts
        proxyRoles: ExpressionRole { name: "failing"; expression: noSuchObject.value }
    }

    SortFilterProxyModel {
        id: regExpModel
        sourceModel: shirts
        proxyRoles: RegExpRole {
            id: regExpRole
            roleName: "stamp"
            pattern: "(?<year>\\d{4})-(?<month>\\d{2})"
        }
    }

    SortFilterProxyModel {
        id: filterRoleModel
        sourceModel: shirts
        proxyRoles: [
            FilterRole {
                id: filterRole
                name: "big"
                RangeFilter { roleName: "amount"; minimumValue: 4 }
            },
            FilterRole { name: "always" }
        ]
        filters: ValueFilter { roleName: "big"; value: true }
    }

    SignalSpy { id: resetSpy; target: joinModel; signalName: "modelReset" }
    SignalSpy { id: dataChangedSpy; signalName: "dataChanged" }

    function test_joinRole() {
        compare(joinModel.get(0, "label"), "large blue")
        compare(joinModel.get(0, "nothing"), "")
        joinRole.separator = " / "
        compare(joinModel.get(1, "label"), "small / red")
        // A name that no role bears reads the display role (number 0).
        var displayName = ""
        var names = ["size", "colour", "amount", "stamp"]
        for (var i = 0; i < names.length; ++i) {
            if (joinModel.roleForName(names[i]) === 0)
                displayName = names[i]
        }
        joinRole.roleNames = ["size", "noSuchRole", "colour"]
        compare(joinModel.get(1, "label"),
                "small / " + joinModel.get(1, displayName) + " / red")
        joinRole.roleNames = ["size", "colour"]
        joinRole.separator = " "
    }

    function test_proxyRolesFollowSourceRoles() {
        var highest = -1
        var names = ["size", "colour", "amount", "stamp"]
        for (var i = 0; i < names.length; ++i)
            highest = Math.max(highest, joinModel.roleForName(names[i]))
        compare(joinModel.roleForName("label"), highest + 1)
        compare(joinModel.roleForName("nothing"), highest + 2)
        compare(joinModel.roleForName("noSuchRole"), -1)
        verify(joinModel.get(0).hasOwnProperty("label"))
        compare(joinModel.get(0).size, "large")
    }

    function test_renamingResetsModel() {
        resetSpy.clear()
        joinRole.name = "title"
        compare(resetSpy.count, 1)
        compare(joinModel.get(0, "title"), "large blue")
        compare(joinModel.get(0, "label"), undefined)
        joinRole.name = "label"
    }

    function test_switchRole() {
        // The disabled first filter is skipped; the second one decides.
        compare(switchModel.get(0, "kind"), "bluish")
        compare(switchModel.get(1, "kind"), undefined)
        switchRole.defaultValue = "plain"
        compare(switchModel.get(1, "kind"), "plain")
        switchRole.defaultRoleName = "colour"
        compare(switchModel.get(1, "kind"), "red")
        ignoreWarning(/No SwitchRole.value provided for this filter/)
        compare(switchModel.get(2, "kind"), "green")
        blueFilter.SwitchRole.value = "sky"
        compare(switchModel.get(0, "kind"), "sky")
        switchRole.defaultRoleName = ""
        switchRole.defaultValue = undefined
        blueFilter.SwitchRole.value = "bluish"
    }

    function test_switchRoleAttachedToNonFilter() {
        // Only an information message; the attached value is never used.
        var item = Qt.createQmlObject(
                    "import QtQuick\nimport Sarvo 4.0\nItem { SwitchRole.value: 1 }", root)
        verify(item)
        item.destroy()
    }

    function test_expressionRole() {
        compare(expressionModel.get(0, "twice"), 20)
        compare(expressionModel.get(0, "chained"), 21)
        // A role that reads its own value sees no value.
        compare(expressionModel.get(0, "own"), undefined)
    }

    function test_expressionRoleErrorIsTrue() {
        ignoreWarning(/ReferenceError: noSuchObject is not defined/)
        compare(failingModel.get(0, "failing"), true)
    }

    function test_expressionRoleFollowsOutsideValues() {
        dataChangedSpy.target = expressionModel
        dataChangedSpy.clear()
        root.factor = -1
        verify(dataChangedSpy.count > 0)
        compare(expressionModel.get(0, "twice"), -1)
        compare(expressionModel.get(0, "amount"), 1)
        root.factor = 2
        compare(expressionModel.get(0, "amount"), 10)
    }

    function test_regExpRole() {
        verify(regExpModel.roleForName("year") >= 0)
        verify(regExpModel.roleForName("month") >= 0)
        compare(regExpModel.get(0, "year"), "2023")
        compare(regExpModel.get(0, "month"), "07")
        compare(regExpModel.get(1, "year"), undefined)
        compare(regExpModel.get(2, "month"), "12")
        regExpRole.pattern = "(?<century>\\d{2})\\d{2}"
        compare(regExpModel.roleForName("year"), -1)
        compare(regExpModel.get(2, "century"), "19")
        regExpRole.pattern = "(?<year>\\d{4})-(?<month>\\d{2})"
    }

    function test_filterRole() {
        compare(filterRoleModel.count, 2)
        compare(filterRoleModel.get(0, "always"), true)
        compare(filterRoleModel.get(0, "big"), true)
        filterRole.filters[0].minimumValue = 5
        compare(filterRoleModel.count, 1)
        compare(filterRoleModel.get(0, "amount"), 10)
        filterRole.filters[0].minimumValue = 4
    }

    function test_abstractProxyRoleIsUncreatable() {
        var message = ""
        try {
            Qt.createQmlObject("import Sarvo 4.0\nProxyRole {}", root)
        } catch (error) {
            message = error.qmlErrors[0].message
        }
        compare(message, "ProxyRole is an abstract class")
    }
}
