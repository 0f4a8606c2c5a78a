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

// The row of an entry that starts at `started` (its parsed start).
function buildRow(entry, issue, started) {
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
        comment: entry.comment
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
    var started = JiraDates.parse(entry.started)
    var row = buildRow(entry, issue, started)
    var time = started.getTime()
    var day = _dayOf(time, dayNames, dayNumbers)
    return { row: row, sources: sources, _time: time, dayKey: day.dayKey, date: day.date,
             week: row.timeSpentSeconds && !isNaN(time) ? day.week : "" }
}

// The local day of the last record built: its day key, calendar date and week, and where it
// holds, the times of its start and of the next day's. Worklogs mostly come in the order
// they were logged, many of a day in a row, and working out a day again was most of what a
// record cost: each local date asks the time zone anew.
var _lastDay = null

function _dayOf(time, dayNames, dayNumbers) {
    var last = _lastDay
    if (last && last.dayNames === dayNames && last.dayNumbers === dayNumbers
            && time >= last.from && time < last.to)
        return last
    var day = new Date(time)
    var result = { dayKey: JiraDates.dayKey(day, dayNames, dayNumbers),
                   date: day.getFullYear() + "-" + day.getMonth() + "-" + day.getDate(),
                   week: isNaN(time) ? "" : weekKey(time), dayNames: dayNames,
                   dayNumbers: dayNumbers, from: NaN, to: NaN }
    if (!isNaN(time)) {
        // Local midnights, kept only where both ends are that day: a change of clocks at
        // midnight may make a local midnight another day's time.
        var from = new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime()
        var to = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1).getTime()
        if (from <= time && time < to && new Date(from).getDate() === day.getDate()
                && new Date(to - 1).getDate() === day.getDate()) {
            result.from = from
            result.to = to
        }
    }
    _lastDay = result
    return result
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
        var record = _recordOf(entry, issues ? issues[entry.issueId] : undefined, _built[key],
                               dayNames, dayNumbers)
        built[key] = record
        records.push(record)
    }
    _built = built
    return _reply(records)
}

// The record of an entry, `built` when that was built from the same values.
function _recordOf(entry, issue, built, dayNames, dayNumbers) {
    var sources = _sources(entry, issue)
    if (built && _sameSources(built.sources, sources))
        return built
    return _record(entry, issue, sources, dayNames, dayNumbers)
}

