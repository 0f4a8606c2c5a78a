import QtQuick
import QtTest
import Sarvo 4.0

// List styles: the theme-wide row and section styles and the per-item styles that mirror
// them while keeping values of their own.
TestCase {
    name: "ListStyles"

    StyleSimpleRow { id: row }
    StyleSimpleRow { id: ownRow; backgroundColor: "transparent" }
    StyleSimpleSection { id: section }
    StyleSimpleSection { id: compactSection; compactStyle: true }

    function init() {
        Theme.reset(false)
        section.compactStyle = false
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function test_rowDesktop() {
        var styles = [Theme.listItem, row]
        for (var i = 0; i < styles.length; ++i) {
            var s = styles[i]
            compare(s.minimumHeight, 48)
            compare(s.spacing, 12)
            compare(s.indent, 15)
            compare(s.iconSize, 16)
            compare(s.showDisclosure, false)
            compare(s.dividerLeftSpacing, 0)
            compare(s.fontSizeText, 16)
            compare(s.fontSizeDetailText, 15)
            compare(s.badgeRadius, -1)
            compare(s.dividerHeight, 1)
            colorIs(s.rightTextColor, Qt.darker(Theme.disclosureColor, 1.3), "right text")
            colorIs(s.disabledTextColor, Qt.rgba(0, 0, 0, 0.25), "disabled text")
        }
    }

    function test_rowPlatforms_data() {
        return [ { tag: "ios", height: 42, spacing: 11, indent: 15, icon: 16, disclosure: true,
                   dividerLeft: 15 },
                 { tag: "android", height: 48, spacing: 12, indent: 16, icon: 20,
                   disclosure: false, dividerLeft: 0 } ]
    }

    function test_rowPlatforms(data) {
        Theme.platform = data.tag
        compare(row.minimumHeight, data.height)
        compare(row.spacing, data.spacing)
        compare(row.indent, data.indent)
        compare(row.iconSize, data.icon)
        compare(row.showDisclosure, data.disclosure)
        compare(row.dividerLeftSpacing, data.dividerLeft)
    }

    function test_rowOverrideKeptWhileRestFollows() {
        Theme.listItem.selectedBackgroundColor = "#DEEBFF"
        colorIs(row.selectedBackgroundColor, "#DEEBFF", "row")
        colorIs(ownRow.selectedBackgroundColor, "#DEEBFF", "row with its own background")
        colorIs(ownRow.backgroundColor, "transparent", "own background")
        colorIs(row.backgroundColor, "white", "row background")
        Theme.listItem.backgroundColor = "ivory"
        colorIs(row.backgroundColor, "ivory", "row background")
        colorIs(ownRow.backgroundColor, "transparent", "own background")
        colorIs(ownRow.activeBackgroundColor, "ivory", "own row's active background")
    }

    function test_rowMirrorsOnlyItsListedValues() {
        Theme.listItem.detailTextColor = "purple"
        colorIs(row.detailTextColor, "purple", "detail")
        colorIs(row.selectedDetailTextColor, "purple", "selected detail")
        colorIs(row.activeDetailTextColor, "purple", "active detail")
        Theme.listItem.rightTextColor = "red"
        Theme.listItem.mutedOpacity = 0.5
        Theme.listItem.disclosureColor = "#000000"
        colorIs(row.rightTextColor, Qt.darker("#000000", 1.3), "right text from own disclosure")
        compare(row.mutedOpacity, 0.38)
    }

    function test_rowFollowsReset() {
        Theme.listItem.minimumHeight = 70
        compare(row.minimumHeight, 70)
        Theme.reset(true)
        compare(row.minimumHeight, 48)
        verify(row._source === Theme.listItem)
    }

    function test_sectionDesktop() {
        compare(section.totalHeight, 37)
        compare(section.fontBold, true)
        compare(section.fontCapitalization, Font.MixedCase)
        colorIs(section.textColor, Theme.tintColor, "text")
        colorIs(section.backgroundColor, Theme.backgroundColor, "background")
        compare(section.showDividers, false)
        compare(section.fontSize, 13)
        compare(section.indent, 15)
        compare(section.textVerticalAlignment, Text.AlignBottom)
    }

    function test_sectionIos() {
        Theme.platform = "ios"
        compare(section.totalHeight, 56)
        compare(section.fontCapitalization, Font.AllUppercase)
        compare(section.fontBold, false)
        colorIs(section.backgroundColor, Theme.secondaryBackgroundColor, "background")
        compare(section.showDividers, true)
        compare(compactSection.totalHeight, 28)
        compare(compactSection.fontBold, true)
        colorIs(compactSection.textColor, Theme.textColor, "compact text")
        compare(compactSection.fontSize, 15)
    }

    function test_sectionHeightAssigned_data() {
        return [ { tag: "linux", compact: 37 }, { tag: "ios", compact: 28 } ]
    }

    function test_sectionHeightAssigned(data) {
        Theme.platform = data.tag
        Theme.listSection.totalHeight = 62
        compare(section.totalHeight, 62)
        compare(compactSection.totalHeight, data.compact)
    }

    function test_switchToCompact() {
        Theme.platform = "ios"
        section.compactStyle = true
        verify(section.target === Theme.listSectionCompact)
        colorIs(section.textColor, Theme.textColor, "text")
        compare(section.fontSize, 15)
        compare(section.fontBold, true)
        compare(section.fontCapitalization, Font.MixedCase)
        colorIs(section.backgroundColor, Theme.secondaryBackgroundColor, "background")
        compare(section.showDividers, false)
        compare(section.textBottomMargin, 0)
        compare(section.textVerticalAlignment, Text.AlignVCenter)
        compare(section.totalHeight, 28)
    }
}
