import QtQuick
import Qt5Compat.GraphicalEffects
import Sarvo 4.0

// The signed-in user's avatar as a circle, with a person silhouette while the picture is
// missing, loading or failed.
RoundedImage {
    id: profileImage

    property real size: dp(48)
    readonly property alias _placeholder: placeholder

    implicitWidth: size
    implicitHeight: implicitWidth
    radius: width
    source: _avatarUrl(dataModel.userProfile)

    function _avatarUrl(profile) {
        if (!profile || !profile.avatarUrls || !profile.avatarUrls["48x48"])
            return ""
        // Asks the avatar service for a picture that stays sharp when scaled up.
        return String(profile.avatarUrls["48x48"]).replace("s=48", "s=120")
    }

    Item {
        id: placeholder

        anchors.fill: parent
        visible: profileImage.img.status !== Image.Ready
        layer.enabled: visible
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: placeholder.width
                height: placeholder.height
                radius: width / 2
            }
        }

        Rectangle {
            anchors.fill: parent
            color: viewHelper.jiraNeutral
            opacity: 0.25
        }

        Rectangle {
            id: head

            width: profileImage.width * 0.5
            height: width
            radius: width / 2
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -height / 4
            color: "white"
        }

        Rectangle {
            id: shoulders

            width: profileImage.width * 0.8
            height: width
            radius: width / 2
            anchors.centerIn: parent
            anchors.verticalCenterOffset: height / 2
            color: "white"
        }
    }
}