// The rows shown and the totals of `records`, in any order.
function _reply(records) {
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

// What the messages sent so far left, when each carries only the changes since the last (see
// RowSources.changesSince): the saved worklogs' sources and the issues' sources, and built
// from them, the record of every saved worklog, kept newest first with the day and week sums.
// A message then costs what changed: the rows shown are the first of that order, and the
// totals come from the sums. That order is the sort's only while no two records share a time
// and every record is plain (a time and whole seconds); otherwise the order of equal times
// depends on every record, and the reply is sorted and summed from all records as for a
// message with every entry.
// A map by text on a plain object: the engine hashes an object's members, where its Map (and
// Set) compares a key with every key before it, which made a year of worklogs cost the square
// of their number. Members are never deleted: Qt 6.4's engine deleting from its Map moved the
// entries after the deleted one too far, corrupting the heap, and now and then crashed adding
// a member to an object after others had been deleted from it. A key taken out holds
// undefined instead (so values are never undefined), and the object is built again without
// those once they outnumber the others. Keys are texts (a number is its text); the order
// forEach visits them in is the object's, which no result depends on.
function Table() {
    this._members = Object.create(null)
    this._vacant = 0
    this.size = 0
}
Table.prototype.get = function (key) {
    return this._members[key]
}
Table.prototype.has = function (key) {
    return this._members[key] !== undefined
}
Table.prototype.set = function (key, value) {
    if (this._members[key] === undefined) {
        if (key in this._members)
            --this._vacant
        ++this.size
    }
    this._members[key] = value
}
Table.prototype.remove = function (key) {
    if (this._members[key] === undefined)
        return
    this._members[key] = undefined
    --this.size
    if (++this._vacant > 16 && this._vacant > this.size) {
        var kept = Object.create(null)
        for (var member in this._members) {
            if (this._members[member] !== undefined)
                kept[member] = this._members[member]
        }
        this._members = kept
        this._vacant = 0
    }
}
Table.prototype.forEach = function (callback) {
    for (var key in this._members) {
        var value = this._members[key]
        if (value !== undefined)
            callback(value, key)
    }
}

var _saved = {}
var _issues = {}
var _stateDayNames = ""
var _savedRecords = new Table()
// Issue id (as text) to the keys of the saved worklogs of that issue (a Table to true).
var _keysOfIssue = new Table()
// Records with a time, newest first (equal times in any order).
var _order = []
// Records the changes under way added to the order, and whether they dropped any (those are
// marked `dropped`): the order takes them in one merge at the end of a message, where putting
// each in its place moved every record after it, the square of a year of worklogs at a start.
var _orderAdded = []
var _orderDropped = false
// Records that are not plain, and times that more than one record of the order has.
var _oddRecords = 0
var _timeCounts = new Table()
var _tiedTimes = 0
// Sums of the plain records per calendar date and per week with seconds: seconds, records
// and a time within it (dates and weeks do not overlap, so any of their times orders them).
var _dates = new Table()
var _weeks = new Table()
var _unsavedBuilt = {}

function _isPlain(record) {
    var seconds = record.row.timeSpentSeconds
    return !isNaN(record._time) && typeof seconds === "number" && isFinite(seconds)
            && Math.floor(seconds) === seconds && Math.abs(seconds) <= 9007199254740991
}

function _settleOrder() {
    if (_orderAdded.length === 0 && !_orderDropped)
        return
    var kept = _order
    if (_orderDropped)
        kept = _order.filter(function (record) { return !record.dropped })
    var added = _orderAdded
    sortNewestFirst(added)
    var merged = []
    var i = 0
    var j = 0
    while (i < kept.length || j < added.length) {
        if (j >= added.length || (i < kept.length && kept[i]._time > added[j]._time))
            merged.push(kept[i++])
        else
            merged.push(added[j++])
    }
    _order = merged
    _orderAdded = []
    _orderDropped = false
}

function _addToSums(sums, key, record, seconds) {
    var sum = sums.get(key)
    if (!sum) {
        sum = { seconds: 0, count: 0, time: record._time, dayKey: record.dayKey }
        sums.set(key, sum)
    }
    sum.seconds += seconds
    sum.count += 1
}

function _takeFromSums(sums, key, seconds) {
    var sum = sums.get(key)
    sum.seconds -= seconds
    if (--sum.count === 0)
        sums.remove(key)
}

function _addSaved(key, record, issueKey) {
    record.issueKey = issueKey
    record.plain = _isPlain(record)
    _savedRecords.set(key, record)
    var keys = _keysOfIssue.get(issueKey)
    if (!keys) {
        keys = new Table()
        _keysOfIssue.set(issueKey, keys)
    }
    keys.set(key, true)
    if (!isNaN(record._time)) {
        _orderAdded.push(record)
        var count = (_timeCounts.get(record._time) || 0) + 1
        _timeCounts.set(record._time, count)
        if (count === 2)
            ++_tiedTimes
    }
    if (!record.plain) {
        ++_oddRecords
        return
    }
    _addToSums(_dates, record.date, record, record.row.timeSpentSeconds)
    if (record.week !== "")
        _addToSums(_weeks, record.week, record, record.row.timeSpentSeconds)
}

function _removeSaved(key) {
    var record = _savedRecords.get(key)
    _savedRecords.remove(key)
    var keys = _keysOfIssue.get(record.issueKey)
    keys.remove(key)
    if (keys.size === 0)
        _keysOfIssue.remove(record.issueKey)
    if (!isNaN(record._time)) {
        record.dropped = true
        _orderDropped = true
        var count = _timeCounts.get(record._time) - 1
        if (count === 0)
            _timeCounts.remove(record._time)
        else
            _timeCounts.set(record._time, count)
        if (count === 1)
            --_tiedTimes
    }
    if (!record.plain) {
        --_oddRecords
        return
    }
    _takeFromSums(_dates, record.date, record.row.timeSpentSeconds)
    if (record.week !== "")
        _takeFromSums(_weeks, record.week, record.row.timeSpentSeconds)
}

// Builds again the record of the saved worklog `key` where what it is built from changed.
function _updateSaved(key, dayNames, dayNumbers) {
    var old = _savedRecords.get(key)
    var entry = Object.prototype.hasOwnProperty.call(_saved, key) ? _saved[key] : undefined
    var record
    if (entry) {
        record = _recordOf(entry, _issues[entry.issueId], old, dayNames, dayNumbers)
        if (record === old)
            return
    }
    if (old)
        _removeSaved(key)
    if (entry)
        _addSaved(key, record, String(entry.issueId))
}

function _forgetSaved() {
    _saved = {}
    _savedRecords = new Table()
    _keysOfIssue = new Table()
    _order = []
    _orderAdded = []
    _orderDropped = false
    _oddRecords = 0
    _timeCounts = new Table()
    _tiedTimes = 0
    _dates = new Table()
    _weeks = new Table()
}

// `object` without the members `keys` names: a new object where any go, as members are never
// deleted (see Table). Its other members keep their order.
function _without(object, keys) {
    if (keys.length === 0)
        return object
    var gone = Object.create(null)
    for (var i = 0; i < keys.length; ++i)
        gone[keys[i]] = true
    var kept = {}
    for (var key in object) {
        if (!gone[key])
            kept[key] = object[key]
    }
    return kept
}

// Applies a message's changes, and builds the records of what they touched.
function _applyChanges(message) {
    var dayNamesText = JSON.stringify([message.dayNames, message.dayNumbers])
    var dayNamesChanged = dayNamesText !== _stateDayNames
    _stateDayNames = dayNamesText
    var saved = _saved
    if (message.whole || dayNamesChanged) {
        _forgetSaved()
        if (!message.whole)
            _saved = saved
    }
    if (dayNamesChanged)
        _unsavedBuilt = {}
    // Keys (a new object each time: see Table).
    var touched = Object.create(null)
    var key
    for (key in message.saved) {
        _saved[key] = message.saved[key]
        touched[key] = true
    }
    var removed = message.removed || []
    _saved = _without(_saved, removed)
    for (var i = 0; i < removed.length; ++i)
        touched[removed[i]] = true
    if (message.issuesWhole)
        _issues = {}
    var touchIssue = function (issueId) {
        var keys = _keysOfIssue.get(String(issueId))
        if (keys)
            keys.forEach(function (present, issueKey) { touched[issueKey] = true })
    }
    for (var issueId in message.issues) {
        _issues[issueId] = message.issues[issueId]
        touchIssue(issueId)
    }
    var issuesRemoved = message.issuesRemoved || []
    _issues = _without(_issues, issuesRemoved)
    for (var j = 0; j < issuesRemoved.length; ++j)
        touchIssue(issuesRemoved[j])
    if (message.issuesWhole || dayNamesChanged) {
        for (key in _saved)
            touched[key] = true
    }
    for (key in touched)
        _updateSaved(key, message.dayNames, message.dayNumbers)
    _settleOrder()
}

// The records of the running entries, by key (those whose entry is empty have none).
function _unsavedRecords(unsaved, dayNames, dayNumbers) {
    var built = {}
    for (var key in unsaved) {
        var entry = unsaved[key]
        if (entry)
            built[key] = _recordOf(entry, _issues[entry.issueId], _unsavedBuilt[key], dayNames,
                                   dayNumbers)
    }
    _unsavedBuilt = built
    return built
}

// The reply from the order and the sums, or null where they do not give the sort's.
function _replyFromOrder(unsaved, running) {
    if (_oddRecords > 0 || _tiedTimes > 0)
        return null
    var key
    var extra = []
    var times = Object.create(null)
    for (key in unsaved) {
        // A running entry in place of a saved worklog, or one without a record.
        if (Object.prototype.hasOwnProperty.call(_saved, key) || !running[key])
            return null
        var record = running[key]
        if (!_isPlain(record) || _timeCounts.has(record._time) || times[record._time])
            return null
        times[record._time] = true
        extra.push(record)
    }
    extra.sort(function (a, b) { return b._time - a._time })
    var shown = []
    var i = 0
    var j = 0
    while (shown.length < shownRows && (i < _order.length || j < extra.length)) {
        if (j >= extra.length || (i < _order.length && _order[i]._time > extra[j]._time))
            shown.push(_order[i++].row)
        else
            shown.push(extra[j++].row)
    }
    var dates = _withExtra(_dates, extra, function (record) { return record.date })
    var totals = {}
    for (var d = 0; d < dates.length; ++d) {
        if (!Object.prototype.hasOwnProperty.call(totals, dates[d].dayKey))
            totals[dates[d].dayKey] = dates[d].seconds
    }
    var weeks = _withExtra(_weeks, extra, function (record) { return record.week })
    var weekTotals = {}
    for (var w = 0; w < weeks.length; ++w)
        weekTotals[weeks[w].key] = weeks[w].seconds
    return { model: shown, dailyTotals: totals, weekTotals: weekTotals }
}

// The sums with the records of the running entries added, newest first.
function _withExtra(sums, extra, keyOf) {
    var added = new Table()
    for (var e = 0; e < extra.length; ++e) {
        var key = keyOf(extra[e])
        if (key === "")
            continue
        var more = added.get(key)
        if (!more) {
            more = { key: key, seconds: 0, time: extra[e]._time, dayKey: extra[e].dayKey }
            added.set(key, more)
        }
        more.seconds += extra[e].row.timeSpentSeconds
    }
    var list = []
    sums.forEach(function (sum, sumKey) {
        var plus = added.get(sumKey)
        list.push({ key: sumKey, dayKey: sum.dayKey, time: sum.time,
                    seconds: plus ? sum.seconds + plus.seconds : sum.seconds })
        added.remove(sumKey)
    })
    added.forEach(function (more) { list.push(more) })
    list.sort(function (a, b) { return b.time - a.time })
    return list
}

// The reply to a message with the changes since the last.
function _syncChanges(message) {
    _applyChanges(message)
    var unsaved = message.unsaved || {}
    var running = _unsavedRecords(unsaved, message.dayNames, message.dayNumbers)
    var reply = _replyFromOrder(unsaved, running)
    if (reply)
        return reply
    // The saved worklogs and running entries in one map, running entries last (one overrides
    // a saved worklog of the same key), as a message with every entry has them.
    var data = {}
    var key
    for (key in _saved)
        data[key] = true
    for (key in unsaved)
        data[key] = false
    var records = []
    for (key in data) {
        var record = data[key] ? _savedRecords.get(key) : running[key]
        if (record)
            records.push(record)
    }
    return _reply(records)
}

WorkerScript.onMessage = function (message) {
    if (!message || message.action !== "syncModel")
        return
    // A message with `data` carries every entry; one without it the changes since the last.
    var result = message.data !== undefined
            ? syncModel(message.data, message.issues, message.dayNames, message.dayNumbers)
            : _syncChanges(message)
    WorkerScript.sendMessage({ action: "syncModelReply", model: result.model,
                               dailyTotals: result.dailyTotals,
                               weekTotals: result.weekTotals })
}

