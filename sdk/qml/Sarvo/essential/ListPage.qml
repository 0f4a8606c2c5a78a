import QtQuick
import "../styles"
import "../controls"

// A page holding one list with row and section delegates, a pull-to-refresh handler and
// clicks on the free space below the rows.
AppPage {
    id: listPage

    property alias listView: list
    property var model
    property alias delegate: list.delegate
    property alias section: list.section
    property bool compactSections: false
    property alias emptyText: list.emptyText
    property alias emptyView: list.emptyView
    property alias pullToRefreshHandler: refreshHandler
    property alias showSearch: list.showSearch

    signal search(var term)
    signal clickedBackground
    signal itemSelected(int index, var item)

    function _applyModel() {
        if (model && model.length !== undefined && list.section.property)
            list.model = list.prepareArraySections(model)
        else
            list.model = model
    }

    backgroundColor: Theme.isIos ? list.backgroundColor : Theme.backgroundColor

    onModelChanged: _applyModel()

    AppListView {
        id: list

        anchors.fill: parent
        onSearch: term => listPage.search(term)

        delegate: SimpleRow {
            onSelected: index => listPage.itemSelected(index, item)
        }

        section.delegate: SimpleSection {
            style.compactStyle: listPage.compactSections
        }

        footer: Item {
            width: list.width
            height: 0

            MouseArea {
                readonly property real freeHeight: Math.max(0, (list.parent ? list.parent.height
                                                                           : 0)
                                                               - list.contentHeight)
                width: list.width
                height: freeHeight
                enabled: freeHeight > 0
                onClicked: {
                    listPage.forceActiveFocus()
                    listPage.clickedBackground()
                }
            }
        }

        PullToRefreshHandler {
            id: refreshHandler
            pullToRefreshEnabled: false
        }
    }
}
