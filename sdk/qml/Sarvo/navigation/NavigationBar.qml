import QtQuick
import "../styles"
import "../controls"

// The header strip above the pages of a navigation stack: background (also behind the status
// bar), a hairline divider and the slots of the current page, cross-fading on iOS against
// those of the previous page while pages move. It knows nothing of pages: its owner binds
// the slots.
Item {
    id: bar

    property real topSpacing: absoluteYPosition === 0
                              ? Math.max(Theme.safeAreaTop, Theme.statusBarHeight) : 0
    readonly property real absoluteYPosition: _absoluteY()
    property bool isLeftColBar: false
    property real transitionFactor: 0

    property Item leftBarItem: null
    property Item titleItem: null
    property Item rightBarItem: null
    property Item transitionLeftBarItem: null
    property Item transitionTitleItem: null
    property Item transitionRightBarItem: null
    property real translucency: 0
    property real transitionTranslucency: 0
    property bool transitionNavigationBarHidden: false
    property bool backButtonVisible: false
    property bool transitionBackButtonVisible: false
    property Component backButtonItem: defaultBackButtonItem
    readonly property bool backButtonItemPressed: content.backButtonItemPressed

    property color backgroundColor: Theme.navigationBar.backgroundColor
    property url backgroundImageSource: Theme.navigationBar.backgroundImageSource
    property int backgroundImageFillMode: Theme.navigationBar.backgroundImageFillMode
    property color dividerColor: Theme.navigationBar.dividerColor
    property color itemColor: Theme.navigationBar.itemColor
    property color titleColor: Theme.navigationBar.titleColor
    property string titleTextFont: Theme.navigationBar.titleTextFont
    property int titleTextSize: Theme.navigationBar.titleTextSize
    property bool titleTextBold: Theme.navigationBar.titleTextBold
    property bool titleAlignLeft: Theme.navigationBar.titleAlignLeft
    property int titleAlignBottom: Theme.navigationBar.titleAlignBottom
    property real titleLeftMargin: Theme.navigationBar.titleLeftMargin
    property real titleBottomMargin: Theme.navigationBar.titleBottomMargin
    property real defaultBarItemPadding: Theme.navigationBar.defaultBarItemPadding
    property real shadowHeight: Theme.navigationBar.shadowHeight

    property alias _content: content

    function updateTitleItem() {
        var item = titleItem
        if (!item || item.objectName !== "_DefaultTitleItem")
            return
        item.color = titleColor
        item.font.family = titleTextFont
        item.font.bold = titleTextBold
        item.font.pixelSize = content.dp(titleTextSize)
    }

    function updateLeftRightItems() {
        var items = [leftBarItem, rightBarItem]
        for (var i = 0; i < items.length; ++i) {
            var item = items[i]
            if (!item)
                continue
            _recolour(item)
            if (item.objectName !== "_NavigationBarRow" || !item.children)
                continue
            for (var j = 0; j < item.children.length; ++j)
                _recolour(item.children[j])
        }
    }

    function calculateAlpha(translucency, translucency2, factor) {
        var a = Math.abs(factor)
        return 1 - (translucency * (1 - a) + translucency2 * a)
    }

    function calculateBackground(color, translucency, translucency2, factor) {
        return Qt.rgba(color.r, color.g, color.b,
                       calculateAlpha(translucency, translucency2, factor))
    }

    function _recolour(item) {
        if (item && (item.objectName === "_NavigationBarRow"
                     || item.objectName === "_NavigationBarItem"))
            item.itemColor = itemColor
    }

    // Reading every ancestor's y and parent makes the binding follow any of them.
    function _absoluteY() {
        var sum = 0
        for (var item = bar; item; item = item.parent)
            sum += item.y
        var window = typeof getApplication === "function" ? getApplication() : null
        if (window && window.contentItem)
            return bar.mapToItem(window.contentItem, 0, 0).y
        return sum
    }

    width: parent ? parent.width : 0
    height: topSpacing + content.dp(Theme.navigationBar.height)

    onTitleColorChanged: updateTitleItem()
    onTitleTextFontChanged: updateTitleItem()
    onTitleTextBoldChanged: updateTitleItem()
    onTitleTextSizeChanged: updateTitleItem()
    onTitleItemChanged: updateTitleItem()
    onItemColorChanged: updateLeftRightItems()
    onLeftBarItemChanged: updateLeftRightItems()
    onRightBarItemChanged: updateLeftRightItems()
    Component.onCompleted: {
        updateTitleItem()
        updateLeftRightItems()
    }

    Rectangle {
        id: background

        anchors.fill: parent
        color: bar.calculateBackground(bar.backgroundColor, bar.translucency,
                                       bar.transitionTranslucency, bar.transitionFactor)
    }

    Image {
        id: backgroundImage

        anchors.fill: parent
        source: bar.backgroundImageSource
        fillMode: bar.backgroundImageFillMode
        visible: String(source) !== ""
        opacity: background.color.a
    }

    NavigationBarContent {
        id: transitionContent

        z: 0
        enabled: false
        visible: Theme.isIos && !bar.transitionNavigationBarHidden
        x: content.x
        width: content.width
        height: content.height
        anchors.bottom: parent.bottom
        opacity: Math.abs(bar.transitionFactor)
        titleItemTranslationX: bar.width * (Math.abs(bar.transitionFactor) - 1)
                               * (bar.transitionFactor < 0 ? -1 : 1)
        leftBarItem: bar.transitionLeftBarItem
        titleItem: bar.transitionTitleItem
        rightBarItem: bar.transitionRightBarItem
        backButtonVisible: bar.transitionBackButtonVisible
        backButtonItem: bar.backButtonItem
        defaultBarItemPadding: bar.defaultBarItemPadding
        titleAlignLeft: bar.titleAlignLeft
        titleAlignBottom: bar.titleAlignBottom
        titleLeftMargin: bar.titleLeftMargin
        titleBottomMargin: bar.titleBottomMargin
    }

    Rectangle {
        id: divider

        width: parent.width
        height: px(1)
        anchors.bottom: parent.bottom
        color: bar.dividerColor
        opacity: background.color.a
        visible: !Theme.isAndroid && !Theme.isWinPhone
    }

    NavigationBarContent {
        id: content

        readonly property bool _insetsKnown: Theme._nativeUtilsAvailable
        readonly property bool _splitActive: !!navigationStack && !!navigationStack.splitViewActive
        readonly property real _leftInset: _insetsKnown && (!_splitActive || bar.isLeftColBar)
                                           ? nativeUtils.safeAreaInsets.left : 0
        readonly property real _rightInset: _insetsKnown && (!_splitActive || !bar.isLeftColBar)
                                            ? nativeUtils.safeAreaInsets.right : 0

        z: 1
        x: _leftInset
        width: bar.width - x - _rightInset
        height: dp(Theme.navigationBar.height)
        anchors.bottom: parent.bottom
        opacity: 1 - Math.abs(bar.transitionFactor)
        titleItemTranslationX: Theme.isIos ? bar.width * bar.transitionFactor : 0
        leftBarItem: bar.leftBarItem
        titleItem: bar.titleItem
        rightBarItem: bar.rightBarItem
        backButtonVisible: bar.backButtonVisible
        backButtonItem: bar.backButtonItem
        defaultBarItemPadding: bar.defaultBarItemPadding
        titleAlignLeft: bar.titleAlignLeft
        titleAlignBottom: bar.titleAlignBottom
        titleLeftMargin: bar.titleLeftMargin
        titleBottomMargin: bar.titleBottomMargin
    }

    Component {
        id: defaultBackButtonItem

        AppIcon {
            anchors.centerIn: parent
            iconType: Theme.isAndroid ? "arrow_back" : IconType.angleleft
            textItem.font.family: Theme.isAndroid ? Theme.androidIconFont.name // qmllint disable type
                                                  : Theme.iconFont.name
            size: Theme.isAndroid ? content.dp(Theme.navigationBar.androidIconSize)
                                  : content.dp(32)
            color: bar.backButtonItemPressed ? Qt.darker(bar.itemColor, 1.2) : bar.itemColor
        }
    }
}
