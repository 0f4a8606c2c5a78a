import QtQuick
import QtTest
import Sarvo 4.0
import ZoluTest 1.0

// Every main screen of the application's window as a person sees it, drawn under the X
// server at a desktop size and at the narrowest size, against the fake Jira with realistic
// data: long summaries, text beyond ASCII, a busy day. Each screen is kept as a screenshot in
// $SARVO_TEST_ARTEFACTS and checked for what a picture shows: no text cut off at the window's
// edge, no blank picture, no back arrow where there is nothing to go back to, English texts.
TestCase {
    id: testCase
    name: "Screens"
    when: windowShown

    // How long a wait may take before it counts as failed: the whole application runs here,
    // and on a loaded machine its answers and frames come late.
    readonly property int patience: 60000

    property var window: null
    property string sizeName: ""

    FakeJira { id: jira }

    function object(name) {
        return findChild(window, name)
    }

    function jiraTime(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function at(daysBack, hours, minutes) {
        var date = new Date()
        date.setDate(date.getDate() - daysBack)
        date.setHours(hours, minutes, 0, 0)
        return date
    }

    function initTestCase() {
        verify(jira.start())
        jira.addUser({ name: "anna", password: "secret", accountId: "acc-anna",
                       displayName: "Anna Müller-Lüdenscheidt" })
        var summaries = [
            "Überarbeitung der Zeiterfassung für das Quartalsende – Abstimmung mit Buchhaltung und Controlling",
            "Fix the login",
            "Prepare the release notes for version 4.2 including the migration guide for self-hosted customers",
            "Café menu: ½ price on Fridays ☕",
        ]
        for (var i = 0; i < summaries.length; ++i) {
            jira.addIssue({ id: String(10001 + i), key: "OPERATIONS-" + (1201 + i),
                            summary: summaries[i], status: i % 2 ? "Done" : "In Progress",
                            statusColor: i % 2 ? "green" : "yellow",
                            description: "Steps:\n1. Öffnen\n2. Prüfen" })
        }
        // A busy day, and a few before it.
        for (var w = 0; w < 12; ++w) {
            jira.addWorklog({ issueId: String(10001 + w % 4), author: "anna",
                              started: jiraTime(at(0, 7 + w, 0)), timeSpentSeconds: 1800 + 60 * w,
                              comment: w % 3 ? "Abstimmung mit dem Team über die nächsten Schritte und offene Fragen" : "" })
        }
        for (var d = 1; d < 4; ++d) {
            jira.addWorklog({ issueId: "10002", author: "anna", started: jiraTime(at(d, 9, 30)),
                              timeSpentSeconds: 7200, comment: "Review" })
        }
        // Someone who has logged nothing yet.
        jira.addUser({ name: "bert", password: "secret", accountId: "acc-bert",
                       displayName: "Bert Neu" })
        jira.setJqlResult("issuekey in issueHistory()", ["10001", "10002", "10003"])
        jira.addFilter("Sprint board of the operations team (current and next sprint)",
                       "ORDER BY created DESC")
    }

    function createWindow(width, height) {
        var store = Qt.createQmlObject("import Sarvo 4.0; Storage {}", testCase)
        store.clearAll()
        store.destroy()
        var component = Qt.createComponent("qrc:/qml/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        // Nothing the hints say is under test here.
        window.settings.setValue("firstAddedWorklog", true)
        window.settings.setValue("firstWorklogEdit", true)
        window.width = Math.max(width, window.minimumWidth)
        window.height = Math.max(height, window.minimumHeight)
        window.visible = true
        tryVerify(function () { return object("dataModel").initialized }, patience)
    }

    function destroyWindow() {
        var model = object("dataModel")
        tryVerify(function () { return !model.loading }, patience)
        model.dispatcher = null
        window.destroy()
        window = null
        wait(0)
    }

    function effectivelyVisible(item) {
        for (var it = item; it; it = it.parent) {
            if (it.visible === false || it.opacity === 0)
                return false
        }
        return true
    }

    function visit(root, action) {
        if (!root || root.visible === false || root.opacity === 0)
            return
        action(root)
        var children = root.children || []
        for (var i = 0; i < children.length; ++i)
            visit(children[i], action)
    }

    function isText(item) {
        return typeof item.text === "string" && item.contentWidth !== undefined
                && item.font !== undefined && item.horizontalAlignment !== undefined
                && item.wrapMode !== undefined
    }

    function isPicture(item) {
        return item.status !== undefined && item.sourceSize !== undefined
                && item.fillMode !== undefined && item.progress !== undefined
    }

    // Texts that begin inside the window and run over its left or right edge.
    function cutTexts() {
        var cut = []
        var W = window.contentItem.width
        var H = window.contentItem.height
        visit(window.contentItem, function (item) {
            if (!isText(item) || item.text === "" || item.contentWidth <= 0)
                return
            var p = item.mapToItem(window.contentItem, 0, 0)
            if (p.y + item.height <= 0 || p.y >= H)
                return
            var cw = item.contentWidth
            var offset = 0
            if (item.horizontalAlignment === Text.AlignRight)
                offset = item.width - cw
            else if (item.horizontalAlignment === Text.AlignHCenter)
                offset = (item.width - cw) / 2
            // What an item that clips (a text field, a list) hides is not cut by the window.
            var shown = clippedByItems(item, { x0: p.x + offset, y0: p.y,
                                               x1: p.x + offset + cw, y1: p.y + item.height })
            var x0 = shown.x0
            var x1 = shown.x1
            if (x1 <= 0 || x0 >= W || x1 <= x0)
                return
            if (x0 < -1 || x1 > W + 1)
                cut.push(JSON.stringify(item.text).substring(0, 60) + " at " + Math.round(x0)
                         + ".." + Math.round(x1) + " of " + W)
        })
        return cut
    }

    // The rectangle r (window coordinates, edges x0, y0, x1, y1) less what the item and the
    // items above it that clip hide of it.
    function clippedByItems(item, r) {
        for (var it = item; it && it !== window.contentItem; it = it.parent) {
            if (!it.clip)
                continue
            var c = it.mapToItem(window.contentItem, 0, 0)
            r.x0 = Math.max(r.x0, c.x)
            r.y0 = Math.max(r.y0, c.y)
            r.x1 = Math.min(r.x1, c.x + it.width)
            r.y1 = Math.min(r.y1, c.y + it.height)
        }
        return r
    }

    // The part of the item that can be seen: inside the window and inside every item that clips
    // it (a list hides the rows scrolled out of it).
    function shownRect(item) {
        var p = item.mapToItem(window.contentItem, 0, 0)
        return clippedByItems(item, { x0: Math.max(p.x, 0), y0: Math.max(p.y, 0),
                                      x1: Math.min(p.x + item.width, window.contentItem.width),
                                      y1: Math.min(p.y + item.height, window.contentItem.height) })
    }

    function pictures() {
        var found = []
        visit(window.contentItem, function (item) {
            if (!isPicture(item) || String(item.source) === "" || item.width < 6 || item.height < 6)
                return
            var r = shownRect(item)
            if (r.x1 > r.x0 && r.y1 > r.y0)
                found.push(item)
        })
        return found
    }

    // Where each picture on the screen is and how far it got, taken beside a grab so that the
    // grab is judged against the pictures it shows (rows made again later start theirs anew).
    // A picture is shown whole unless an edge cuts more than a pixel off it.
    function pictureRecords() {
        return pictures().map(function (item) {
            var p = item.mapToItem(window.contentItem, 0, 0)
            var r = shownRect(item)
            var whole = r.x0 - p.x <= 1 && r.y0 - p.y <= 1
                    && p.x + item.width - r.x1 <= 1 && p.y + item.height - r.y1 <= 1
            return { source: String(item.source), status: item.status, whole: whole,
                     x: p.x, y: p.y, width: item.width, height: item.height }
        })
    }

    function blankPictures(image, records) {
        var blank = []
        for (var i = 0; i < records.length; ++i) {
            var item = records[i]
            if (item.status !== Image.Ready) {
                blank.push(item.source + " (failed)")
                continue
            }
            // What is left of a picture cut by an edge may be a stretch of its border.
            if (!item.whole)
                continue
            var colours = {}
            var count = 0
            for (var y = 1; y < item.height - 1; y += Math.max(1, Math.floor(item.height / 8))) {
                for (var x = 1; x < item.width - 1; x += Math.max(1, Math.floor(item.width / 8))) {
                    var px = Math.round(item.x + x), py = Math.round(item.y + y)
                    if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                        continue
                    var c = String(image.pixel(px, py))
                    if (!colours[c]) {
                        colours[c] = true
                        ++count
                    }
                }
            }
            if (count < 2)
                blank.push(item.source + " at " + Math.round(item.x) + "," + Math.round(item.y)
                           + " (" + Math.round(item.width) + "x" + Math.round(item.height) + ")")
        }
        return blank
    }

    // Navigation bars on the screen that show a way back.
    // Back arrows drawn on the screen: the navigation bars' back icons that are shown inside
    // the window, whatever the bars believe.
    function backArrows() {
        var count = 0
        var W = window.contentItem.width
        visit(window.contentItem, function (item) {
            if (item.iconType === undefined || item.iconType !== IconType.angleleft
                    || !effectivelyVisible(item) || item.width <= 0)
                return
            var p = item.mapToItem(window.contentItem, 0, 0)
            if (p.x + item.width > 0 && p.x < W && p.y + item.height > 0
                    && p.y < window.contentItem.height)
                ++count
        })
        return count
    }

    // Pictures come over the network; the screen is judged once every one of them has ended.
    function settle() {
        tryVerify(function () {
            var list = pictures()
            for (var i = 0; i < list.length; ++i) {
                if (list[i].status === Image.Loading || list[i].status === Image.Null)
                    return false
            }
            var busy = false
            visit(window.contentItem, function (item) {
                if (item.busy === true && item.depth !== undefined)
                    busy = true
            })
            return !busy && !object("dataModel").loading
        }, patience)
        waitForRendering(window.contentItem)
        // Then the screen has come to rest: rows that moved, rows made again after a late model
        // update and pictures that arrived late show in two grabs in a row alike, with the same
        // pictures, none of them still on its way. The grab is the one judged, with the
        // pictures taken beside it.
        var image = grabImage(window.contentItem)
        var records = JSON.stringify(pictureRecords())
        tryVerify(function () {
            var next = grabImage(window.contentItem)
            var nextRecords = JSON.stringify(pictureRecords())
            var same = next.equals(image) && nextRecords === records
            image = next
            records = nextRecords
            return same && JSON.parse(records).every(function (record) {
                return record.status !== Image.Loading && record.status !== Image.Null
            })
        }, patience)
        return { image: image, pictures: JSON.parse(records) }
    }

    function shoot(name, expectBack) {
        // A picture whose status says it has arrived can still be drawn a frame later on a
        // loaded machine: the screen is judged once its pictures show, or when patience ends.
        var settled = settle()
        var blank = blankPictures(settled.image, settled.pictures)
        var deadline = Date.now() + patience
        while (blank.length > 0 && Date.now() < deadline) {
            wait(50)
            settled = settle()
            blank = blankPictures(settled.image, settled.pictures)
        }
        var image = settled.image
        var dir = system.env.SARVO_TEST_ARTEFACTS
        if (dir)
            image.save(dir + "/screen-" + sizeName + "-" + name + ".png")
        var cut = cutTexts()
        verify(cut.length === 0, name + ": text cut off at the window's edge: " + cut.join("; "))
        verify(blank.length === 0, name + ": blank pictures: " + blank.join("; "))
        if (expectBack === false)
            compare(backArrows(), 0, name + ": a back arrow with nothing to go back to")
        else if (expectBack === true)
            verify(backArrows() > 0, name + ": no way back")
        return image
    }

    function windowRect(item) {
        var p = item.mapToItem(window.contentItem, 0, 0)
        return { x: p.x, y: p.y, width: item.width, height: item.height }
    }

    // Pixels of the given colour in the part of the text's box that its glyphs use.
    function pixelsOfColour(image, item, colour) {
        var r = windowRect(item)
        var count = 0
        for (var y = Math.ceil(r.y); y < r.y + r.height && y < image.height; ++y) {
            for (var x = Math.ceil(r.x); x < r.x + Math.min(item.width, item.contentWidth)
                 && x < image.width; ++x) {
                if (Qt.colorEqual(image.pixel(x, y), colour))
                    ++count
            }
        }
        return count
    }

    // Every text of the totals header on one line.
    function checkTotalsHeader(timing) {
        var header = timing.totalsHeader
        var wrapped = []
        visit(header, function (item) {
            if (isText(item) && item.text !== "" && item.lineCount !== 1)
                wrapped.push(item.text + " (" + item.lineCount + " lines)")
        })
        verify(wrapped.length === 0, "totals broken over lines: " + wrapped.join("; "))
        // Beside the editor the header stays in its own column.
        var list = windowRect(timing.listView)
        var band = windowRect(header)
        if (stack(0).splitViewActive) {
            verify(band.x >= list.x - 1 && band.x + band.width <= list.x + list.width + 1,
                   "the header reaches out of its column: " + JSON.stringify(band) + " in "
                   + JSON.stringify(list))
        }
    }

    // The scroll bar at the list's right edge and as high as the list, over none of the
    // duration badges.
    function checkScrollBar(timing) {
        var bar = timing.scrollBar
        verify(bar.visible, "the busy list shows its scroll bar")
        var list = windowRect(timing.listView)
        var r = windowRect(bar)
        fuzzyCompare(r.x + r.width, list.x + list.width, 1)
        fuzzyCompare(r.y, list.y, 1)
        fuzzyCompare(r.height, list.height, 1)
        var covered = []
        visit(timing.listView.contentItem, function (item) {
            if (!isText(item) || !/^(\d+[hms] ?)+$/.test(item.text))
                return
            var t = windowRect(item)
            if (t.y + t.height <= list.y || t.y >= list.y + list.height)
                return
            var right = t.x + (item.horizontalAlignment === Text.AlignLeft ? item.contentWidth
                                                                          : item.width)
            if (right > r.x)
                covered.push(item.text + " ends at " + Math.round(right))
        })
        verify(covered.length === 0, "badges under the scroll bar at " + Math.round(r.x) + ": "
               + covered.join("; "))
    }

    function profileImage(timing) {
        var found = null
        visit(timing.totalsHeader, function (item) {
            if (item._placeholder !== undefined)
                found = item
        })
        return found
    }

    // The signed-in user's picture, not the silhouette.
    function checkAvatar(timing) {
        var avatar = profileImage(timing)
        verify(avatar)
        verify(String(avatar.source) !== "", "the profile names an avatar")
        tryVerify(function () { return avatar.img.status === Image.Ready }, patience,
                  "the avatar loads")
        verify(!avatar._placeholder.visible, "the silhouette gives way to the avatar")
    }

    function stack(index) {
        var navigation = object("navigation")
        return navigation.getNavigationItem(index).navigationStack
    }

    function show(index) {
        object("navigation").currentIndex = index
        tryVerify(function () { return stack(index) && stack(index).currentPage }, 5000)
        return stack(index).currentPage
    }

    function resize(size) {
        sizeName = size.tag
        window.width = Math.max(size.width, window.minimumWidth)
        window.height = Math.max(size.height, window.minimumHeight)
        waitForRendering(window.contentItem)
    }

    readonly property var sizes: [
        { tag: "desktop", width: 1280, height: 800 },
        { tag: "narrow", width: 0, height: 700 },
    ]

    // One window for every screen and size: the sign-in page's browser engine is made once.
    function test_screens() {
        createWindow(sizes[0].width, sizes[0].height)
        var login = object("loginLoader")
        tryVerify(function () { return login.item !== null }, patience)
        // The two segments' labels are readable and keep their size when the other is chosen.
        var tabBar = login.item.tabBar
        function labelSizes() {
            var sizes = []
            visit(tabBar, function (item) {
                if (isText(item) && item.text !== "")
                    sizes.push(item.font.pixelSize)
            })
            return sizes
        }
        // The cloud tab first, as the window opens: the authorisation page in the embedded
        // browser (the tests reach no authorisation server, so it shows its failure).
        for (var c = 0; c < sizes.length; ++c) {
            resize(sizes[c])
            shoot("signin-cloud", null)
        }
        resize(sizes[0])
        var before = labelSizes()
        compare(before.length, 2)
        for (var l = 0; l < before.length; ++l)
            verify(before[l] >= window.sp(12), "tab label of " + before[l] + " px")
        mouseClick(tabBar.itemAt(1))
        tryVerify(function () { return !login.item.isCloudLogin }, 5000)
        compare(tabBar.currentIndex, 1)
        compare(labelSizes(), before)
        for (var s = 0; s < sizes.length; ++s) {
            resize(sizes[s])
            shoot("signin-server", null)
        }

        object("logic").login(false, jira.baseUrl, "anna", "secret")
        tryVerify(function () { return object("dataModel").initialDataLoaded }, patience)
        var navigation = object("navigation")
        compare([0, 1, 2, 3, 4].map(function (i) { return navigation.getNavigationItem(i).title }),
                ["Worklogs", "Search", "Filters", "Favorites", "More"])
        object("logic").startNewWorklog("10001")
        for (s = 0; s < sizes.length; ++s) {
            resize(sizes[s])
            screensOfTheSignedIn()
        }

        // Signed out and in again as someone with no worklogs: the empty list, and the new
        // user's avatar in place of the silhouette.
        object("logic").logout()
        tryVerify(function () { return login.item !== null }, patience)
        login.item.isCloudLogin = false
        compare(login.item.tabBar.currentIndex, 1, "the server tab shows as chosen")
        object("logic").login(false, jira.baseUrl, "bert", "secret")
        tryVerify(function () { return object("dataModel").initialDataLoaded }, patience)
        for (s = 0; s < sizes.length; ++s) {
            resize(sizes[s])
            var timing = show(0)
            var emptyView = null
            visit(timing.listView, function (item) {
                if (item.headerText !== undefined && item.detailText !== undefined)
                    emptyView = item
            })
            verify(emptyView, "the list shows its empty view")
            compare(emptyView.headerText, "No worklogs right now")
            compare(timing.listView.count, 0)
            compare(timing.totalsHeader.weekText, "0s")
            shoot("worklogs-empty", false)
            checkAvatar(timing)
            verify(!timing.scrollBar.visible, "an empty list shows no scroll bar")
        }
    }

    function screensOfTheSignedIn() {
        // The worklogs of a busy day with a running timer.
        var timing = show(0)
        tryVerify(function () { return timing.listView.count >= 16 }, patience)
        shoot("worklogs", false)
        checkTotalsHeader(timing)
        checkScrollBar(timing)
        checkAvatar(timing)
        // Scrolled so that the window's bottom edge cuts all but a line of pixels off the
        // picture of a row: what still shows of it is no blank picture.
        var list = timing.listView
        var bottom = window.contentItem.height
        var cutPicture = null
        visit(list.contentItem, function (item) {
            if (!cutPicture && isPicture(item) && String(item.source) !== ""
                    && item.mapToItem(window.contentItem, 0, 0).y > bottom)
                cutPicture = item
        })
        verify(cutPicture, "a row's picture below the window's bottom edge")
        list.contentY += cutPicture.mapToItem(window.contentItem, 0, 0).y - (bottom - 1.5)
        fuzzyCompare(cutPicture.mapToItem(window.contentItem, 0, 0).y, bottom - 1.5, 0.01)
        shoot("worklogs-scrolled", false)
        list.contentY = list.originY
        // The editor of the first worklog that is not running.
        for (var i = 0; i < timing.listView.count; ++i) {
            if (!timing.sortedModel.get(i).tracking) {
                timing._selected(i)
                break
            }
        }
        tryVerify(function () { return stack(0).depth === 2 || (stack(0).splitViewActive && stack(0).currentPage !== timing) }, patience)
        var editorImage = shoot("editor", null)
        checkTotalsHeader(timing)
        // Nothing of the navigation bar's colour over the issue key in the editor's header.
        var editor = stack(0).currentPage
        var key = null
        visit(editor, function (item) {
            if (isText(item) && /^OPERATIONS-\d+$/.test(item.text))
                key = item
        })
        verify(key, "the editor shows the issue key")
        compare(pixelsOfColour(editorImage, key, Theme.navigationBar.backgroundColor), 0,
                "the issue key is covered")
        stack(0).popAllExceptFirst()

        // The issue detail, from the search's results.
        var search = show(1)
        shoot("search-recent", false)
        search._search("Zeiterfassung")
        tryVerify(function () { return object("dataModel").searchResults.count > 0 }, patience)
        shoot("search-results", false)
        object("viewHelper").openIssue("10001", search)
        tryVerify(function () { return stack(1).currentPage !== search }, patience)
        tryVerify(function () { return stack(1).currentPage.issueId === "10001" }, patience)
        // Beside the list in the split view there is nothing to go back to.
        shoot("issue-detail", stack(1).splitViewActive ? null : true)
        stack(1).popAllExceptFirst()
        search._search("nothing matches this")
        tryVerify(function () { return object("dataModel").searchResults.count === 0 }, patience)
        shoot("search-empty", false)

        show(2)
        shoot("filters", false)

        var favourites = object("dataModel").favorites
        show(3)
        favourites.setFavorite("10003", false)
        tryVerify(function () { return favourites.favoritesModel.count === 0 }, patience)
        shoot("favorites-empty", false)
        favourites.setFavorite("10003", true)
        tryVerify(function () { return favourites.favoritesModel.count === 1 }, patience)
        shoot("favorites", false)

        var settingsPage = show(4)
        shoot("settings", false)
        stack(4).push(Qt.resolvedUrl("qrc:/qml/pages/AboutPage.qml"))
        tryVerify(function () { return stack(4).depth === 2 }, 5000)
        shoot("about", true)
        stack(4).popAllExceptFirst()

    }

    function cleanupTestCase() {
        if (window)
            destroyWindow()
    }
}
