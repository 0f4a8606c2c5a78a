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

// The day key "dddd dd.MM." with the weekday names (Sunday first) and the two-digit numbers
// (index 1 to 31) of the default locale.
function dayKey(date, dayNames, dayNumbers) {
    return dayNames[date.getDay()] + " " + dayNumbers[date.getDate()] + "."
            + dayNumbers[date.getMonth() + 1] + "."
}
