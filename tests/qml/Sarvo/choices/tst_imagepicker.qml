import QtQuick
import QtTest
import Sarvo 4.0

// ImagePicker: the empty desktop gallery, and against a gallery played by the test (the
// platform's photo list and its path answers): selection by click in order, the limit,
// deselection and clearing, cached paths, failed answers, thumbnails that do not load, the
// script-array model and the cell size.
TestCase {
    id: testCase
    name: "ImagePicker"
    width: 400
    height: 600
    when: windowShown
    visible: true

    function dp(value) { return value }
    function sp(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    // Plays the platform's gallery: a photo list and path requests answered by the test.
    Component {
        id: galleryComponent
        QtObject {
            property var galleryPhotos: []
            property int fetchCount: 0
            property var requests: []

            function fetchGalleryPhotos() {
                ++fetchCount
            }

            function getCachedAssetPath(id, callback) {
                requests.push({ "id": id, "callback": callback })
                requestsChanged()
            }

            function answer(id, success) {
                for (var i = 0; i < requests.length; ++i) {
                    if (requests[i].id === id) {
                        var request = requests.splice(i, 1)[0]
                        requestsChanged()
                        request.callback(success, success ? "/photos/" + id + ".jpg" : "")
                        return
                    }
                }
                fail("no request for " + id)
            }
        }
    }

    Component {
        id: pickerComponent
        ImagePicker {
            width: 400
            height: 600
        }
    }

    SignalSpy { id: clickedSpy; signalName: "photoClicked" }
    SignalSpy { id: selectionSpy; signalName: "selectionChanged" }
    SignalSpy { id: indicesSpy; signalName: "selectionIndicesChanged" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
    }

    function init() {
        Theme.reset(false)
        clickedSpy.clear()
        selectionSpy.clear()
        indicesSpy.clear()
    }

    function photos(count, broken) {
        var list = []
        for (var i = 0; i < count; ++i) {
            list.push({ "id": "p" + i,
                        "thumbnailPath": broken && broken.indexOf(i) !== -1
                                         ? Qt.resolvedUrl("data/missing.png")
                                         : Qt.resolvedUrl("../images/data/square.png") })
        }
        return list
    }

    function createWithGallery(count, properties, broken) {
        var gallery = createTemporaryObject(galleryComponent, testCase)
        gallery.galleryPhotos = photos(count, broken)
        var options = properties || {}
        options._nativeUtils = gallery
        var picker = createTemporaryObject(pickerComponent, testCase, options)
        clickedSpy.target = picker
        selectionSpy.target = picker
        indicesSpy.target = picker
        compare(picker.count, count)
        return { picker: picker, gallery: gallery }
    }

    function cell(picker, index) {
        var item = null
        tryVerify(function () {
            item = picker.itemAtIndex(index)
            return item !== null && item.children[0].visible
        }, 5000, "thumbnail " + index + " shown")
        return item
    }

    function clickPhoto(picker, index) {
        var item = cell(picker, index)
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function selectByClick(setup, index) {
        clickPhoto(setup.picker, index)
        setup.gallery.answer("p" + index, true)
    }

    function badgeText(picker, index) {
        var overlay = picker.itemAtIndex(index).children[1].children[0]
        var badge = overlay.children[0]
        return badge.visible ? badge.children[0].text : ""
    }

    function test_desktopGalleryIsEmpty() {
        var picker = createTemporaryObject(pickerComponent, testCase)
        compare(picker._nativeUtils, NativeUtils)
        compare(picker.count, 0)
        compare(picker.selection, [])
        compare(picker.selectedCount, 0)
        picker.select(0)
        compare(picker.selection, [])
    }

    function test_fetchOnCompletion_data() {
        return [
            { tag: "automatic", auto: true, fetches: 1 },
            { tag: "not automatic", auto: false, fetches: 0 },
        ]
    }

    function test_fetchOnCompletion(data) {
        var setup = createWithGallery(3, { autoFetchGalleryPhotos: data.auto })
        compare(setup.gallery.fetchCount, data.fetches)
    }

    function test_galleryUpdatesKeepCells() {
        var setup = createWithGallery(3)
        var first = cell(setup.picker, 0)
        var list = photos(5)
        setup.gallery.galleryPhotos = list
        compare(setup.picker.count, 5)
        compare(setup.picker.itemAtIndex(0), first)
    }

    // The gallery changes under a selection (a photo taken, one deleted, a new order): the
    // selected indices follow their photos, and a photo that left the gallery leaves the
    // selection with its path.
    // The grid applies a changed model to its cells when it lays them out next.
    function badgeIs(picker, index, text) {
        tryVerify(function () { return badgeText(picker, index) === text }, 5000,
                  "badge of " + index + " reads '" + text + "'")
    }

    function test_selectionFollowsTheGallery() {
        var setup = createWithGallery(5)
        var picker = setup.picker
        selectByClick(setup, 3)
        selectByClick(setup, 1)
        compare(picker.selectionIndices, [3, 1])
        function reorder(ids) {
            var all = photos(6)
            all[5].id = "new"
            var list = []
            for (var i = 0; i < ids.length; ++i) {
                for (var j = 0; j < all.length; ++j) {
                    if (all[j].id === ids[i])
                        list.push(all[j])
                }
            }
            setup.gallery.galleryPhotos = list
            compare(picker.count, ids.length)
        }

        reorder(["p0", "new", "p1", "p2", "p3", "p4"])
        compare(picker.selectionIndices, [4, 2])
        compare(picker.selection, ["/photos/p3.jpg", "/photos/p1.jpg"])
        badgeIs(picker, 4, "1")
        badgeIs(picker, 2, "2")
        badgeIs(picker, 3, "")

        reorder(["p4", "p3", "p2", "new", "p1", "p0"])
        compare(picker.selectionIndices, [1, 4])
        badgeIs(picker, 1, "1")

        reorder(["p4", "p2", "new", "p1", "p0"])
        compare(picker.selectionIndices, [3])
        compare(picker.selection, ["/photos/p1.jpg"])
        compare(picker.selectedCount, 1)
        badgeIs(picker, 3, "1")

        // Deselecting by the new index works.
        picker.deselect(3)
        compare(picker.selection, [])
    }

    // A path that arrives after its photo moved selects the photo at its new place.
    function test_answerAfterTheGalleryChanged() {
        var setup = createWithGallery(3)
        var picker = setup.picker
        clickPhoto(picker, 2)
        var list = photos(3)
        setup.gallery.galleryPhotos = [list[2], list[0], list[1]]
        setup.gallery.answer("p2", true)
        compare(picker.selectionIndices, [0])
        compare(picker.selection, ["/photos/p2.jpg"])
    }

    function test_clickSelects() {
        var setup = createWithGallery(4)
        var picker = setup.picker
        clickPhoto(picker, 2)
        compare(clickedSpy.count, 1)
        compare(clickedSpy.signalArguments[0][0], 2)
        compare(setup.gallery.requests.length, 1)
        compare(setup.gallery.requests[0].id, "p2")
        var item = picker.itemAtIndex(2)
        compare(item.isLoadingFullImage, true)
        compare(item.children[4].visible, true, "activity indicator")
        // Nothing is selected before the path arrives.
        compare(picker.selectedCount, 0)
        setup.gallery.answer("p2", true)
        compare(item.isLoadingFullImage, false)
        compare(item.children[4].visible, false)
        compare(picker.selection, ["/photos/p2.jpg"])
        compare(picker.selectionIndices, [2])
        compare(picker.selectedCount, 1)
        verify(selectionSpy.count > 0)
        verify(indicesSpy.count > 0)
        compare(badgeText(picker, 2), "1")
        // A second click deselects.
        clickPhoto(picker, 2)
        compare(picker.selection, [])
        compare(setup.gallery.requests.length, 0)
    }

    function test_limit() {
        var setup = createWithGallery(12, { maximumNumberOfSelection: 10 })
        var picker = setup.picker
        for (var i = 0; i < 10; ++i)
            selectByClick(setup, i)
        compare(picker.selectedCount, 10)
        clickPhoto(picker, 10)
        compare(setup.gallery.requests.length, 0)
        compare(picker.selectedCount, 10)
        compare(clickedSpy.count, 11)
        picker.deselect(4)
        selectByClick(setup, 10)
        compare(picker.selectedCount, 10)
        compare(picker.selectionIndices, [0, 1, 2, 3, 5, 6, 7, 8, 9, 10])
    }

    function test_pendingCountsAgainstLimit() {
        var setup = createWithGallery(4, { maximumNumberOfSelection: 2 })
        var picker = setup.picker
        clickPhoto(picker, 0)
        clickPhoto(picker, 1)
        clickPhoto(picker, 2)
        compare(setup.gallery.requests.length, 2)
        // A photo waiting for its path is not asked for twice.
        picker.select(0)
        compare(setup.gallery.requests.length, 2)
        setup.gallery.answer("p1", true)
        setup.gallery.answer("p0", true)
        compare(picker.selectionIndices, [1, 0])
    }

    function test_deselectFirstOfThree() {
        var setup = createWithGallery(5)
        var picker = setup.picker
        selectByClick(setup, 3)
        selectByClick(setup, 0)
        selectByClick(setup, 4)
        compare(picker.selectionIndices, [3, 0, 4])
        compare([badgeText(picker, 3), badgeText(picker, 0), badgeText(picker, 4)],
                ["1", "2", "3"])
        picker.deselect(3)
        compare(picker.selection, ["/photos/p0.jpg", "/photos/p4.jpg"])
        compare(picker.selectionIndices, [0, 4])
        compare([badgeText(picker, 3), badgeText(picker, 0), badgeText(picker, 4)],
                ["", "1", "2"])
        compare(picker.itemAtIndex(3).children[1].visible, false)
        // Deselecting a photo that is not selected changes nothing.
        selectionSpy.clear()
        picker.deselect(1)
        compare(selectionSpy.count, 0)
        compare(picker.selectedCount, 2)
    }

    function test_clearSelection_data() {
        return [
            { tag: "nothing selected", selected: [] },
            { tag: "two selected", selected: [1, 2] },
        ]
    }

    function test_clearSelection(data) {
        var setup = createWithGallery(3)
        for (var i = 0; i < data.selected.length; ++i)
            selectByClick(setup, data.selected[i])
        selectionSpy.clear()
        indicesSpy.clear()
        setup.picker.clearSelection()
        compare(setup.picker.selection, [])
        compare(setup.picker.selectionIndices, [])
        compare(setup.picker.selectedCount, 0)
        verify(selectionSpy.count > 0)
        verify(indicesSpy.count > 0)
    }

    function test_answerAfterClearIsDropped() {
        var setup = createWithGallery(3)
        clickPhoto(setup.picker, 1)
        setup.picker.clearSelection()
        setup.gallery.answer("p1", true)
        compare(setup.picker.selection, [])
        compare(setup.picker.itemAtIndex(1).isLoadingFullImage, false)
    }

    function test_noAutoSelect() {
        var setup = createWithGallery(3, { autoSelectClickedPhotos: false })
        clickPhoto(setup.picker, 1)
        compare(clickedSpy.count, 1)
        compare(setup.gallery.requests.length, 0)
        // The application decides in its own handler.
        setup.picker.select(1)
        setup.gallery.answer("p1", true)
        compare(setup.picker.selectionIndices, [1])
        clickPhoto(setup.picker, 1)
        compare(setup.picker.selectionIndices, [1])
        setup.picker.deselect(1)
        compare(setup.picker.selectionIndices, [])
    }

    function test_cachedPathOnReselect() {
        var setup = createWithGallery(3)
        selectByClick(setup, 2)
        clickPhoto(setup.picker, 2)
        compare(setup.picker.selectedCount, 0)
        clickPhoto(setup.picker, 2)
        compare(setup.gallery.requests.length, 0)
        compare(setup.picker.selection, ["/photos/p2.jpg"])
    }

    function test_failedAnswer() {
        var setup = createWithGallery(3)
        clickPhoto(setup.picker, 0)
        setup.gallery.answer("p0", false)
        compare(setup.picker.selectedCount, 0)
        compare(setup.picker.itemAtIndex(0).isLoadingFullImage, false)
        compare(setup.picker.itemAtIndex(0).fullImagePath, "")
        // A later try asks again.
        clickPhoto(setup.picker, 0)
        compare(setup.gallery.requests.length, 1)
    }

    function test_brokenThumbnail() {
        var setup = createWithGallery(3, {}, [1])
        var broken = null
        tryVerify(function () {
            broken = setup.picker.itemAtIndex(1)
            return broken !== null && broken.children[0].status !== Image.Loading
        })
        var image = broken.children[0]
        var placeholder = broken.children[3]
        verify(!image.visible)
        verify(placeholder.visible)
        compare(placeholder.iconType, IconType.pictureo)
        mouseClick(broken, broken.width / 2, broken.height / 2)
        compare(clickedSpy.count, 0)
        compare(setup.gallery.requests.length, 0)
        // The retry asks for the thumbnail again.
        compare(image.source, Qt.resolvedUrl("data/missing.png"))
    }

    function test_arrayModel() {
        var setup = createWithGallery(0)
        var picker = setup.picker
        picker.model = photos(3)
        verify(picker._internal.isArrayModel)
        compare(picker.count, 3)
        selectByClick(setup, 1)
        compare(picker.selection, ["/photos/p1.jpg"])
    }

    function test_cells_data() {
        return [
            { tag: "250 wide", width: 250, height: 600, target: 100, columns: 2, cell: 125 },
            { tag: "400 wide", width: 400, height: 600, target: 100, columns: 4, cell: 100 },
            { tag: "narrow", width: 80, height: 600, target: 100, columns: 0, cell: 80 },
            { tag: "top to bottom", width: 400, height: 300, target: 100, columns: 3,
              cell: 100, flow: GridView.FlowTopToBottom },
        ]
    }

    function test_cells(data) {
        var options = { width: data.width, height: data.height, targetCellSize: data.target }
        if (data.flow !== undefined)
            options.flow = data.flow
        var setup = createWithGallery(2, options)
        compare(setup.picker.columns, data.columns)
        compare(setup.picker.cellWidth, data.cell)
        compare(setup.picker.cellHeight, data.cell)
        var item = cell(setup.picker, 0)
        compare(item.children[0].sourceSize.width, data.cell)
        compare(item.children[0].fillMode, Image.PreserveAspectCrop)
    }

    function test_scrollIndicatorFollowsGrid() {
        var setup = createWithGallery(40, { height: 200 })
        var picker = setup.picker
        var indicator = null
        for (var i = 0; i < picker.children.length; ++i) {
            if (picker.children[i].flickable !== undefined)
                indicator = picker.children[i]
        }
        verify(indicator !== null, "indicator on the grid itself")
        compare(indicator.flickable, picker)
        compare(picker.scrollIndicatorVisible, false)
        picker.flick(0, -2000)
        tryCompare(picker, "scrollIndicatorVisible", true)
        verify(indicator.y >= 0 && indicator.y + indicator.height <= picker.height)
        tryCompare(picker, "moving", false)
    }
}
