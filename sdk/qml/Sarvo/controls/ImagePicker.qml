import QtQuick
import Sarvo 4.0 as Sarvo
import "../styles"

// The device's gallery photos as a grid of square thumbnails, several of which the user
// selects. `selection` lists the local paths of the full-size photos in the order in which
// they were selected; a path is asked of the platform only for a photo being selected. Where
// the platform has no gallery (the desktop) the grid stays empty.
GridView {
    id: picker

    readonly property var selection: internal.selectedPhotosPaths
    readonly property var selectionIndices: internal.selectedPhotos
    readonly property int selectedCount: internal.selectedPhotosPaths.length
    property int maximumNumberOfSelection: 10
    property real targetCellSize: dp(100)
    property int columns: Math.floor((flow === GridView.FlowLeftToRight ? width : height)
                                     / targetCellSize)
    property color selectionColor: Theme.backgroundColor
    property color selectionTintColor: Theme.tintColor
    property alias scrollIndicatorVisible: scrollIndicator.visible
    property Component selectionDelegate: defaultSelectionDelegate
    property bool autoFetchGalleryPhotos: true
    property bool autoSelectClickedPhotos: true

    // The platform's gallery services; replaceable so that a gallery can be played in tests.
    property QtObject _nativeUtils: Sarvo.NativeUtils
    readonly property alias _internal: internal

    signal photoClicked(int photoIndex)

    function select(photoIndex) {
        if (internal.selectedPhotos.indexOf(photoIndex) !== -1
                || internal.pendingPhotos.indexOf(photoIndex) !== -1)
            return
        var cell = itemAtIndex(photoIndex)
        if (internal.selectedPhotos.length + internal.pendingPhotos.length
                >= maximumNumberOfSelection)
            return
        if (cell && cell.fullImagePath !== "") {
            internal.append(cell.photoIdx, cell.fullImagePath)
            return
        }
        var row = internal.isArrayModel ? model[photoIndex] : model.get(photoIndex)
        if (!row || row.id === undefined)
            return
        internal.pendingPhotos.push(photoIndex)
        if (cell)
            cell.isLoadingFullImage = true
        _nativeUtils.getCachedAssetPath(row.id, function (success, path) {
            internal.answer(photoIndex, success, path)
        })
    }

    function deselect(photoIndex) {
        internal.dropPending(photoIndex)
        var position = internal.selectedPhotos.indexOf(photoIndex)
        if (position === -1)
            return
        internal.selectedPhotosPaths.splice(position, 1)
        internal.selectedPhotosPathsChanged()
        internal.selectedPhotos.splice(position, 1)
        internal.selectedPhotosChanged()
    }

    function clearSelection() {
        internal.pendingPhotos = []
        internal.selectedPhotosPaths = []
        internal.selectedPhotos = []
        internal.selectedPhotosPathsChanged()
        internal.selectedPhotosChanged()
    }

    flow: GridView.FlowLeftToRight
    // Narrower than one target cell, the grid still shows one column rather than none.
    cellWidth: (flow === GridView.FlowLeftToRight ? width : height) / Math.max(1, columns)
    cellHeight: cellWidth
    maximumFlickVelocity: dp(3000)
    rebound: Transition {
        NumberAnimation {
            properties: "x,y"
            duration: 350
            easing.type: Easing.OutQuad
        }
    }
    model: Sarvo.JsonListModel {
        source: picker._nativeUtils ? picker._nativeUtils.galleryPhotos : []
        keyField: "id"
    }
    delegate: cellComponent

    Component.onCompleted: {
        if (autoFetchGalleryPhotos && _nativeUtils)
            _nativeUtils.fetchGalleryPhotos()
    }

    QtObject {
        id: internal

        property var selectedPhotos: []
        property var selectedPhotosPaths: []
        // Photos whose paths were asked for and have not arrived: they count against the
        // limit and are not asked for twice.
        property var pendingPhotos: []
        readonly property bool isArrayModel: Array.isArray(picker.model)

        function append(photoIndex, path) {
            selectedPhotosPaths.push(path)
            selectedPhotosPathsChanged()
            selectedPhotos.push(photoIndex)
            selectedPhotosChanged()
        }

        function dropPending(photoIndex) {
            var position = pendingPhotos.indexOf(photoIndex)
            if (position !== -1)
                pendingPhotos.splice(position, 1)
            return position !== -1
        }

        function answer(photoIndex, success, path) {
            var cell = picker.itemAtIndex(photoIndex)
            if (cell)
                cell.isLoadingFullImage = false
            // Deselected or cleared while the answer was on its way.
            if (!dropPending(photoIndex))
                return
            if (!success) {
                console.error("ImagePicker: Could not load an image from the device. If you "
                              + "synchronize your photos to iCloud on iOS, check your network "
                              + "connection and iCloud settings.")
                return
            }
            if (cell)
                cell.fullImagePath = path
            append(photoIndex, path)
        }
    }

    AppScrollIndicator {
        id: scrollIndicator

        // Declared inside the grid it would land in the scrolling content item; on the grid
        // itself it stays in view and finds the grid as its flickable.
        parent: picker
    }

    Component {
        id: cellComponent

        Item {
            id: cell

            property int photoIdx: index
            property bool isLoadingFullImage: false
            property string fullImagePath: ""
            readonly property string _thumbnail: internal.isArrayModel
                                                 ? (modelData ? modelData.thumbnailPath : "")
                                                 : (model.thumbnailPath || "")

            width: picker.cellWidth
            height: picker.cellHeight

            function _clicked() {
                if (!image.visible) {
                    // Start a thumbnail that failed or hangs over again.
                    image.source = ""
                    image.source = Qt.binding(function () { return cell._thumbnail })
                    return
                }
                picker.photoClicked(photoIdx)
                if (!picker.autoSelectClickedPhotos)
                    return
                if (overlayContainer.isSelected)
                    picker.deselect(photoIdx)
                else
                    picker.select(photoIdx)
            }

            AppImage {
                id: image

                anchors.fill: parent
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                autoTransform: true
                sourceSize: Qt.size(cell.width, cell.height)
                source: cell._thumbnail
                visible: status === Image.Ready
            }

            Item {
                id: overlayContainer

                readonly property int selectionIndex: internal.selectedPhotos.indexOf(cell.photoIdx)
                readonly property bool isSelected: selectionIndex > -1

                anchors.fill: parent
                visible: isSelected || mouseArea.pressed

                Component.onCompleted: {
                    if (picker.selectionDelegate)
                        picker.selectionDelegate.createObject(overlayContainer)
                }
            }

            MouseArea {
                id: mouseArea

                anchors.fill: parent
                onClicked: cell._clicked()
            }

            AppIcon {
                z: 1
                anchors.centerIn: parent
                iconType: IconType.pictureo
                size: cell.width * 0.2
                visible: !image.visible
            }

            AppActivityIndicator {
                z: 1
                anchors.centerIn: parent
                color: "white"
                visible: image.visible && cell.isLoadingFullImage
            }
        }
    }

    Component {
        id: defaultSelectionDelegate

        Rectangle {
            id: overlay

            readonly property int index: parent ? parent.selectionIndex : -1
            readonly property bool selected: parent ? parent.isSelected : false

            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            color: parent && parent.visible
                   ? Qt.rgba(picker.selectionColor.r, picker.selectionColor.g,
                             picker.selectionColor.b, 0.5)
                   : Qt.rgba(0.5, 0.5, 0.5, 0)

            Rectangle {
                width: dp(24)
                height: width
                radius: width / 2
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: dp(5)
                anchors.bottomMargin: dp(5)
                color: picker.selectionColor
                visible: overlay.selected

                AppText {
                    anchors.centerIn: parent
                    text: overlay.index + 1
                    font.pixelSize: sp(10)
                    color: picker.selectionTintColor
                }
            }
        }
    }
}
