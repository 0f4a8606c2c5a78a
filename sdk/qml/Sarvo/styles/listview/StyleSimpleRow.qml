import QtQuick
import "../"

// The style of one row: mirrors the theme's row style live, so that restyling the theme
// restyles every row, while a value assigned on this object stays this row's own.
ThemeSimpleRow {
    id: rowStyle

    readonly property var _source: Theme.listItem

    textColor: _source ? _source.textColor : "transparent"
    selectedTextColor: _source ? _source.selectedTextColor : "transparent"
    activeTextColor: _source ? _source.activeTextColor : "transparent"
    disabledTextColor: _source ? _source.disabledTextColor : "transparent"
    detailTextColor: _source ? _source.detailTextColor : "transparent"
    spacing: _source ? _source.spacing : true
    dividerHeight: _source ? _source.dividerHeight : true
    dividerColor: _source ? _source.dividerColor : "transparent"
    disclosureColor: _source ? _source.disclosureColor : "transparent"
    backgroundColor: _source ? _source.backgroundColor : "transparent"
    selectedBackgroundColor: _source ? _source.selectedBackgroundColor : "transparent"
    activeBackgroundColor: _source ? _source.activeBackgroundColor : "transparent"
    showDisclosure: _source ? _source.showDisclosure : true
    indent: _source ? _source.indent : true
    imageSize: _source ? _source.imageSize : true
    iconSize: _source ? _source.iconSize : true
    fontSizeText: _source ? _source.fontSizeText : true
    fontSizeDetailText: _source ? _source.fontSizeDetailText : true
    dividerLeftSpacing: _source ? _source.dividerLeftSpacing : true
    minimumHeight: _source ? _source.minimumHeight : true
    badgeFontSize: _source ? _source.badgeFontSize : true
    badgeTextColor: _source ? _source.badgeTextColor : "transparent"
    badgeBackgroundColor: _source ? _source.badgeBackgroundColor : "transparent"
    badgeRadius: _source ? _source.badgeRadius : true
}
