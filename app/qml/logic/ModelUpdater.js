// Worklog worker: turns the saved worklogs and running entries into list rows, newest first,
// and sums the day totals.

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

function syncModel(data, issues, dayNames, dayNumbers) {
    var rows = []
    for (var key in data) {
        var entry = data[key]
        if (!entry)
            continue
        var row = buildRow(entry, issues ? issues[entry.issueId] : undefined)
        row._dayKey = JiraDates.dayKey(JiraDates.parse(entry.started), dayNames, dayNumbers)
        rows.push(row)
    }
    rows.sort(function (a, b) { return b._time - a._time })

    // A day key carries no year: of the days that share one, only the newest counts, so a
    // worklog of the same day in an earlier year never adds to a recent day's total.
    var totals = {}
    var dayOfKey = {}
    for (var i = 0; i < rows.length; ++i) {
        var dayKey = rows[i]._dayKey
        var day = new Date(rows[i]._time)
        var date = day.getFullYear() + "-" + day.getMonth() + "-" + day.getDate()
        if (dayOfKey[dayKey] === undefined)
            dayOfKey[dayKey] = date
        if (dayOfKey[dayKey] === date)
            totals[dayKey] = (totals[dayKey] || 0) + rows[i].timeSpentSeconds
        delete rows[i]._time
        delete rows[i]._dayKey
    }
    return { model: rows, dailyTotals: totals }
}

WorkerScript.onMessage = function (message) {
    if (!message || message.action !== "syncModel")
        return
    var result = syncModel(message.data, message.issues, message.dayNames, message.dayNumbers)
    WorkerScript.sendMessage({ action: "syncModelReply", model: result.model,
                               dailyTotals: result.dailyTotals })
}
