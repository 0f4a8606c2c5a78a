import QtQuick
import QtQuick.Layouts
import Sarvo 4.0

// The worklog row of the desktop: a click opens it, and while the pointer is over the row a
// floating bar of icon buttons with tool tips offers the other actions.
WorklogDelegate {
    id: desktopDelegate

    required property int index
    required property string id

    property real buttonSize: dp(36)
    property color buttonContainerBackgroundColor: viewHelper.jiraNeutral20
    property color buttonContainerBorderColor: Theme.listItem.dividerColor
    property real buttonContainerBorderWidth: Math.round(dp(Theme.listItem.dividerHeight))
    property color actionButtonTextColor: viewHelper.jiraNeutral
    property color actionButtonTextColorHovered: viewHelper.jiraNeutral
    property color actionButtonTextColorPressed: "white"
    property color actionButtonBackgroundColor: viewHelper.jiraNeutral20
    property color actionButtonBackgroundColorHovered: viewHelper.jiraNeutral40
    property color actionButtonBackgroundColorPressed: viewHelper.jiraNeutral500

    readonly property bool actionBarWanted: enabled && (containsMouse || barHover.hovered)
    readonly property alias actionBar: actionBar

    // The bar's buttons and shadow are made when the bar is first wanted: a list shows many
    // rows, and the pointer visits few of them.
    property bool _barMade: false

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

    // The buttons' actions, in the bar's order; a button shows only while its condition holds.
    readonly property var _actions: [
        { icon: IconType.stop, tip: qsTr("Stop timer and log work"), running: true,
          run: function () { desktopDelegate.stopPressed(desktopDelegate.index) } },
        { icon: IconType.play, tip: qsTr("Start new timer"), running: false,
          run: function () { desktopDelegate.startPressed(desktopDelegate.index) } },
        { icon: IconType.clocko, tip: qsTr("Add worklog"), running: false,
          run: function () { desktopDelegate.addWorklogPressed(desktopDelegate.index) } },
        { icon: IconType.copy, tip: qsTr("Copy worklog"), running: false,
          run: function () { desktopDelegate.copyWorklogPressed(desktopDelegate.index) } },
        { favorite: true, running: undefined,
          run: function () {
              dataModel.favorites.setFavorite(desktopDelegate.issueId,
                                              !desktopDelegate.isFavorite)
          } },
        { icon: IconType.trasho, tip: qsTr("Discard timer"), running: true,
          run: function () {
              desktopDelegate._confirmLater(
                          qsTr("Do you really want to discard this running timer?"),
                          desktopDelegate.cancelPressed)
          } },
        { icon: IconType.trasho, tip: qsTr("Delete"), running: false,
          run: function () {
              desktopDelegate._confirmLater(qsTr("Do you really want to delete this worklog?"),
                                            desktopDelegate.deletePressed)
          } }
    ]

    // The native dialog runs a nested event loop, during which this row may be destroyed, so
    // it is opened outside the click handler. The answer names the worklog the question was
    // about: rows move while it is open.
    function _confirmLater(question, action) {
        const rowIndex = index
        const worklogId = id
        Qt.callLater(function () {
            NativeDialog.confirm(question, "", function (accepted) {
                if (accepted)
                    action(rowIndex, worklogId)
            }, true)
        })
    }

    _highlightEnabled: !tracking
    cursorShape: tracking ? Qt.ArrowCursor : Qt.PointingHandCursor
    z: actionBarWanted ? 3 : 0

    onClicked: {
        if (!tracking)
            selected(index)
    }
    onActionBarWantedChanged: {
        if (actionBarWanted)
            _barMade = true
    }

    Loader {
        active: desktopDelegate._barMade
        visible: actionBar.visible

        sourceComponent: SoftShadow {
            source: actionBar
            horizontalOffset: dp(2)
            verticalOffset: dp(2)
            radius: dp(5)
            color: "#20000000"
            opacity: actionBar.opacity
            onDrawShape: function (context) {
                context.beginPath()
                context.roundedRect(0, 0, actionBar.width, actionBar.height, actionBar.radius,
                                    actionBar.radius)
                context.fill()
            }
        }
    }

    Rectangle {
        id: actionBar

        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: 0.8 * desktopDelegate.horizontalPadding
        anchors.topMargin: -(height / 2) - desktopDelegate.verticalPadding
        width: buttonRow.width + dp(6)
        height: buttonRow.height + dp(6)
        color: desktopDelegate.buttonContainerBackgroundColor
        border.width: desktopDelegate.buttonContainerBorderWidth
        border.color: desktopDelegate.buttonContainerBorderColor
        radius: dp(Theme.appButton.radius)
        opacity: 0
        visible: opacity > 0

        states: State {
            name: "VISIBLE"
            when: desktopDelegate.actionBarWanted
            PropertyChanges { target: actionBar; opacity: 1 }
        }
        transitions: Transition {
            to: "VISIBLE"
            NumberAnimation { property: "opacity"; duration: 150 }
        }

        // Keeps the bar open while the pointer moves from the row onto its buttons.
        HoverHandler {
            id: barHover
        }

        Row {
            id: buttonRow

            x: dp(3)
            y: dp(3)
            height: desktopDelegate.buttonSize
            spacing: 0

            Repeater {
                model: desktopDelegate._barMade ? desktopDelegate._actions : []

                AppButton {
                    id: actionButton

                    required property var modelData

                    visible: modelData.running === undefined
                             || modelData.running === desktopDelegate.tracking
                    width: desktopDelegate.buttonSize
                    height: desktopDelegate.buttonSize
                    minimumWidth: desktopDelegate.buttonSize
                    minimumHeight: desktopDelegate.buttonSize
                    horizontalPadding: 0
                    verticalPadding: 0
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 0
                    bottomPadding: 0
                    horizontalMargin: 0
                    verticalMargin: 0
                    flat: false
                    borderWidth: 0
                    dropShadow: false
                    iconSize: desktopDelegate.buttonIconSize
                    iconType: modelData.favorite ? (desktopDelegate.isFavorite ? IconType.star
                                                                              : IconType.staro)
                                                 : modelData.icon
                    textColor: desktopDelegate.actionButtonTextColor
                    textColorHovered: desktopDelegate.actionButtonTextColorHovered
                    textColorPressed: desktopDelegate.actionButtonTextColorPressed
                    backgroundColor: desktopDelegate.actionButtonBackgroundColor
                    backgroundColorHovered: desktopDelegate.actionButtonBackgroundColorHovered
                    backgroundColorPressed: desktopDelegate.actionButtonBackgroundColorPressed
                    onClicked: modelData.run()

                    DesktopToolTip {
                        active: actionButton.hovered
                        text: actionButton.modelData.favorite
                              ? (desktopDelegate.isFavorite ? qsTr("Favorited")
                                                            : qsTr("Favorite"))
                              : actionButton.modelData.tip
                    }
                }
            }
        }
    }
}
