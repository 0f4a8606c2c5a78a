import QtQuick
import "../"

// The style of one section header: mirrors the theme's section style, or its compact form
// while `compactStyle` is true.
ThemeSimpleSection {
    property bool compactStyle: false
    property var target: compactStyle ? Theme.listSectionCompact : Theme.listSection

    textColor: target ? target.textColor : "transparent"
    fontSize: target ? target.fontSize : true
    fontBold: target ? target.fontBold : true
    fontCapitalization: target ? target.fontCapitalization : true
    backgroundColor: target ? target.backgroundColor : "transparent"
    selectedBackgroundColor: target ? target.selectedBackgroundColor : "transparent"
    showDividers: target ? target.showDividers : true
    dividerHeight: target ? target.dividerHeight : true
    dividerColor: target ? target.dividerColor : "transparent"
    indent: target ? target.indent : true
    textBottomMargin: target ? target.textBottomMargin : true
    textHorizontalAlignment: target ? target.textHorizontalAlignment : true
    textVerticalAlignment: target ? target.textVerticalAlignment : true
    totalHeight: target ? target.totalHeight : true
    enabled: target ? target.enabled : true
}
