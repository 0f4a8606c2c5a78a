import QtQuick

// A card of up to four stacked cells (header, media, content, actions) on a paper, with a
// swipe gesture that can be switched on.
Item {
    id: card

    property var header: null
    property var media: null
    property var content: null
    property var actions: null
    property real margin: 0
    property real topMargin: margin
    property real bottomMargin: margin
    property real leftMargin: margin
    property real rightMargin: margin
    property bool swipeEnabled: false
    readonly property alias paper: paper
    readonly property alias cardSwipeArea: swipeArea

    width: parent ? parent.width : 0
    height: cells.height + topMargin + bottomMargin

    AppPaper {
        id: paper

        x: cells.x
        y: cells.y
        width: cells.width
        height: cells.height
        elevated: swipeArea.swipeActive
    }

    AppCardSwipeArea {
        id: swipeArea

        enabled: card.swipeEnabled
        target: card
    }

    Column {
        id: cells

        x: card.leftMargin
        y: card.topMargin
        width: card.width - card.leftMargin - card.rightMargin
        spacing: 0
        children: [card.header, card.media, card.content, card.actions].filter( // qmllint disable type
                      function (cell) { return !!cell })
    }
}
