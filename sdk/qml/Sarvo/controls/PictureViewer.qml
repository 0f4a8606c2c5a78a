pragma Singleton
import QtQuick
import "../styles"

// Shows one image full-window on black, fitted with its aspect ratio kept, with a close
// button. One viewer at a time; navigation reads `isOpen` to leave the back key to it.
Item {
    id: pictureViewer

    property Item currentViewer: null
    readonly property bool isOpen: !!currentViewer && currentViewer.isOpen // qmllint disable type
    property int __currentStatusBarStyle

    signal opened(var image)
    signal closed

    function show(window, image, scaleImg) {
        if (currentViewer)
            return currentViewer
        var scale = scaleImg === undefined ? true : !!scaleImg
        currentViewer = viewerComponent.createObject(window || null, {
            window: window,
            imageSource: image,
            scaleImage: scale
        })
        currentViewer.isOpen = true
        opened(image)
        return currentViewer
    }

    function close() {
        if (!currentViewer)
            return false
        currentViewer.isOpen = false
        currentViewer = null
        closed()
        return true
    }

    onIsOpenChanged: {
        if (isOpen) {
            __currentStatusBarStyle = Theme.statusBarStyle
            Theme.colors.statusBarStyle = Theme.colors.statusBarStyleHidden
        } else {
            Theme.colors.statusBarStyle = __currentStatusBarStyle
        }
    }

    Component {
        id: viewerComponent

        Item {
            id: viewer

            property bool isOpen: false
            property var window
            property alias imageSource: innerImage.source
            property bool scaleImage: true
            property bool created: false

            function dp(value) {
                return window && typeof window.dp === "function" ? window.dp(value) : value
            }

            function sp(value) {
                return window && typeof window.sp === "function" ? window.sp(value) : value
            }

            anchors.fill: parent
            opacity: isOpen ? 1 : 0
            visible: opacity !== 0

            Behavior on opacity {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.InOutQuad
                }
            }

            // The end of the fade-out.
            onVisibleChanged: {
                if (!visible && created)
                    viewer.destroy()
            }

            Component.onCompleted: created = true

            Connections {
                target: viewer.window
                ignoreUnknownSignals: true

                function onBackButtonPressedGlobally(event) {
                    if (!event.accepted)
                        event.accepted = pictureViewer.close()
                }
            }

            Rectangle {
                anchors.fill: parent
                color: "black"

                MouseArea {
                    anchors.fill: parent
                    onClicked: pictureViewer.close()
                }
            }

            Image {
                id: innerImage

                anchors.centerIn: parent
                width: viewer.scaleImage || implicitWidth > viewer.width ? viewer.width
                                                                         : implicitWidth
                height: viewer.scaleImage || implicitHeight > viewer.height ? viewer.height
                                                                            : implicitHeight
                fillMode: Image.PreserveAspectFit
                autoTransform: true
            }

            IconButton {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.rightMargin: Theme._nativeUtilsAvailable
                                     ? nativeUtils.safeAreaInsets.right : 0
                anchors.topMargin: Theme.safeAreaTop
                iconTextItem.font.family: Theme.androidIconFont.name // qmllint disable type
                iconType: "close"
                size: viewer.dp(22)
                color: "#fff"
                selectedColor: Qt.lighter(color, 0.8)
                onClicked: pictureViewer.close()
            }
        }
    }
}
