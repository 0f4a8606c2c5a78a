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
        var row = internal.row(photoIndex)
        if (!row || row.id === undefined)
            return
        var id = row.id
        if (internal.selectedIds.indexOf(id) !== -1 || internal.pendingPhotos.indexOf(id) !== -1)
            return
        var cell = itemAtIndex(photoIndex)
        if (internal.selectedPhotos.length + internal.pendingPhotos.length
                >= maximumNumberOfSelection)
            return
        if (cell && cell.fullImagePath !== "") {
            internal.append(cell.photoIdx, id, cell.fullImagePath)
            return
        }
        internal.pendingPhotos.push(id)
        if (cell)
            cell.isLoadingFullImage = true
        _nativeUtils.getCachedAssetPath(id, function (success, path) {
            internal.answer(id, success, path)
        })
    }

    function deselect(photoIndex) {
        var row = internal.row(photoIndex)
        if (row && row.id !== undefined)
            internal.dropPending(row.id)
        var position = internal.selectedPhotos.indexOf(photoIndex)
        if (position === -1)
            return
        internal.remove(position)
    }

    function clearSelection() {
        internal.pendingPhotos = []
        internal.selectedIds = []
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
        source: picker._nativeUtils ? picker._nativeUtils.galleryPhotos : [] // qmllint disable type
        keyField: "id"
    }
    delegate: cellComponent

    Component.onCompleted: {
        if (autoFetchGalleryPhotos && _nativeUtils)
            _nativeUtils.fetchGalleryPhotos() // qmllint disable type
    }

    QtObject {
        id: internal

        property var selectedPhotos: []
        property var selectedPhotosPaths: []
        // The gallery's identifiers of the selected photos, position for position: the
        // gallery may change under the selection, and the indices follow the photos.
        property var selectedIds: []
        // Identifiers of photos whose paths were asked for and have not arrived: they count
        // against the limit and are not asked for twice.
        property var pendingPhotos: []
        readonly property bool isArrayModel: Array.isArray(picker.model)

        function row(photoIndex) {
            if (!picker.model || photoIndex < 0)
                return null
            return isArrayModel ? picker.model[photoIndex] : picker.model.get(photoIndex)
        }

        function rowCount() {
            if (!picker.model)
                return 0
            return isArrayModel ? picker.model.length : picker.model.count
        }

        function indexOfId(id) {
            for (var i = 0, count = rowCount(); i < count; ++i) {
                var r = row(i)
                if (r && r.id === id)
                    return i
            }
            return -1
        }

        function append(photoIndex, id, path) {
            selectedIds.push(id)
            selectedPhotosPaths.push(path)
            selectedPhotosPathsChanged()
            selectedPhotos.push(photoIndex)
            selectedPhotosChanged()
        }

        function remove(position) {
            selectedIds.splice(position, 1)
            selectedPhotosPaths.splice(position, 1)
            selectedPhotosPathsChanged()
            selectedPhotos.splice(position, 1)
            selectedPhotosChanged()
        }

        // After the gallery changed: every selected photo gets its new index, and a photo
        // that left the gallery leaves the selection.
        function followGallery() {
            var indices = []
            var ids = []
            var paths = []
            for (var i = 0; i < selectedIds.length; ++i) {
                var index = indexOfId(selectedIds[i])
                if (index === -1)
                    continue
                indices.push(index)
                ids.push(selectedIds[i])
                paths.push(selectedPhotosPaths[i])
            }
            var pending = pendingPhotos.filter(function (id) { return indexOfId(id) !== -1 })
            pendingPhotos = pending
            if (JSON.stringify(indices) === JSON.stringify(selectedPhotos)
                    && paths.length === selectedPhotosPaths.length)
                return
            selectedIds = ids
            selectedPhotosPaths = paths
            selectedPhotos = indices
        }

        function dropPending(id) {
            var position = pendingPhotos.indexOf(id)
            if (position !== -1)
                pendingPhotos.splice(position, 1)
            return position !== -1
        }

        function answer(id, success, path) {
            var photoIndex = indexOfId(id)
            var cell = photoIndex !== -1 ? picker.itemAtIndex(photoIndex) : null
            if (cell)
                cell.isLoadingFullImage = false
            // Deselected, cleared or gone from the gallery while the answer was on its way.
            if (!dropPending(id) || photoIndex === -1)
                return
            if (!success) {
                console.error("ImagePicker: Could not load an image from the device. If you "
                              + "synchronize your photos to iCloud on iOS, check your network "
                              + "connection and iCloud settings.")
                return
            }
            if (cell)
                cell.fullImagePath = path
            append(photoIndex, id, path)
        }
    }

    Connections {
        target: internal.isArrayModel ? null : picker.model
        ignoreUnknownSignals: true
        function onRowsInserted() { internal.followGallery() }
        function onRowsRemoved() { internal.followGallery() }
        function onRowsMoved() { internal.followGallery() }
        function onModelReset() { internal.followGallery() }
        function onLayoutChanged() { internal.followGallery() }
    }

    onModelChanged: internal.followGallery()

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
                sourceSize: Qt.size(cell.width, cell.height) // qmllint disable type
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

            readonly property int index: parent ? parent.selectionIndex : -1 // qmllint disable type
            readonly property bool selected: parent ? parent.isSelected : false // qmllint disable type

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
