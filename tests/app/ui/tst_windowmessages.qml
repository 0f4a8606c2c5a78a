import QtQuick
import QtQuick.LocalStorage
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
        refuseEveryWrite(false)
        var model = object("dataModel")
        tryVerify(function () { return !model.loading }, 10000)
        model.dispatcher = null
        window.destroy()
        window = null
        wait(0)
    }

    // Fills the disk once the store wrote what the sign-in held back: a write of Jira's copies
    // still due would fail on its own and tell the disk's failure before the action under test.
    function fillDisk(model) {
        var store = null
        for (var i = 0; i < model.data.length; ++i) {
            if (typeof model.data[i].holdsWrites === "function")
                store = model.data[i]
        }
        verify(store !== null, "the data model's store")
        tryVerify(function () { return !store.holdsWrites() }, 10000, "the store settled")
        verify(DataFolder.setFull(true))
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
        tryVerify(function () { return timing.listView.itemAtIndex(0) !== null }, 10000)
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

    // From now on (or no longer) the data model's store refuses every write, also the ones a
    // full disk still lets through (a removal frees room), as a broken disk does.
    function refuseEveryWrite(refuse) {
        var db = LocalStorage.openDatabaseSync(system.getConfigValue("identifier") + "-", "1.0",
                                               "StorageDatabase", 100000)
        db.transaction(function (tx) {
            if (refuse) {
                // The running timers' key is on disk, so that a start refused writes something
                // there (its removal) that is refused as well.
                tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?, ?)",
                              ["unsavedWorklogs", "{}"])
                tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_insert BEFORE INSERT ON "
                              + "settings BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_update BEFORE UPDATE ON "
                              + "settings BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_delete BEFORE DELETE ON "
                              + "settings BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
            } else {
                tx.executeSql("DROP TRIGGER IF EXISTS refuse_insert")
                tx.executeSql("DROP TRIGGER IF EXISTS refuse_update")
                tx.executeSql("DROP TRIGGER IF EXISTS refuse_delete")
            }
        })
    }

    // While the data folder cannot be written, every timer the user starts is refused and
    // told at that start, not only the first: also while no write at all succeeds between
    // the starts.
    function test_eachActionThatCannotBeKeptIsTold_data() {
        return [
            { tag: "disk full", full: true },
            { tag: "every write refused throughout", full: false },
        ]
    }

    function test_eachActionThatCannotBeKeptIsTold(data) {
        if (data.full && dataFolder === "")
            skip("no file system of its own can be mounted here (needs root)")
        var model = object("dataModel")
        signIn()
        // The sign-in not remembered on this desktop is told first.
        tryVerify(function () { return DialogAnswerer.answered === 1 }, 10000)
        tryVerify(function () { return !model.loading }, 10000)
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", "disk-full")
        if (data.full)
            fillDisk(model)
        else
            refuseEveryWrite(true)
        for (var attempt = 1; attempt <= 3; ++attempt) {
            var answered = DialogAnswerer.answered
            startTimerFromTheEditor()
            tryVerify(function () { return DialogAnswerer.answered > answered }, 10000,
                      "start " + attempt + " is told")
            compare(DialogAnswerer.lastTitle, "Error")
            var text = data.full ? "Zolu cannot save its data: the disk is full"
                                 : model.storageFailureText(model.storageWriteFailure)
            compare(DialogAnswerer.lastText, text)
            compare(Object.keys(model.runningTimers).length, 0,
                    "nothing runs that could not be kept")
            if (!data.full)
                verify(model.storageWriteFailure !== "", "no write succeeded")
        }
        var stack = object("navigation").getNavigationItem(0).navigationStack
        waitUntilInPlace(stack.getPage(0), stack)
        keepPicture("disk-full-window")
    }

    // A stop or a change made while the data folder cannot be written is told at that action,
    // in one message, and not sent to Jira, since no crash could then account for it; the
    // message promises nothing else (Jira was not asked). Closing the window then asks first,
    // saying what would be lost. Once the disk has room again it goes, once.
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
        var answeredBefore = DialogAnswerer.answered
        var noteTold = function () {
            // Queuing an answer notifies as well.
            if (DialogAnswerer.answered > answeredBefore + told.length)
                told.push(DialogAnswerer.lastText)
        }
        DialogAnswerer.answeredChanged.connect(noteTold)
        var prefix = data.stop ? "stop-disk-full" : "change-disk-full"
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", prefix)
        fillDisk(model)
        var full = "Zolu cannot save its data: the disk is full"
        var expected = 1
        if (data.stop) {
            logic.saveWorklog(tempId, "10001", model.runningTimers[tempId].started, 900,
                              "Stopped on a full disk")
        } else {
            logic.updateWorklog(reviewId, "10001", server.worklog(reviewId).started, 2700,
                                "Review, changed")
        }
        tryVerify(function () { return told.length >= expected }, 10000, "the action is told")
        compare(told.length, 1, told.join(" | "))
        if (data.stop) {
            compare(told[0], full + "\nThe worklog is not sent to Jira until Zolu can save it. "
                    + "If Zolu is closed before, it is lost.")
        } else {
            compare(told[0], full + "\nThe change is not sent to Jira until Zolu can save it. "
                    + "If Zolu is closed before, it is lost.")
        }
        verify(model._hasPendingWrites(), "the write waits")
        compare(sent(), 0, "not sent without its write-ahead")
        keepPicture(prefix + "-window")
        // Closing now would lose the write: the user is asked first, and stays.
        DialogAnswerer.answerNext(false)
        window.close()
        tryVerify(function () { return told.length === 2 }, 10000, "asked at the close")
        compare(DialogAnswerer.lastTitle, "Close Zolu?", told.join(" | "))
        verify(told[1].indexOf(full) === 0, told[1])
        verify(told[1].indexOf(data.stop ? "1 timer(s) you stopped run again at the next "
                                           + "start, without the comment you gave"
                                         : "1 change(s) or deletion(s) of worklogs are lost")
               > 0, told[1])
        verify(told[1].indexOf("(free some space on the disk)") > 0, told[1])
        verify(window.visible, "the window stays open")
        expected = 2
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
        // With all on disk the window closes without a question.
        window.close()
        tryVerify(function () { return !window.visible }, 10000)
        compare(DialogAnswerer.answered, answeredBefore + expected)
    }

    // A change Jira refuses (a permission of the issue's project) is told once: by its editor
    // while that is open, by the window otherwise (a change sent again after a sign-in, say).
    function test_refusedChangeIsToldOnce_data() {
        return [
            { tag: "no editor open", editor: false },
            { tag: "its editor open", editor: true },
        ]
    }

    function test_refusedChangeIsToldOnce(data) {
        var model = object("dataModel")
        // Its own worklog, the newest: the first row.
        var started = new Date()
        started.setHours(started.getHours() - 1)
        var id = server.addWorklog({ issueId: "10001", author: "alice", timeSpentSeconds: 600,
                                     started: started.toISOString().replace("Z", "+0000"),
                                     comment: "Refused change " + data.tag })
        signIn()
        tryVerify(function () { return DialogAnswerer.answered === 1 }, 10000)
        tryVerify(function () { return !model.loading }, 10000)
        var stack = object("navigation").getNavigationItem(0).navigationStack
        if (data.editor) {
            var timing = stack.getPage(0)
            tryVerify(function () { return timing.listView.count > 0 }, 10000)
            waitUntilInPlace(timing, stack)
            tryVerify(function () { return timing.listView.itemAtIndex(0) !== null }, 10000)
            timing.listView.itemAtIndex(0).selected(0)
            tryVerify(function () { return stack.depth === 2 }, 10000, "the editor opens")
            compare(String(stack.currentPage.worklog.id), id)
        }
        server.forbidWorklogs("10001")
        var answered = DialogAnswerer.answered
        object("logic").updateWorklog(id, "10001", server.worklog(id).started, 2400,
                                      "Refused")
        tryVerify(function () { return DialogAnswerer.answered === answered + 1 }, 10000)
        server.forbidWorklogs("10001", false)
        compare(DialogAnswerer.lastTitle, "Error")
        verify(DialogAnswerer.lastText.indexOf("Could not save worklog:") === 0,
               DialogAnswerer.lastText)
        verify(DialogAnswerer.lastText.indexOf("permission") > 0, DialogAnswerer.lastText)
        tryVerify(function () { return !model.loading && !model._hasPendingWrites() }, 10000)
        waitForRendering(window.contentItem)
        compare(DialogAnswerer.answered, answered + 1, "told once")
        compare(server.worklog(id).comment, "Refused change " + data.tag)
        server.removeWorklog(id)
    }

    // Jira Cloud ends the sign-in (a change it answers 403): a running timer is kept for the
    // account and runs on, shown, after the next sign-in; one the store cannot keep is told,
    // naming it, before the sign-in page shows.
    function test_timerAtAForcedSignOut_data() {
        return [
            { tag: "kept", refused: false },
            { tag: "the store cannot keep it", refused: true },
        ]
    }

    function test_timerAtAForcedSignOut(data) {
        var model = object("dataModel")
        var logic = object("logic")
        if (!cloudSiteAdded) {
            server.addSite({ id: "c0ffee00-0000-4000-8000-000000000001", name: "acme",
                             url: "https://acme.example.net", avatarUrl: "" })
            cloudSiteAdded = true
        }
        model.buildSettings = { oauthClientId: "test-client", oauthClientSecret: "test-secret",
                                authServerUrl: server.baseUrl, apiGatewayUrl: server.baseUrl,
                                cloudBaseUrl: ".example.net",
                                redirectUri: "https://localhost:51337" }
        var started = new Date()
        started.setHours(started.getHours() - 1)
        var id = server.addWorklog({ issueId: "10001", author: "alice", timeSpentSeconds: 600,
                                     started: started.toISOString().replace("Z", "+0000"),
                                     comment: "Changed as Jira ends the sign-in" })
        var told = []
        var noteTold = function () {
            if (DialogAnswerer.answered > told.length)
                told.push(DialogAnswerer.lastTitle + ": " + DialogAnswerer.lastText)
        }
        DialogAnswerer.answeredChanged.connect(noteTold)
        var signInCloud = function () {
            logic.oAuthLogin(server.issueAuthorizationCode("alice"))
            tryVerify(function () { return model.initialDataLoaded }, 10000)
            tryVerify(function () { return !model.loading }, 10000)
        }
        signInCloud()
        logic.loadIssue("10001")
        tryVerify(function () { return model.hasIssue("10001") }, 10000)
        var tempId = logic.createTempWorklogId()
        logic.startWorklog(tempId, "10001")
        var timerStarted = model.runningTimers[tempId].started
        var prefix = data.refused ? "timer-not-kept" : "timer-kept"
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", prefix)
        var db = LocalStorage.openDatabaseSync(system.getConfigValue("identifier") + "-", "1.0",
                                               "StorageDatabase", 100000)
        if (data.refused) {
            db.transaction(function (tx) {
                tx.executeSql("CREATE TRIGGER IF NOT EXISTS refuse_kept BEFORE INSERT ON "
                              + "settings WHEN NEW.setting = 'keptWorklogs' BEGIN "
                              + "SELECT RAISE(ABORT, 'refused by the test'); END")
            })
        }
        var toldBefore = told.length
        server.forbidWorklogs("10001")
        logic.updateWorklog(id, "10001", server.worklog(id).started, 1200, "Changed")
        tryVerify(function () { return !model.loggedIn }, 10000, "Jira ended the sign-in")
        server.forbidWorklogs("10001", false)
        db.transaction(function (tx) { tx.executeSql("DROP TRIGGER IF EXISTS refuse_kept") })
        if (data.refused) {
            tryVerify(function () { return told.length > toldBefore }, 10000, "told")
            compare(told.length, toldBefore + 1, told.join(" | "))
            var notice = told[told.length - 1]
            verify(notice.indexOf("Please check your worklog: Jira ended the sign-in, and Zolu "
                                  + "could not keep 1 running timer") === 0, notice)
            verify(notice.indexOf("PRJ-1 at ") > 0, notice)
        }
        keepPicture(prefix + "-signed-out")
        toldBefore = told.length
        signInCloud()
        tryVerify(function () { return server.worklog(id).comment === "Changed" }, 10000,
                  "the change is sent again")
        if (data.refused) {
            verify(model.runningTimers[tempId] === undefined, "gone, as told")
        } else {
            verify(model.runningTimers[tempId].tracking, "the timer runs on")
            compare(model.runningTimers[tempId].started, timerStarted)
            var stack = object("navigation").getNavigationItem(0).navigationStack
            var timing = stack.getPage(0)
            tryVerify(function () {
                var rows = model.worklogs
                for (var i = 0; i < rows.count; ++i) {
                    if (rows.get(i).id === tempId)
                        return true
                }
                return false
            }, 10000, "the timer is shown")
            waitUntilInPlace(timing, stack)
        }
        keepPicture(prefix + "-signed-in-again")
        // Only the sign-in not remembered on this desktop is told at the sign-in.
        verify(told.slice(toldBefore).every(function (text) {
            return text.indexOf("Sign-in Not Remembered") === 0
        }), told.slice(toldBefore).join(" | "))
        DialogAnswerer.answeredChanged.disconnect(noteTold)
        logic.removeRunningWorklog(tempId)
        server.removeWorklog(id)
    }

    property bool cloudSiteAdded: false

    // The user closes anyway: the window closes.
    function test_closeAnywayWhileWorkIsNotKept() {
        if (dataFolder === "")
            skip("no file system of its own can be mounted here (needs root)")
        var model = object("dataModel")
        signIn()
        tryVerify(function () { return DialogAnswerer.answered === 1 }, 10000)
        tryVerify(function () { return !model.loading }, 10000)
        fillDisk(model)
        var answered = DialogAnswerer.answered
        object("logic").updateWorklog(reviewId, "10001", server.worklog(reviewId).started, 2400,
                                      "Review, closed anyway")
        tryVerify(function () { return DialogAnswerer.answered === answered + 1 }, 10000)
        DialogAnswerer.keepPictures(system.env.SARVO_TEST_ARTEFACTS || "", "close-anyway")
        DialogAnswerer.answerNext(true)
        window.close()
        tryVerify(function () { return !window.visible }, 10000, "closed anyway")
        compare(DialogAnswerer.lastTitle, "Close Zolu?")
        compare(DialogAnswerer.pending, 0)
    }

    // The close question says what closing does with what the store could not write, and
    // what lets it save again, for the failure at hand.
    function test_closeQuestionFitsTheFailure_data() {
        return [
            { tag: "full", failure: "full", cause: "the disk is full",
              remedy: "(free some space on the disk)" },
            { tag: "locked", failure: "locked",
              cause: "Another program is using Zolu's data; try again in a moment",
              remedy: "(wait until the other program is done with Zolu's data)" },
            { tag: "read-only", failure: "readonly", cause: "its data folder is read-only",
              remedy: "(make Zolu's data folder writable)" },
        ]
    }

    function test_closeQuestionFitsTheFailure(data) {
        var text = window._unkeptWorkText({ entries: 1, stops: 1, discards: 1, changes: 1,
                                            worklogs: 2 }, data.failure)
        verify(text.indexOf(data.cause) >= 0, text)
        verify(text.indexOf(data.remedy) > 0, text)
        for (var part of ["1 worklog(s) you entered are lost",
                          "1 timer(s) you stopped run again at the next start, without the "
                          + "comment you gave",
                          "1 change(s) or deletion(s) of worklogs are lost",
                          "1 worklog(s) or timer(s) you discarded come back at the next start"])
            verify(text.indexOf(part) > 0, part + " in " + text)
        if (data.failure !== "full")
            verify(text.indexOf("free some space") < 0, text)
    }
}
