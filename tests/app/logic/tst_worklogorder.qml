import QtQuick
import QtTest
import "qrc:/qml/logic"
import "qrc:/qml/logic/JiraDates.js" as JiraDates

// The worklog rows come newest first in one fixed order: stored worklogs arrive in the order
// of their ids, which is close to the order of their starts, and a worklog added later with an
// earlier start (or equal starts, or a start that is no date) must not change where the others
// go. The orders below are the ones the rows have always come in.
TestCase {
    id: testCase
    name: "WorklogOrder"

    LocalStore { id: store }

    WorklogRows {
        id: rows
        store: store
    }

    // A worklog of issue 10001 started `minutes` after 1 January 2026, 08:00 UTC (or at the
    // text given).
    function worklog(id, minutes, seconds) {
        var started = typeof minutes === "string" ? minutes
                : JiraDates.toJira(new Date(Date.UTC(2026, 0, 1, 8) + minutes * 60000))
        return { id: id, issueId: "10001", started: started,
                 timeSpent: "1m", timeSpentSeconds: seconds !== undefined ? seconds : 60,
                 comment: "worklog " + id }
    }

    // Saved worklogs with ids from 100 up, one per start given.
    function savedWith(starts) {
        var saved = {}
        for (var i = 0; i < starts.length; ++i)
            saved[String(100 + i)] = worklog(String(100 + i), starts[i])
        return saved
    }

    // The stored worklogs of a year in id order (one each 40 minutes), and one added later
    // whose start lies among them.
    function yearWithOneAdded(count, addedAt) {
        var starts = []
        for (var i = 0; i < count; ++i)
            starts.push(i * 40)
        var saved = savedWith(starts)
        saved["900000"] = worklog("900000", addedAt * 40 + 7)
        return saved
    }

    // Shows the rows for the stored maps; returns what the rows show, in their order.
    function rowsFor(saved, unsaved) {
        var before = rows.rows
        store.savedWorklogs = saved
        store.unsavedWorklogs = unsaved ? unsaved : {}
        store.issues = { "10001": { id: "10001", key: "PRJ-1",
                                    fields: { summary: "Login page" } } }
        rows.requestRefresh()
        tryVerify(function () { return rows.rows !== before }, 60000)
        return rows.rows
    }

    function ids(shown) {
        return shown.map(function (row) { return row.id })
    }

    function test_order_data() {
        return [
            { tag: "distinct starts in id order", saved: savedWith([0, 10, 20, 30, 40]),
              order: ["104", "103", "102", "101", "100"] },
            { tag: "distinct starts against id order", saved: savedWith([40, 0, 30, 10, 20]),
              order: ["100", "102", "104", "103", "101"] },
            { tag: "three equal starts", saved: savedWith([5, 5, 5]),
              order: ["100", "101", "102"] },
            { tag: "equal starts between others", saved: savedWith([1, 2, 2, 2, 3]),
              order: ["104", "103", "102", "101", "100"] },
            { tag: "pairs of equal starts", saved: savedWith([3, 3, 1, 1, 2, 2]),
              order: ["100", "101", "104", "105", "102", "103"] },
            { tag: "twenty equal starts",
              saved: savedWith([2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]),
              order: ["119", "113", "111", "112", "114", "115", "118", "116", "117", "110",
                      "109", "102", "100", "101", "103", "108", "104", "107", "105", "106"] },
            { tag: "a copy with its original's start", saved: (function () {
                var saved = savedWith([0, 10, 20, 30, 40, 50, 60, 70, 80, 90])
                saved["9999"] = worklog("9999", 20)
                return saved })(),
              order: ["109", "108", "107", "106", "105", "104", "103", "9999", "102", "101",
                      "100"] },
            { tag: "a running timer with a worklog's start", saved: savedWith([0, 10, 20]),
              unsaved: { "UNSAVED_1": { id: "UNSAVED_1", issueId: "10001", tracking: true,
                                        started: worklog("", 10).started } },
              order: ["102", "UNSAVED_1", "101", "100"] },
            { tag: "a start that is no date", saved: (function () {
                var saved = savedWith([0, 10, 20, 30])
                saved["102"].started = "not a date"
                return saved })(),
              order: ["100", "102", "103", "101"] },
            { tag: "forty in id order and one added out of it", saved: yearWithOneAdded(40, 12),
              order: ["139", "138", "137", "136", "135", "134", "133", "132", "131", "130",
                      "129", "128", "127", "126", "125", "124", "123", "122", "121", "120",
                      "119", "118", "117", "116", "115", "114", "113", "900000", "112",
                      "111", "110", "109", "108", "107", "106", "105", "104", "103", "102",
                      "101", "100"] }
        ]
    }

    function test_order(data) {
        var shown = rowsFor(data.saved, data.unsaved)
        compare(JSON.stringify(ids(shown)), JSON.stringify(data.order))
        for (var i = 0; i < shown.length; ++i) {
            var entry = data.saved[shown[i].id] ? data.saved[shown[i].id]
                                                : data.unsaved[shown[i].id]
            compare(shown[i].started, entry.started, shown[i].id)
            compare(shown[i].timeSpentSeconds, entry.timeSpentSeconds ? entry.timeSpentSeconds
                                                                      : 0, shown[i].id)
        }
    }

    // A year of worklogs in id order with one added out of it, started among the oldest (the
    // order on which a plain partition sort turns quadratic): every row in its place, newest
    // first, and the totals over all rows.
    function test_largeStoreWithOneAdded_data() {
        return [
            { tag: "added among the oldest", addedAt: 1 },
            { tag: "added in the middle", addedAt: 5000 },
            { tag: "added among the newest", addedAt: 9990 }
        ]
    }

    function test_largeStoreWithOneAdded(data) {
        var count = 10000
        var saved = yearWithOneAdded(count, data.addedAt)
        var shown = rowsFor(saved, {})
        verify(shown.length >= 100, "at least the rows shown")
        var expected = []
        for (var i = count - 1; i >= 0; --i) {
            if (i === data.addedAt)
                expected.push("900000")
            expected.push(String(100 + i))
        }
        compare(JSON.stringify(ids(shown)), JSON.stringify(expected.slice(0, shown.length)))
        var total = 0
        for (var key in rows.workdayTotals)
            total += rows.workdayTotals[key]
        compare(total, (count + 1) * 60, "every row counts in the day totals")
    }

    // The sort of the worklog worker, taken from its script (worker scripts import nothing, so
    // it is read as text).
    function workerSort() {
        var source = fileUtils.readFile(":/qml/logic/ModelUpdater.js")
        verify(source.length > 0, "the worker's script")
        return new Function("WorkerScript", source + "\nreturn sortNewestFirst")({})
    }

    // The stored order on which a plain partition sort turns quadratic (a year in id order,
    // one added among the oldest) costs comparisons in n log n: past a depth no balanced split
    // reaches, the sort falls back to a heap sort. Counted, not timed.
    function test_sortFallsBackBeforeItTurnsQuadratic() {
        var sort = workerSort()
        var count = 10001
        var comparisons = 0
        var row = function (time) {
            var counted = {}
            Object.defineProperty(counted, "_time", {
                get: function () { ++comparisons; return time }
            })
            return counted
        }
        var rows = []
        for (var i = 0; i < count - 1; ++i)
            rows.push(row(i * 40 * 60000))
        rows.push(row(40 * 60000 + 7 * 60000))
        sort(rows)
        // Each comparison reads two times.
        var made = comparisons / 2
        for (var j = 1; j < rows.length; ++j)
            verify(rows[j - 1]._time >= rows[j]._time, "newest first at " + j)
        var bound = 4 * count * Math.ceil(Math.log(count) / Math.LN2)
        verify(made < bound, made + " comparisons, at most " + bound)
    }

    // For random rows with many equal starts and some that are no date, the rows come in the
    // order the engine's own sort gives them by start, newest first.
    function test_equalStartsKeepTheirOrder() {
        var seed = 17
        var random = function (n) {
            seed = (seed * 1103515245 + 12345) % 2147483648
            return seed % n
        }
        for (var round = 0; round < 30; ++round) {
            var starts = []
            var count = 2 + random(150)
            var distinct = 1 + random(20)
            for (var i = 0; i < count; ++i)
                starts.push(random(12) === 0 ? "not a date" : random(distinct) * 30)
            var saved = savedWith(starts)
            var expected = Object.keys(saved).map(function (id) {
                return { id: id, time: JiraDates.parse(saved[id].started).getTime() }
            })
            expected.sort(function (a, b) { return b.time - a.time })
            compare(JSON.stringify(ids(rowsFor(saved, {})).slice(0, 100)),
                    JSON.stringify(ids(expected).slice(0, 100)), "round " + round)
        }
    }
}
