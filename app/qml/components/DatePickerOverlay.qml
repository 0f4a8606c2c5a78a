import QtQuick
import Sarvo 4.0

// A bottom sheet holding a date picker with "Cancel" and "Done". A value chosen in the sheet
// reaches the user only through "Done"; the committed values survive any number of openings.
AppOverlay {
    id: overlay

    property alias datePicker: picker
    property date selectedDate
    property int countDownDuration: 0

    useSafeArea: false

    // The sheet slides up from below the window and back down.
    openAnimation: NumberAnimation {
        target: sheet
        property: "anchors.bottomMargin"
        from: -sheet.height
        to: 0
        duration: overlay.backgroundAnimationDuration
    }
    closeAnimation: NumberAnimation {
        target: sheet
        property: "anchors.bottomMargin"
        to: -overlay.height
        duration: overlay.backgroundAnimationDuration
    }

    onOpened: {
        // Drops a choice that was scrolled but not confirmed in an earlier opening.
        picker.selectedDate = overlay.selectedDate
        picker.countDownDuration = overlay.countDownDuration
    }

    Rectangle {
        id: sheet

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -height
        height: column.height + NativeUtils.safeAreaInsets.bottom
        color: picker.color
        radius: dp(8)

        // Swallows clicks on the sheet so that they do not reach the dimmed background.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column

            width: parent.width

            Item {
                width: parent.width
                height: Math.max(cancelButton.height, doneButton.height)

                AppButton {
                    id: cancelButton

                    anchors.left: parent.left
                    flat: true
                    text: qsTr("Cancel")
                    onClicked: overlay.close()
                }

                AppButton {
                    id: doneButton

                    anchors.right: parent.right
                    flat: true
                    fontBold: true
                    text: qsTr("Done")
                    onClicked: {
                        overlay.selectedDate = picker.selectedDate
                        overlay.countDownDuration = picker.countDownDuration
                        overlay.close()
                    }
                }
            }

            DatePicker {
                id: picker

                width: parent.width
                selectedDate: overlay.selectedDate
                countDownDuration: overlay.countDownDuration
            }
        }
    }
}
