import QtQuick

// The compact form of section headers (Theme.listSectionCompact).
ThemeSimpleSection {
    textColor: theme.isIos ? theme.textColor : theme.secondaryTextColor
    fontSize: theme.isIos ? 15 : 13
    fontBold: theme.isIos
    fontCapitalization: Font.MixedCase
    backgroundColor: theme.secondaryBackgroundColor
    showDividers: false
    textBottomMargin: 0
    textVerticalAlignment: Text.AlignVCenter
    totalHeight: theme.isIos ? 28 : 37
}
