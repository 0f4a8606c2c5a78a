import QtQuick
import QtQuick.Controls
import "../styles"
import "../effects"

// One tab of an AppTabBar: a flat tab with an optional icon above its title in the Android
// style, a segment of the segmented control elsewhere. The bar sets `control` and `index`.
TabButton {
    id: button

    property AppTabBar control: null
    property int index: -1
    readonly property bool selected: control !== null && control.currentIndex === index
    property string tabIcon: ""
    property string iconFont: Theme.iconFont.name // qmllint disable type
    property bool showIcon: control ? control.showIcon : Theme.tabBar.showIcon
    property Component iconComponent: defaultIconComponent

    readonly property bool _isFirst: index === 0
    readonly property bool _isLast: !_isFirst && control !== null && index === control.count - 1
    readonly property color _titleColor: selected ? Theme.tabBar.subTabTitleColor
                                                  : pressed ? Theme.tabBar.subTabTitlePressedColor
                                                            : Theme.tabBar.subTabTitleOffColor

    // Carries what an icon component reads of its parent. Inline components do not see the
    // document's ids, so the button is handed in.
    component IconContainer: Item {
        readonly property bool tabControl: true
        required property Item tabButton
        readonly property bool selected: tabButton.selected // qmllint disable type
        readonly property bool itemPressed: tabButton.pressed // qmllint disable type

        Component.onCompleted: {
            if (tabButton.iconComponent)
                tabButton.iconComponent.createObject(this)
        }
    }

    component Title: AppText {
        required property Item tabButton

        text: tabButton.text // qmllint disable type
        visible: text !== ""
        elide: Text.ElideRight
        wrapMode: Text.WordWrap
        maximumLineCount: Theme.tabBar.textMaximumLineCount
        font.pixelSize: sp(Theme.tabBar.subTabTextSize)
        font.capitalization: Theme.tabBar.fontCapitalization
        font.family: Theme.normalFont.name // qmllint disable type
        font.bold: Theme.tabBar.fontBold
        color: tabButton._titleColor // qmllint disable type
    }

    implicitWidth: control && control.count > 0 ? control.width / control.count : 0
    implicitHeight: dp(Theme.tabBar.height)
    padding: 0
    horizontalPadding: 0
    background: null

    onPressed: {
        if (Theme.isWindows)
            _select()
    }
    onPressAndHold: {
        if (Theme.isIos)
            _select()
    }
    onReleased: {
        if (!Theme.isWinPhone)
            _select()
    }

    function _select() {
        if (control && index >= 0)
            control.currentIndex = index
    }

    contentItem: Item { // qmllint disable deferred-property-id
        id: content

        Item {
            id: segmentClip

            anchors.fill: parent
            clip: true
            visible: !Theme.isAndroid

            Rectangle {
                id: segment

                readonly property real inset: dp(Theme.navigationBar.defaultBarItemPadding)

                height: button.height - inset
                anchors.verticalCenter: parent.verticalCenter
                width: button._isFirst || button._isLast ? button.width : button.width + dp(10)
                x: button._isFirst ? inset : button._isLast ? -inset : (button.width - width) / 2
                radius: button._isFirst || button._isLast ? dp(7) : 0
                border.color: Theme.tintColor
                border.width: dp(1)
                color: button.selected ? Theme.tintColor
                                       : button.pressed ? Qt.rgba(Theme.tintColor.r,
                                                                  Theme.tintColor.g,
                                                                  Theme.tintColor.b, 0.1)
                                                        : "transparent"

                Behavior on color {
                    enabled: Theme.isInitialized
                    ColorAnimation { duration: 100 }
                }
            }
        }

        Rectangle {
            id: separator

            x: button.width
            width: dp(1)
            height: segment.height
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.tintColor
            visible: !Theme.isAndroid && button.control !== null
                     && button.index !== button.control.count - 1
        }

        Column {
            id: androidColumn

            visible: Theme.isAndroid
            enabled: visible
            width: button.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: (button.height - (androidIcon.height + androidTitle.height)) * 0.35

            Item {
                id: androidIcon

                width: parent.width
                height: dp(Theme.tabBar.iconSize)
                visible: button.showIcon && button.tabIcon !== ""

                IconContainer {
                    tabButton: button
                    width: dp(Theme.tabBar.iconSize)
                    height: parent.height
                    anchors.centerIn: parent
                }
            }

            Title {
                id: androidTitle

                tabButton: button
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
            }
        }

        Row {
            id: row

            visible: !Theme.isAndroid
            enabled: visible
            height: button.height
            spacing: dp(Theme.navigationBar.defaultBarItemPadding)
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: button._isFirst ? row.spacing / 2
                                                            : button._isLast ? -row.spacing / 2 : 0

            Item {
                id: rowIcon

                width: dp(Theme.tabBar.iconSize)
                height: parent.height
                visible: button.showIcon && button.tabIcon !== ""

                IconContainer {
                    tabButton: button
                    width: parent.width
                    height: dp(Theme.tabBar.iconSize)
                    anchors.centerIn: parent
                }
            }

            Title {
                id: rowTitle

                tabButton: button
                // As wide as the text, but never wider than the visible segment.
                width: Math.min(implicitWidth, Math.max(0, button.width - row.spacing
                                                        - (rowIcon.visible ? rowIcon.width
                                                                             + row.spacing : 0)))
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        RippleContainer {
            anchors.fill: parent
            control: button
            rippleEffect.circularBackground: false
            rippleEffect.radius: 0
            rippleEffect.backgroundColor: Qt.rgba(Theme.navigationBar.itemColor.r,
                                                  Theme.navigationBar.itemColor.g,
                                                  Theme.navigationBar.itemColor.b, 0.1)
            rippleEffect.fillColor: Qt.rgba(Theme.navigationBar.itemColor.r,
                                            Theme.navigationBar.itemColor.g,
                                            Theme.navigationBar.itemColor.b, 0.1)
        }
    }

    Component {
        id: defaultIconComponent

        AppIcon {
            readonly property bool _inTab: parent && parent.tabControl === true // qmllint disable type

            iconType: parent && parent.tabButton ? parent.tabButton.tabIcon : "" // qmllint disable type
            size: parent ? parent.width : 0
            textItem.font.family: parent && parent.tabButton ? parent.tabButton.iconFont // qmllint disable type
                                                             : Theme.iconFont.name
            anchors.centerIn: parent
            color: !parent ? Theme.tabBar.subTabTitleOffColor
                   : _inTab ? (parent.selected ? Theme.tabBar.subTabTitleColor // qmllint disable type
                               : parent.itemPressed ? Theme.tabBar.subTabTitlePressedColor
                                                    : Theme.tabBar.subTabTitleOffColor)
                   : (parent.selected ? Theme.navigationAppDrawer.activeTextColor
                      : parent.itemPressed ? Theme.navigationAppDrawer.selectedTextColor
                                           : Theme.navigationAppDrawer.textColor)
        }
    }
}
