import QtQuick
import "../styles"

// A row of dots (or icons) for the pages of a paged view, the current one highlighted. A tap
// on the right half asks for the next page, on the left half for the previous one. The control
// switches no content itself: it keeps its own index and reports each change it makes.
Item {
    id: pageControl

    property int pages: 1
    property int currentPage: internalCurrentIndex
    property bool hidesForSinglePage: false
    property bool loopPages: false
    property var pageIcons: null
    property real indicatorSize: dp(7)
    property real iconIndicatorSize: indicatorSize * 1.2
    property real spacing: dp(7)
    property color tintColor: Theme.tintLightColor
    property color activeTintColor: Theme.tintColor
    property color backgroundColor: "transparent"
    property alias indicatorDelegate: repeater.delegate
    property bool clickableIndicator: false
    property int internalCurrentIndex: 0

    signal pageSelected(int index)

    width: parent ? parent.width : 0
    implicitHeight: indicatorRow.height + dp(8)
    visible: !hidesForSinglePage || pages > 1

    function previousPage() {
        if (currentPage > 0)
            _select(currentPage - 1)
        else if (loopPages)
            _select(pages - 1)
    }

    function nextPage() {
        if (currentPage < pages - 1)
            _select(currentPage + 1)
        else if (loopPages)
            _select(0)
    }

    function setPage(index) {
        if (index < 0 || index >= pages || index === internalCurrentIndex)
            return
        _select(index)
    }

    function addPage(index) {
        if (index === undefined)
            index = pages
        if (index < 0 || index > pages)
            return
        if (pageIcons) {
            for (var i = pages - 1; i >= index; --i)
                _moveIcon(i, i + 1)
        }
        pages = pages + 1
        if (currentPage >= index || currentPage < 0)
            _select(currentPage + 1)
    }

    function removePage(index) {
        if (index === undefined)
            index = pages - 1
        if (index < 0 || index >= pages)
            return
        if (pageIcons) {
            for (var i = index; i <= pages - 1; ++i)
                _moveIcon(i + 1, i)
        }
        pages = pages - 1
        if (currentPage > index || currentPage >= pages)
            _select(currentPage - 1)
    }

    function getIndicatorItem(index) {
        if (index < 0 || index >= pages)
            return null
        return repeater.itemAt(index)
    }

    function _select(index) {
        internalCurrentIndex = index
        pageSelected(index)
    }

    // Gives page `to` the icon of page `from`; page `to` loses its own when `from` has none.
    function _moveIcon(from, to) {
        if (pageIcons.hasOwnProperty(from))
            pageIcons[to] = pageIcons[from]
        else
            delete pageIcons[to]
        if (from > to)
            return
        delete pageIcons[from]
    }

    function _hasIcon(index) {
        return !!pageIcons && pageIcons.hasOwnProperty(index)
    }

    onCurrentPageChanged: internalCurrentIndex = currentPage

    Rectangle {
        anchors.fill: parent
        color: pageControl.backgroundColor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: function (mouse) {
            if (mouse.x > pageControl.width / 2)
                pageControl.nextPage()
            else
                pageControl.previousPage()
        }
    }

    Row {
        id: indicatorRow

        anchors.centerIn: parent
        spacing: pageControl.spacing

        Repeater {
            id: repeater

            model: pageControl.pages
            delegate: defaultIndicator
        }
    }

    Component {
        id: defaultIndicator

        Item {
            id: indicator

            readonly property bool _current: pageControl.currentPage === index
            readonly property bool _showIcon: pageControl._hasIcon(index)

            width: pageControl.indicatorSize
            height: pageControl.indicatorSize

            Rectangle {
                anchors.fill: parent
                radius: pageControl.indicatorSize * 0.5
                visible: !indicator._showIcon
                color: indicator._current ? pageControl.activeTintColor : pageControl.tintColor

                Behavior on color {
                    enabled: Theme.isInitialized
                    ColorAnimation { duration: 150 }
                }
            }

            AppIcon {
                visible: indicator._showIcon
                iconType: indicator._showIcon ? pageControl.pageIcons[index] : ""
                size: pageControl.iconIndicatorSize
                color: indicator._current ? pageControl.activeTintColor : pageControl.tintColor
                x: 0
                y: (indicator.height - height) * 0.55
            }

            MouseArea {
                anchors.centerIn: parent
                width: pageControl.indicatorSize + pageControl.spacing
                height: pageControl.height
                enabled: pageControl.clickableIndicator
                onClicked: {
                    if (pageControl.currentPage !== index)
                        pageControl._select(index)
                }
            }
        }
    }
}
