import QtQuick
import QtTest
import Sarvo 4.0
import ZoluTest 1.0
import ZoluUiTest 1.0

// What the application's own window tells the user when what they do cannot be kept: a
// sign-in the desktop's secure store cannot hold (this suite runs without one), and each
// action while the data folder cannot be written (its disk is full). Drawn on a real X display; the windows and
// the messages are kept as pictures in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "WindowMessages"
    when: windowShown

    FakeJira { id: server }

    property var window: null
    // The data folder of its own, "" where none can be mounted.
    property string dataFolder: ""
    // The worklog on the server from the start.
    property string reviewId: ""

    function object(name) {
        return findChild(window, name)
    }

    function findItem(root, predicate) {
        if (!root)
            return null
        if (predicate(root))
            return root
        var children = root.children || []
        for (var i = 0; i < children.length; ++i) {
            var found = findItem(children[i], predicate)
            if (found)
                return found
        }
        return null
    }

    function keepPicture(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        if (!dir)
            return
        waitForRendering(window.contentItem)
        grabImage(window.contentItem).save(dir + "/" + name + ".png")
    }

    function initTestCase() {
        // Before any store is opened: they all lie in the data folder.
        dataFolder = DataFolder.mount()
        verify(server.start())
        server.addUser({ name: "alice", password: "secret", accountId: "acc-alice" })
        server.addIssue({ id: "10001", key: "PRJ-1", summary: "Login page" })
        var started = new Date()
        started.setHours(started.getHours() - 2)
        reviewId = server.addWorklog({ issueId: "10001", author: "alice",
                                       timeSpentSeconds: 1800,
                                       started: started.toISOString().replace("Z", "+0000"),
                                       comment: "Review" })
    }

    function init() {
        var store = Qt.createQmlObject("import Sarvo 4.0; Storage {}", testCase)
        store.clearAll()
        store.destroy()
        DialogAnswerer.reset()
        var component = Qt.createComponent("qrc:/qml/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        // The hints are not under test here.
        window.settings.setValue("firstWorklogEdit", true)
        window.visible = true
        window.requestActivate()
        tryVerify(function () { return window.active }, 10000)
        tryVerify(function () { return object("dataModel").initialized }, 10000)
    }

    function cleanup() {
        DialogAnswerer.keepPictures("", "")
        if (dataFolder !== "")
            verify(DataFolder.setFull(false))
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

    // Without a secure store the sign-in holds for this run only: the user is told so at the
    // sign-in, and the password is not written anywhere in its stead.
    function test_signInNotRememberedIsTold() {
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", "sign-in-not-kept")
        var answered = DialogAnswerer.answered
        DialogAnswerer.answerNext(true)
        signIn()
        verify(object("dataModel").loggedIn)
        tryVerify(function () { return DialogAnswerer.answered > answered }, 10000)
        compare(DialogAnswerer.lastTitle, "Sign-in Not Remembered")
        compare(DialogAnswerer.lastText,
                "This sign-in cannot be remembered on this desktop: its secure store (the "
                + "Secret Service, such as GNOME Keyring or KWallet) did not keep the password. "
                + "Zolu never writes it to a file, so you will be asked to sign in again at the "
                + "next start.")
        compare(DialogAnswerer.unexpected, 0)
        verify(object("navigation").visible, "the sign-in holds for this run")
        var store = Qt.createQmlObject("import Sarvo 4.0; Storage {}", testCase)
        compare(store.getValue("jiraPassword"), undefined)
        store.destroy()
        keepPicture("sign-in-not-kept-window")
    }

    // A page still sliding into its place is not yet the one the user acts on.
    function waitUntilInPlace(page, stack) {
        tryVerify(function () {
            return page.visible && Math.abs(page.mapToItem(stack, 0, 0).x) < 0.5
        }, 10000, "the page is in place")
        waitForRendering(window.contentItem)
    }

    // Opens the editor of the worklogs page's first row and presses its Start Timer button,
    // through the signals their clicks give: synthetic clicks no longer reach the window once
    // a native message box has been answered in this runner.
    function startTimerFromTheEditor() {
        var stack = object("navigation").getNavigationItem(0).navigationStack
        var timing = stack.getPage(0)
        // A message answered before may still be closing.
        tryVerify(function () { return !DialogAnswerer.dialogOpen() }, 10000)
        tryVerify(function () { return timing.listView.count > 0 }, 10000)
        waitUntilInPlace(timing, stack)
        timing.listView.itemAtIndex(0).selected(0)
        tryVerify(function () { return stack.depth === 2 }, 10000, "the editor opens")
        var editor = stack.currentPage
        waitUntilInPlace(editor, stack)
        var button = findItem(editor, function (item) {
            return item.text === "Start Timer" && item.visible && item.enabled
                    && item.clicked !== undefined
        })
        verify(button)
        button.clicked()
        tryVerify(function () { return stack.depth === 1 }, 10000, "the editor closes")
    }

    // While the data folder cannot be written, every timer the user starts is refused and
    // told at that start, not only the first.
    function test_eachActionThatCannotBeKeptIsTold() {
        if (dataFolder === "")
            skip("no file system of its own can be mounted here (needs root)")
        signIn()
        // The sign-in not remembered on this desktop is told first.
        tryVerify(function () { return DialogAnswerer.answered === 1 }, 10000)
        tryVerify(function () { return !object("dataModel").loading }, 10000)
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", "disk-full")
        verify(DataFolder.setFull(true))
        var text = "Zolu cannot save its data: the disk is full"
        for (var attempt = 1; attempt <= 3; ++attempt) {
            var answered = DialogAnswerer.answered
            startTimerFromTheEditor()
            tryVerify(function () { return DialogAnswerer.answered > answered }, 10000,
                      "start " + attempt + " is told")
            compare(DialogAnswerer.lastTitle, "Error")
            compare(DialogAnswerer.lastText, text)
            compare(Object.keys(object("dataModel").runningTimers).length, 0,
                    "nothing runs that could not be kept")
        }
        var stack = object("navigation").getNavigationItem(0).navigationStack
        waitUntilInPlace(stack.getPage(0), stack)
        keepPicture("disk-full-window")
    }

    // A stop or a change made while the data folder cannot be written is told at that action
    // and not sent to Jira, since no crash could then account for it; once the disk has room
    // again it goes, once. A stop is also told as not yet in Jira, with the reason.
    function test_writeThatCannotBeKeptIsToldAndWaits_data() {
        return [
            { tag: "a change", stop: false },
            { tag: "a stop", stop: true },
        ]
    }

    function test_writeThatCannotBeKeptIsToldAndWaits(data) {
        if (dataFolder === "")
            skip("no file system of its own can be mounted here (needs root)")
        var model = object("dataModel")
        var logic = object("logic")
        model.retryInterval = 100
        signIn()
        tryVerify(function () { return DialogAnswerer.answered === 1 }, 10000)
        tryVerify(function () { return !model.loading }, 10000)
        var tempId = ""
        if (data.stop) {
            logic.loadIssue("10001")
            tryVerify(function () { return model.hasIssue("10001") }, 10000)
            tempId = logic.createTempWorklogId()
            logic.startWorklog(tempId, "10001")
            verify(model.runningTimers[tempId] !== undefined)
        }
        var sent = function () {
            return data.stop ? server.requestsTo("POST", "/issue/10001/worklog").length
                             : server.requestsTo("PUT", "/worklog/" + reviewId).length
        }
        compare(sent(), 0)
        var told = []
        var noteTold = function () { told.push(DialogAnswerer.lastText) }
        DialogAnswerer.answeredChanged.connect(noteTold)
        var prefix = data.stop ? "stop-disk-full" : "change-disk-full"
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", prefix)
        verify(DataFolder.setFull(true))
        var full = "Zolu cannot save its data: the disk is full"
        var expected = data.stop ? 2 : 1
        if (data.stop) {
            logic.saveWorklog(tempId, "10001", model.runningTimers[tempId].started, 900,
                              "Stopped on a full disk")
        } else {
            logic.updateWorklog(reviewId, "10001", server.worklog(reviewId).started, 2700,
                                "Review, changed")
        }
        tryVerify(function () { return told.length >= expected }, 10000, "the action is told")
        verify(told.indexOf(full) >= 0, told.join(" | "))
        if (data.stop) {
            var pending = told.filter(function (text) { return text !== full })
            compare(pending.length, 1, told.join(" | "))
            verify(pending[0].indexOf("Jira did not confirm the worklog") === 0, pending[0])
            verify(pending[0].indexOf(full) > 0, pending[0])
        }
        verify(model._hasPendingWrites(), "the write waits")
        compare(sent(), 0, "not sent without its write-ahead")
        keepPicture(prefix + "-window")
        verify(DataFolder.setFull(false))
        tryVerify(function () {
            return data.stop ? model.runningTimers[tempId] === undefined
                             : server.worklog(reviewId).comment === "Review, changed"
        }, 10000)
        tryVerify(function () { return !model.loading && !model._hasPendingWrites() }, 10000)
        DialogAnswerer.answeredChanged.disconnect(noteTold)
        compare(sent(), 1)
        if (data.stop) {
            compare(server.worklogs().filter(function (worklog) {
                return worklog.comment === "Stopped on a full disk"
            }).length, 1)
        }
        compare(told.length, expected, "told once: " + told.join(" | "))
    }
}
