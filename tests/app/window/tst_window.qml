import QtQuick
import QtTest
import QtQuick.LocalStorage
import Sarvo 4.0
import ZoluTest 1.0

// The application window: sign-in page or sections, the section after each sign-in, the
// one-time hints, back navigation. The window signs in to a fake Jira whose address is typed
// as the server's.
TestCase {
    id: testCase
    name: "Window"
    when: windowShown

    FakeJira { id: server }

    property var window: null

    function object(name) {
        return findChild(window, name)
    }

    function initTestCase() {
        verify(server.start())
        server.addUser({ name: "alice", password: "secret", accountId: "acc-alice" })
        server.addIssue({ id: "10001", key: "PRJ-1", summary: "Login page" })
    }

    function createWindow() {
        var component = Qt.createComponent("qrc:/qml/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        tryVerify(function () { return object("dataModel").initialized }, 10000)
    }

    function init() {
        var store = Qt.createQmlObject("import Sarvo 4.0; Storage {}", testCase)
        store.clearAll()
        store.destroy()
        createWindow()
    }

    function cleanup() {
        var model = object("dataModel")
        tryVerify(function () { return !model.loading }, 10000)
        model.dispatcher = null
        window.destroy()
        window = null
        wait(0)
    }

    function signIn() {
        object("logic").login(false, server.baseUrl, "alice", "secret")
        tryVerify(function () { return object("dataModel").initialDataLoaded }, 10000)
    }

    // A record of the data model's store cut short, as a crash in the middle of a write
    // leaves it, reads as missing: the window starts signed in and refreshes.
    function test_damagedStoredCacheStartsAndRefetches() {
        signIn()
        var model = object("dataModel")
        tryVerify(function () { return model.hasIssue("10001") }, 10000)
        tryVerify(function () { return !model.loading }, 10000)
        model.dispatcher = null
        window.destroy()
        window = null
        wait(0)
        var db = LocalStorage.openDatabaseSync(system.getConfigValue("identifier") + "-", "1.0",
                                               "StorageDatabase", 100000)
        db.transaction(function (tx) {
            tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);",
                          ["issues", "{\"10001\":{\"id\":\"100"])
        })
        createWindow()
        model = object("dataModel")
        verify(model.loggedIn, "still signed in")
        verify(object("navigation").visible)
        compare(typeof model.issues, "object")
        // A refresh runs to its end on the store as it is now.
        object("logic").reloadWorklogs()
        tryVerify(function () { return !model.reloadingWorklogs && !model.loading }, 10000)
        var shot = grabImage(window.contentItem)
        if (system.env.SARVO_TEST_ARTEFACTS)
            shot.save(system.env.SARVO_TEST_ARTEFACTS + "/damaged-store.png")
    }

    // A start whose profile request fails shows on the worklogs page why the list is empty;
    // one whose password Jira no longer takes says how to sign in again.
    function test_failedProfileIsShownOnTheWorklogs_data() {
        return [
            { tag: "503", status: 503 },
            { tag: "password refused", password: "changed", says: "sign in again" },
        ]
    }

    function test_failedProfileIsShownOnTheWorklogs(data) {
        // No worklogs of earlier tests: the list is empty, and says why.
        server.worklogs().forEach(function (worklog) { server.removeWorklog(worklog.id) })
        signIn()
        var model = object("dataModel")
        tryVerify(function () { return !model.loading }, 10000)
        model.dispatcher = null
        window.destroy()
        window = null
        wait(0)
        if (data.status)
            server.failNext("GET", "/myself", data.status)
        else
            server.setPassword("alice", data.password)
        createWindow()
        window.visible = true
        model = object("dataModel")
        verify(model.loggedIn, "still signed in")
        tryVerify(function () { return model.profileProblem !== "" }, 10000)
        var timing = object("navigation").getNavigationItem(0).navigationStack.currentPage
        var shown = null
        function visit(item) {
            if (!item || shown)
                return
            if (item.headerText === "Worklogs cannot be shown yet" && item.visible)
                shown = item
            var children = item.children || []
            for (var i = 0; i < children.length; ++i)
                visit(children[i])
        }
        tryVerify(function () { visit(timing); return shown !== null }, 10000)
        server.setPassword("alice", "secret")
        compare(shown.detailText, model.profileProblem)
        if (data.says)
            verify(shown.detailText.indexOf(data.says) >= 0, shown.detailText)
        var shot = grabImage(window.contentItem)
        if (system.env.SARVO_TEST_ARTEFACTS)
            shot.save(system.env.SARVO_TEST_ARTEFACTS + "/profile-problem-" + data.tag + ".png")
    }

    // While the first synchronisation after a sign-in runs, the band beside the totals turns
    // a busy sign (a Jira where many log work has much to read); it is gone once the worklogs
    // are in.
    function test_bandShowsTheFirstLoad() {
        server.worklogs().forEach(function (worklog) { server.removeWorklog(worklog.id) })
        var started = new Date()
        started.setHours(0, 30, 0, 0)
        server.addWorklog({ issueId: "10001", author: "alice", timeSpentSeconds: 1800,
                            started: started.toISOString().replace("Z", "+0000") })
        server.holdRequests("/worklog/updated")
        window.visible = true
        object("logic").login(false, server.baseUrl, "alice", "secret")
        tryVerify(function () { return server.heldCount() === 1 }, 10000)
        var sign = object("loadingIndicator")
        verify(sign, "the band has a busy sign")
        tryVerify(function () { return sign.visible }, 10000)
        var band = sign.parent.parent.parent
        // No rows yet: they are coming, none were logged is not known.
        compare(band.weekText, "\u2013")
        var place = sign.mapToItem(band, 0, 0)
        verify(place.x > 0 && place.x + sign.width <= band.width && place.y >= 0
               && place.y + sign.height <= band.height, "inside the band")
        waitForRendering(window.contentItem)
        var shot = grabImage(window.contentItem)
        if (system.env.SARVO_TEST_ARTEFACTS)
            shot.save(system.env.SARVO_TEST_ARTEFACTS + "/first-load.png")
        server.releaseHeldRequests()
        var model = object("dataModel")
        tryVerify(function () { return model.initialDataLoaded }, 10000)
        tryVerify(function () { return !sign.visible }, 10000)
        tryVerify(function () { return band.weekText === "30m" }, 10000)
        shot = grabImage(window.contentItem)
        if (system.env.SARVO_TEST_ARTEFACTS)
            shot.save(system.env.SARVO_TEST_ARTEFACTS + "/first-load-done.png")
    }

    // A start with stored worklogs draws neither totals of nothing nor "no worklogs" before
    // its first rows, however long they take to build: every frame until the rows are in
    // shows the band's dash and busy sign.
    function test_startDrawsNoTotalsBeforeItsRows() {
        server.worklogs().forEach(function (worklog) { server.removeWorklog(worklog.id) })
        var started = new Date()
        started.setHours(0, 30, 0, 0)
        server.addWorklog({ issueId: "10001", author: "alice", timeSpentSeconds: 1800,
                            started: started.toISOString().replace("Z", "+0000") })
        signIn()
        var model = object("dataModel")
        tryVerify(function () { return model.worklogs.count === 1 }, 10000)
        tryVerify(function () { return !model.loading }, 10000)
        model.dispatcher = null
        window.destroy()
        window = null
        wait(0)
        createWindow()
        model = object("dataModel")
        verify(model.loggedIn, "still signed in")
        var sign = object("loadingIndicator")
        var band = sign.parent.parent.parent
        var timing = object("navigation").getNavigationItem(0).navigationStack.currentPage
        var noWorklogs = null
        function visit(item) {
            if (!item || noWorklogs)
                return
            if (item.headerText === "No worklogs right now")
                noWorklogs = item
            var children = item.children || []
            for (var i = 0; i < children.length; ++i)
                visit(children[i])
        }
        visit(timing)
        verify(noWorklogs, "the list has an empty view")
        // What each frame is made of, taken as the scene is handed over to be drawn.
        var frames = []
        var onFrame = function () {
            frames.push({ today: band.todayText, week: band.weekText, busy: sign.visible,
                          none: noWorklogs.visible, rows: model.worklogs.count })
        }
        window.afterAnimating.connect(onFrame)
        window.visible = true
        tryVerify(function () {
            return frames.length > 0 && frames[frames.length - 1].rows === 1
        }, 10000)
        window.afterAnimating.disconnect(onFrame)
        for (var f = 0; f < frames.length && frames[f].rows === 0; ++f) {
            var frame = frames[f]
            compare([frame.today, frame.week, frame.busy, frame.none],
                    ["\u2013", "\u2013", true, false], "frame " + f + " before the rows")
        }
        verify(f > 0, "frames were drawn before the rows")
        tryVerify(function () { return band.todayText === "30m" && band.weekText === "30m" },
                  10000)
        tryVerify(function () { return !sign.visible }, 10000)
        waitForRendering(window.contentItem)
        var shot = grabImage(window.contentItem)
        if (system.env.SARVO_TEST_ARTEFACTS)
            shot.save(system.env.SARVO_TEST_ARTEFACTS + "/start-rows-in.png")
    }

    function test_signInPageOrSections() {
        var navigation = object("navigation")
        var login = object("loginLoader")
        verify(!navigation.visible)
        verify(login.active, "nobody signed in: the sign-in page")
        compare(Theme.colors.statusBarStyle, Theme.colors.statusBarStyleBlack)
        signIn()
        verify(navigation.visible)
        verify(!login.active)
        compare(navigation.currentIndex, 0)
        compare(Theme.colors.statusBarStyle, Theme.colors.statusBarStyleWhite)

        // Signing out on the settings and in again starts on the worklogs.
        navigation.currentIndex = 4
        object("logic").logout()
        verify(!navigation.visible)
        verify(login.active)
        signIn()
        compare(navigation.currentIndex, 0)
    }

    function test_windowSettings() {
        compare(window.title, "Zolu")
        verify(Qt.colorEqual(window.color, "#F4F5F7"))
        verify(!window.shutdownAppWithEscapeKeyEnabled)
        if (Theme.isDesktop) {
            fuzzyCompare(window.minimumWidth, window.dp(360), 1)
            fuzzyCompare(window.minimumHeight, window.dp(400), 1)
            compare(window.uiScale, 1.5)
            window.width = window.dp(720) + 1
            tryVerify(function () { return window.useSplitView }, 5000)
            window.width = window.dp(720)
            tryVerify(function () { return !window.useSplitView }, 5000)
        }
        verify(Qt.colorEqual(Theme.colors.tintColor, "#0052CC"))
        verify(Qt.colorEqual(Theme.listItem.badgeBackgroundColor, "#B3D4FF"))
        compare(Theme.listSection.totalHeight, 62)
        compare(Theme.appButton.radius, 3)
    }

    function test_firstWorklogHintChain() {
        signIn()
        var model = object("dataModel")
        var settings = window.settings
        compare(settings.getValue("firstAddedWorklog"), undefined)
        model.worklogCreated("", { id: "1" })
        compare(settings.getValue("firstAddedWorklog"), true)
        var first = object("swipeWorklogsHint")
        // The pictures are decoded when their hint shows, not with the window.
        var firstPicture = findChild(first, "hintPicture")
        var secondPicture = findChild(object("swipeTimersHint"), "hintPicture")
        compare(secondPicture.status, Image.Null)
        tryVerify(function () { return first.isOpen }, 5000)
        tryVerify(function () { return firstPicture.status === Image.Ready }, 5000)
        verify(firstPicture.frameCount > 1)
        verify(firstPicture.playing)
        verify(firstPicture.implicitHeight > 0)
        first.accepted()
        var second = object("swipeTimersHint")
        tryVerify(function () { return second.isOpen }, 5000)
        tryVerify(function () { return secondPicture.status === Image.Ready }, 5000)
        second.accepted()
        var third = object("favoritesHint")
        tryVerify(function () { return third.isOpen }, 5000)
        third.accepted()
        tryVerify(function () { return !third.isOpen }, 5000)

        // Not after a later worklog; again after the cache was cleared.
        model.worklogSaved("x", { id: "2" })
        wait(100)
        verify(!first.isOpen)
        object("logic").clearCacheAndReload()
        model.worklogSaved("y", { id: "3" })
        tryVerify(function () { return first.isOpen }, 5000)
        first.close()
    }

    function test_editingHintOnce() {
        signIn()
        var hint = object("editingHint")
        object("logic").showEditWorklogHint()
        tryVerify(function () { return hint.isOpen }, 5000)
        hint.accepted()
        tryVerify(function () { return !hint.isOpen }, 5000)
        object("logic").showEditWorklogHint()
        wait(100)
        verify(!hint.isOpen)
    }

    function test_desktopSignInShowsNoHint() {
        if (!System.desktopPlatform)
            skip("desktop only")
        signIn()
        wait(100)
        verify(!object("swipeWorklogsHint").isOpen)
    }

    function test_backGoesToTheWorklogs() {
        if (!Theme.isDesktop)
            skip("the back keys are the desktop's")
        signIn()
        var navigation = object("navigation")
        navigation.currentIndex = 2
        window.backClicked()
        compare(navigation.currentIndex, 0)
        navigation.currentIndex = 3
        keyClick(Qt.Key_Escape)
        compare(navigation.currentIndex, 0)
        verify(window.visible, "Escape does not close the window")
    }

    // At the window's default size the worklogs stack in one column: a worklog opened from
    // the list is left again by the bar's back arrow and by each back key.
    function test_backFromAWorklogAtTheDefaultSize_data() {
        return [
            { tag: "back arrow" },
            { tag: "Escape", key: Qt.Key_Escape },
            { tag: "Back", key: Qt.Key_Back },
            { tag: "Backspace", key: Qt.Key_Backspace }
        ]
    }

    function test_backFromAWorklogAtTheDefaultSize(data) {
        if (!Theme.isDesktop)
            skip("the back keys are the desktop's")
        var started = new Date()
        started.setHours(started.getHours() - 2)
        server.addWorklog({ issueId: "10001", author: "alice", timeSpentSeconds: 1800,
                            started: started.toISOString().replace("Z", "+0000"),
                            comment: "Review" })
        // The editing hint is not under test here.
        window.settings.setValue("firstWorklogEdit", true)
        window.visible = true
        window.requestActivate()
        tryVerify(function () { return window.active }, 5000)
        signIn()
        verify(!window.useSplitView, "the default size shows one column")
        var stack = object("navigation").getNavigationItem(0).navigationStack
        var timing = stack.currentPage
        tryVerify(function () { return timing.listView.count > 0 }, 10000)
        waitForRendering(window.contentItem)

        // A person's click on the worklog's row.
        var row = timing.listView.itemAtIndex(0)
        verify(row)
        mouseClick(row)
        tryVerify(function () { return stack.depth === 2 && !stack.busy }, 10000)
        var editor = stack.currentPage
        window.settings.clearValue("firstWorklogEdit")
        verify(editor.worklog)
        waitForRendering(window.contentItem)

        if (data.key === undefined) {
            var arrow = null
            var bars = []
            function visit(item) {
                if (!item || item.visible === false)
                    return
                if (item.backButtonVisible === true && item.backButtonItem !== undefined)
                    bars.push(item)
                var children = item.children || []
                for (var i = 0; i < children.length; ++i)
                    visit(children[i])
            }
            visit(window.contentItem)
            verify(bars.length > 0, "the bar shows a way back")
            // The arrow sits at the left end of the bar's innermost layer.
            var layer = bars[bars.length - 1]
            mouseClick(layer, layer.height / 2, layer.height / 2)
        } else {
            if (data.key === Qt.Key_Backspace) {
                // In a field the key edits the text and leaves the page alone.
                editor.commentText.forceActiveFocus()
                editor.commentText.cursorPosition = editor.commentText.text.length
                keyClick(data.key)
                compare(editor.commentText.text, "Revie")
                compare(stack.depth, 2)
                editor.forceActiveFocus()
            }
            keyClick(data.key)
        }
        tryVerify(function () { return stack.depth === 1 && !stack.busy }, 5000)
        compare(object("navigation").currentIndex, 0)
        compare(timing.listView.currentIndex, -1)
    }

    // Two copies of a worklog made from the worklogs page, the second saved while the first is
    // still on its way to Jira, are two worklogs in Jira.
    function test_twoCopiesAreTwoWorklogs() {
        var started = new Date()
        started.setHours(started.getHours() - 3)
        var original = server.addWorklog({ issueId: "10001", author: "alice",
                                           timeSpentSeconds: 900, comment: "Copied twice",
                                           started: started.toISOString().replace("Z", "+0000") })
        window.settings.setValue("firstWorklogEdit", true)
        signIn()
        var model = object("dataModel")
        var stack = object("navigation").getNavigationItem(0).navigationStack
        var timing = stack.currentPage
        tryVerify(function () { return rowIndex(timing, original) >= 0 }, 10000)
        server.setDelay("/issue/10001/worklog", 500)
        for (var copy = 0; copy < 2; ++copy) {
            timing._copyWorklog(rowIndex(timing, original))
            tryVerify(function () { return stack.depth === 2 && !stack.busy }, 10000)
            verify(stack.currentPage.save())
            tryVerify(function () { return !stack.busy }, 10000)
        }
        tryVerify(function () {
            return server.worklogs().filter(function (worklog) {
                return worklog.comment === "Copied twice"
            }).length === 3 && !model.loading && !model._hasPendingWrites()
        }, 20000)
        server.setDelay("/issue/10001/worklog", 0)
        window.settings.clearValue("firstWorklogEdit")
    }

    function rowIndex(timing, worklogId) {
        for (var i = 0; i < timing.sortedModel.count; ++i) {
            if (timing.sortedModel.get(i).id === worklogId)
                return i
        }
        return -1
    }

    function test_noVersionCheckOutsidePublishBuilds() {
        verify(!System.publishBuild)
        compare(String(object("versionCheck").source), "")
    }
}
