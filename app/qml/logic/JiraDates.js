// Date texts as Jira writes and reads them. Shared by the data model and its worker scripts.
.pragma library

// "2021-01-17T12:34:00.000+0000" (the offset without colon, as Jira writes it).
function parse(text) {
    if (text instanceof Date)
        return new Date(text.getTime())
    var value = String(text)
    var match = /^(.*T[0-9:.]+)([+-])(\d\d):?(\d\d)$/.exec(value)
    if (match)
        value = match[1] + match[2] + match[3] + ":" + match[4]
    return new Date(value)
}

// The current time (or the given one) in ISO 8601 with milliseconds, offset "+0000".
function toJira(date) {
    return (date ? date : new Date()).toISOString().replace("Z", "+0000")
}

function pad(number) {
    return number < 10 ? "0" + number : String(number)
}

// "HH:mm" in local time.
function timeText(date) {
    return pad(date.getHours()) + ":" + pad(date.getMinutes())
}

// The day key "dddd dd.MM." with the weekday names of the default locale (Sunday first).
function dayKey(date, dayNames) {
    return dayNames[date.getDay()] + " " + pad(date.getDate()) + "." + pad(date.getMonth() + 1)
            + "."
}
