// Worklog worker: turns the saved worklogs and running entries into list rows, newest first,
// and sums the day and week totals. Only the rows the list shows travel back: the totals
// cover every row, and copying a year of rows into the page's thread cost more than building
// them.

// Worker scripts cannot import other scripts; these follow JiraDates.js.
var JiraDates = {
    parse: function (text) {
        var value = String(text)
        var match = /^(.*T[0-9:.]+)([+-])(\d\d):?(\d\d)$/.exec(value)
        if (match)
            value = match[1] + match[2] + match[3] + ":" + match[4]
        return new Date(value)
    },
    pad: function (number) {
        return number < 10 ? "0" + number : String(number)
    },
    timeText: function (date) {
        return JiraDates.pad(date.getHours()) + ":" + JiraDates.pad(date.getMinutes())
    },
    dayKey: function (date, dayNames, dayNumbers) {
        return dayNames[date.getDay()] + " " + dayNumbers[date.getDate()] + "."
                + dayNumbers[date.getMonth() + 1] + "."
    }
}

// How many rows the list shows.
var shownRows = 100

// The key of a date's ISO week, as WorklogRows.weekKey gives it for the same date.
function weekKey(time) {
    var thursday = new Date(time)
    thursday.setHours(0, 0, 0, 0)
    thursday.setDate(thursday.getDate() + 3 - (thursday.getDay() + 6) % 7)
    var week1 = new Date(thursday.getFullYear(), 0, 4)
    var week = 1 + Math.round(((thursday.getTime() - week1.getTime()) / 86400000 - 3
                               + (week1.getDay() + 6) % 7) / 7)
    return thursday.getFullYear() + "-W" + week
}

// The description is styled text: Jira's values go into it as text, never as markup.
function escapeHtml(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
}

function buildRow(entry, issue) {
    var started = JiraDates.parse(entry.started)
    var worktime = JiraDates.timeText(started)
    var description = worktime
    if (issue) {
        description = "<b>" + escapeHtml(issue.key) + "</b> at " + worktime
        if (entry.comment)
            description += "<br>" + escapeHtml(entry.comment).replace(/\r?\n/g, "<br>")
    }
    return {
        id: entry.id,
        title: issue && issue.fields ? issue.fields.summary : "",
        description: description,
        imageSrc: issue && issue.fields && issue.fields.issuetype
                  ? issue.fields.issuetype.iconUrl : "",
        started: entry.started,
        worktime: worktime,
        timeSpent: entry.timeSpent !== undefined ? entry.timeSpent : "",
        timeSpentSeconds: entry.timeSpentSeconds ? entry.timeSpentSeconds : 0,
        tracking: !!entry.tracking,
        issueId: entry.issueId,
        comment: entry.comment,
        _time: started.getTime(),
        _dayKey: ""
    }
}

// Rows by `_time`, newest first. Rows of equal times (and rows whose start is no date) keep
// the order the rows always had: this is the partition sort the engine's own sort ran, with
// the same comparisons. That sort turns quadratic on the order the stored worklogs arrive in
// (ascending ids, nearly ascending starts) once one of them is out of place; past a depth no
// balanced split reaches, the rest of that range is heap-sorted instead.
function sortNewestFirst(rows) {
    var depth = 2 * Math.ceil(Math.log(rows.length + 1) / Math.LN2) + 2
    _partitionSort(rows, 0, rows.length, depth)
}

function _before(a, b) {
    return a._time > b._time
}

function _swap(rows, i, j) {
    var row = rows[i]
    rows[i] = rows[j]
    rows[j] = row
}

// Sorts rows[start, end); recurses into the lower part, loops on the upper one.
function _partitionSort(rows, start, end, depth) {
    for (;;) {
        var span = end - start
        if (span < 2)
            return
        --end
        if (_before(rows[end], rows[start]))
            _swap(rows, end, start)
        if (span === 2)
            return
        var pivot = start + (span >> 1)
        if (_before(rows[pivot], rows[start]))
            _swap(rows, pivot, start)
        if (_before(rows[end], rows[pivot]))
            _swap(rows, end, pivot)
        if (span === 3)
            return
        if (depth-- === 0) {
            _heapSort(rows, start, end + 1)
            return
        }
        _swap(rows, pivot, end)
        var low = start
        var high = end - 1
        while (low < high) {
            while (low < high && _before(rows[low], rows[end]))
                ++low
            while (high > low && _before(rows[end], rows[high]))
                --high
            if (low >= high)
                break
            _swap(rows, low, high)
            ++low
            --high
        }
        if (_before(rows[low], rows[end]))
            ++low
        _swap(rows, end, low)
        _partitionSort(rows, start, low, depth)
        start = low + 1
        ++end
    }
}

function _heapSort(rows, start, end) {
    var count = end - start
    for (var root = (count >> 1) - 1; root >= 0; --root)
        _siftDown(rows, start, root, count)
    for (var last = count - 1; last > 0; --last) {
        _swap(rows, start, start + last)
        _siftDown(rows, start, 0, last)
    }
}

