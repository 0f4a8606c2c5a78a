import QtQuick
import Sarvo 4.0

// The worklog row of touch platforms: a worklog row that can be swiped right or left to
// reveal labelled buttons. The buttons exist only while their side is revealed.
SwipeOptionsContainer {
    id: mobileDelegate

    required property int index
    required property string id
    required property string issueId
    required property string title
    required property string description
    required property bool tracking
    required property string started
    required property string timeSpent
    required property url imageSrc

    property bool active: false

    signal selected(int index)
    signal startPressed(int index)
    signal addWorklogPressed(int index)
    signal copyWorklogPressed(int index)
    signal stopPressed(int index)
    // The worklog id travels along: the row may show another worklog by the time the
    // action is carried out.
    signal cancelPressed(int index, string worklogId)
    signal editPressed(int index)
    signal deletePressed(int index, string worklogId)

    readonly property var _leftActions: [
        { icon: IconType.stop, text: qsTr("Stop"), background: viewHelper.jiraBlue,
          textColor: "white", running: true,
          run: function () { mobileDelegate.stopPressed(mobileDelegate.index) } },
        { icon: IconType.play, text: qsTr("Start"), background: viewHelper.jiraBlue,
          textColor: "white", running: false,
          run: function () { mobileDelegate.startPressed(mobileDelegate.index) } },
        { icon: IconType.clocko, text: qsTr("Log work"), background: viewHelper.jiraNeutral20,
          textColor: viewHelper.jiraNeutral, running: false,
          run: function () { mobileDelegate.addWorklogPressed(mobileDelegate.index) } },
        { icon: IconType.copy, text: qsTr("Copy log"), background: viewHelper.jiraNeutral20,
          textColor: viewHelper.jiraNeutral, running: false,
          run: function () { mobileDelegate.copyWorklogPressed(mobileDelegate.index) } }
    ]

    readonly property var _rightActions: [
        { favorite: true, text: qsTr("Favorite"), textColor: viewHelper.jiraNeutral,
          running: undefined,
          run: function () {
              dataModel.favorites.setFavorite(mobileDelegate.issueId, !content.isFavorite)
          } },
        { icon: IconType.trasho, text: qsTr("Discard"), background: viewHelper.jiraNeutral20,
          textColor: viewHelper.jiraNeutral, running: true,
          run: function () { mobileDelegate.cancelPressed(mobileDelegate.index, mobileDelegate.id) } },
        { icon: IconType.pencil, text: qsTr("Edit"), background: viewHelper.jiraNeutral20,
          textColor: viewHelper.jiraNeutral, running: false,
          run: function () { mobileDelegate.editPressed(mobileDelegate.index) } },
        { icon: IconType.trasho, text: qsTr("Delete"), background: viewHelper.jiraRed400,
          textColor: "white", running: false,
          run: function () { mobileDelegate.deletePressed(mobileDelegate.index, mobileDelegate.id) } }
    ]

    width: ListView.view ? ListView.view.width : implicitWidth
    height: content.height

    onIsLeftChanged: {
        if (isLeft)
            logic.logEvent("Swiped WorklogRight", { "page": "WorklogDelegate" })
    }
    onIsRightChanged: {
        if (isRight)
            logic.logEvent("Swiped WorklogLeft", { "page": "WorklogDelegate" })
    }

    leftOption: Loader {
        height: mobileDelegate.height
        active: mobileDelegate.isLeft
        sourceComponent: optionsRow
        property var actions: mobileDelegate._leftActions
    }

    rightOption: Loader {
        height: mobileDelegate.height
        active: mobileDelegate.isRight
        sourceComponent: optionsRow
        property var actions: mobileDelegate._rightActions
    }

    Component {
        id: optionsRow

        Row {
            id: optionRow

            // The loader that holds the row names the side's entries.
            readonly property var actions: parent ? parent.actions : [] // qmllint disable type

            height: mobileDelegate.height

            Repeater {
                model: optionRow.actions

                SwipeButton {
                    required property var modelData

                    height: mobileDelegate.height
                    minimumWidth: dp(80)
                    visible: modelData.running === undefined
                             || modelData.running === mobileDelegate.tracking
                    text: modelData.text
                    iconType: modelData.favorite ? (content.isFavorite ? IconType.star
                                                                       : IconType.staro)
                                                 : modelData.icon
                    backgroundColor: modelData.favorite
                                     ? (content.isFavorite
                                        ? Theme.listItem.badgeBackgroundColor
                                        : viewHelper.jiraNeutral20)
                                     : modelData.background
                    textColor: modelData.textColor
                    onClicked: modelData.run()
                }
            }
        }
    }

    WorklogDelegate {
        id: content

        width: mobileDelegate.width
        issueId: mobileDelegate.issueId
        title: mobileDelegate.title
        description: mobileDelegate.description
        tracking: mobileDelegate.tracking
        started: mobileDelegate.started
        timeSpent: mobileDelegate.timeSpent
        imageSrc: mobileDelegate.imageSrc
        active: mobileDelegate.active
        height: implicitHeight
        onClicked: {
            if (!mobileDelegate.tracking)
                mobileDelegate.selected(mobileDelegate.index)
        }
    }
}
