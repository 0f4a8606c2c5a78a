import QtQuick
import QtTest
import Sarvo 4.0
import "../../tests/app/datamodel"

// Not a test: the resident memory of a first sign-in with a year of stored worklogs, of timer
// stops after it and of a start on what they stored, with the time from each start to its
// first rows. Run as bench_worklogs.qml is (see main.cpp), with
// -input bench/worklogs/bench_memory.qml. BENCH_MEMORY_SIZE (default 20000) sets the stored
// worklogs, BENCH_MEMORY_STOPS (default 30) the stops.
TestCase {
    id: bench
    name: "WorklogMemoryBench"

    JiraFixture { id: fixture }

    function setting(name, fallback) {
        var value = System.env[name]
        return value !== undefined && value !== null && value !== "" ? String(value) : fallback
    }

    readonly property int size: Number(setting("BENCH_MEMORY_SIZE", "20000"))
    readonly property int stops: Number(setting("BENCH_MEMORY_STOPS", "30"))
    readonly property int issueCount: 40

    function mib(bytes) {
        return (bytes / 1048576).toFixed(1)
    }

    function part(name) {
        var items = fixture.model.resources
        for (var i = 0; i < items.length; ++i) {
            if (items[i][name] !== undefined)
                return items[i]
        }
        items = fixture.model.data
        for (var j = 0; j < items.length; ++j) {
            if (typeof items[j][name] === "function")
                return items[j]
        }
        return null
    }

    // The same year of alice's worklogs as the worklog benchmark's.
    function fillServer(count) {
        fixture.reset()
        for (var i = 1; i <= issueCount; ++i)
            fixture.server.addIssue({ id: String(20000 + i), key: "YR-" + i,
                                      summary: "Issue " + i })
        var now = Date.now()
        for (var j = 0; j < count; ++j) {
            var started = new Date(now - 365 * 86400000 + Math.floor(j * 365 * 86400000 / count))
            fixture.server.addWorklog({ issueId: String(20001 + j % issueCount),
                                        author: "alice", timeSpentSeconds: 900,
                                        started: started.toISOString().replace("Z", "+0000"),
                                        comment: j % 100 === 7 ? "Prüfung der Änderung " + j
                                                               : "Worklog " + j,
                                        properties: [{ key: "zolu-attempt",
                                                       value: { mark: "bench-mark-" + j } }] })
        }
        var yearAgo = new Date(now - 366 * 86400000)
        fixture.store.setValue("lastWorklogUpdatedLoadDate", yearAgo)
        fixture.store.setValue("lastWorklogDeletedLoadDate", yearAgo)
    }

    function settled() {
        var model = fixture.model
        return model.initialDataLoaded && !model.loading && !model.reloadingWorklogs
                && !part("workdayTotals").busy() && !part("holdsWrites").holdsWrites()
    }

    // Resident size once what the steps left behind is garbage and collected.
    function resident() {
        if (fixture.model)
            tryVerify(settled, 1800000, "settled")
        gc()
        wait(0)
        gc()
        return storeMeter.residentBytes()
    }

    function line(step, figure) {
        console.info("| " + size + " | " + step + " | " + figure + " |")
    }

    function test_memory() {
        console.info("| stored | step | figure |")
        console.info("|---:|---|---:|")
        fillServer(size)
        line("resident before sign-in, MiB", mib(resident()))
        fixture.createModel()
        var start = Date.now()
        fixture.logic.login(false, fixture.server.baseUrl, "alice", "secret")
        tryVerify(function () { return fixture.model.worklogs.count > 0 }, 1800000)
        line("first sign-in to its first rows, ms", Date.now() - start)
        var signedIn = resident()
        line("resident after sign-in, MiB", mib(signedIn))
        fixture.logic.loadIssue("20001")
        tryVerify(function () { return fixture.model.hasIssue("20001") }, 60000)
        var saved = 0
        var onSaved = function () { ++saved }
        fixture.model.worklogSaved.connect(onSaved)
        var afterStops = 0
        for (var i = 0; i < stops; ++i) {
            var tempId = fixture.logic.createTempWorklogId()
            fixture.logic.startWorklog(tempId, "20001")
            var started = fixture.model.runningTimers[tempId].started
            fixture.logic.saveWorklog(tempId, "20001", started, 60, "Cycle " + i)
            tryVerify(function () { return saved === i + 1 }, 600000, "stop " + i)
            // Stops come minutes apart: what the store held back is written in between.
            tryVerify(settled, 600000, "stop " + i + " written")
            if ((i + 1) % 10 === 0 || i + 1 === stops) {
                afterStops = resident()
                line("resident after " + (i + 1) + " stops, MiB", mib(afterStops))
            }
        }
        fixture.model.worklogSaved.disconnect(onSaved)
        if (stops > 0)
            line("resident after stops / after sign-in", (afterStops / signedIn).toFixed(3))
        fixture.finish(bench)
        gc()
        start = Date.now()
        fixture.createModel()
        tryVerify(function () { return fixture.model.worklogs.count > 0 }, 1800000)
        line("start to its first rows, ms", Date.now() - start)
        line("resident after the start, MiB", mib(resident()))
        fixture.finish(bench)
    }
}