// Max-heap by "comes later", so that the heap's top goes to the end.
function _siftDown(rows, start, root, count) {
    for (;;) {
        var child = 2 * root + 1
        if (child >= count)
            return
        if (child + 1 < count && _before(rows[start + child], rows[start + child + 1]))
            ++child
        if (!_before(rows[start + root], rows[start + child]))
            return
        _swap(rows, start + root, start + child)
        root = child
    }
}

// The rows of the last message by the key of their entry, each with what it was built from:
// a refresh rebuilds only the rows whose entry or issue changed. Starts are parsed, and day
// and week worked out, once per row.
var _built = {}
var _builtDayNames = ""

function _issueShown(issue) {
    var fields = issue ? issue.fields : undefined
    var issuetype = fields ? fields.issuetype : undefined
    return [!!issue, issue ? issue.key : undefined, !!fields,
            fields ? fields.summary : undefined, !!issuetype,
            issuetype ? issuetype.iconUrl : undefined]
}

var _entryMembers = ["id", "started", "timeSpent", "timeSpentSeconds", "tracking", "issueId",
                     "comment"]

function _sources(entry, issue) {
    var values = _issueShown(issue)
    for (var i = 0; i < _entryMembers.length; ++i)
        values.push(entry[_entryMembers[i]])
    return values
}

function _sameSources(left, right) {
    for (var i = 0; i < left.length; ++i) {
        if (left[i] !== right[i])
            return false
    }
    return true
}

// A row with its sort time, day key, calendar date and week.
function _record(entry, issue, sources, dayNames, dayNumbers) {
    var row = buildRow(entry, issue)
    var time = row._time
    delete row._time
    delete row._dayKey
    var day = new Date(time)
    return { row: row, sources: sources, _time: time,
             dayKey: JiraDates.dayKey(day, dayNames, dayNumbers),
             date: day.getFullYear() + "-" + day.getMonth() + "-" + day.getDate(),
             week: row.timeSpentSeconds && !isNaN(time) ? weekKey(time) : "" }
}

function syncModel(data, issues, dayNames, dayNumbers) {
    var dayNamesText = JSON.stringify([dayNames, dayNumbers])
    if (dayNamesText !== _builtDayNames) {
        _built = {}
        _builtDayNames = dayNamesText
    }
    var built = {}
    var records = []
    for (var key in data) {
        var entry = data[key]
        if (!entry)
            continue
        var issue = issues ? issues[entry.issueId] : undefined
        var sources = _sources(entry, issue)
        var record = _built[key]
        if (!record || !_sameSources(record.sources, sources))
            record = _record(entry, issue, sources, dayNames, dayNumbers)
        built[key] = record
        records.push(record)
    }
    _built = built
    sortNewestFirst(records)

    // A day key carries no year: of the days that share one, only the newest counts, so a
    // worklog of the same day in an earlier year never adds to a recent day's total.
    var totals = {}
    var dayOfKey = {}
    var weekTotals = {}
    for (var i = 0; i < records.length; ++i) {
        var dayKey = records[i].dayKey
        var seconds = records[i].row.timeSpentSeconds
        if (dayOfKey[dayKey] === undefined)
            dayOfKey[dayKey] = records[i].date
        if (dayOfKey[dayKey] === records[i].date)
            totals[dayKey] = (totals[dayKey] || 0) + seconds
        if (records[i].week !== "")
            weekTotals[records[i].week] = (weekTotals[records[i].week] || 0) + seconds
    }
    var shown = []
    for (var j = 0; j < records.length && j < shownRows; ++j)
        shown.push(records[j].row)
    return { model: shown, dailyTotals: totals, weekTotals: weekTotals }
}

// The saved worklogs' sources as the changes sent so far left them (see
// RowSources.savedChanges): the page's thread sends only what changed since its last message.
var _saved = {}

// Applies a message's changes of the saved worklogs; returns the saved worklogs and running
// entries in one map, running entries last (one overrides a saved worklog of the same key).
function _entriesOf(message) {
    if (message.whole)
        _saved = {}
    var key
    for (key in message.saved)
        _saved[key] = message.saved[key]
    var removed = message.removed || []
    for (var i = 0; i < removed.length; ++i)
        delete _saved[removed[i]]
    var data = {}
    for (key in _saved)
        data[key] = _saved[key]
    for (key in message.unsaved)
        data[key] = message.unsaved[key]
    return data
}

WorkerScript.onMessage = function (message) {
    if (!message || message.action !== "syncModel")
        return
    // A message with `data` carries every entry; one without it the changes since the last.
    var data = message.data !== undefined ? message.data : _entriesOf(message)
    var result = syncModel(data, message.issues, message.dayNames, message.dayNumbers)
    WorkerScript.sendMessage({ action: "syncModelReply", model: result.model,
                               dailyTotals: result.dailyTotals,
                               weekTotals: result.weekTotals })
}
