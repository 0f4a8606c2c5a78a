import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// DatePicker (time zone UTC): the day arithmetic, the columns of every mode and their order,
// the entries and indexes of each column, changes made through the columns (days kept inside
// the month, 12-hour clock, minute steps, count-down), outside changes and the functions that
// set or scroll to a value.
TestCase {
    id: testCase
    name: "DatePicker"
    width: 600
    height: 400
    when: windowShown
    visible: true

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    Component {
        id: pickerComponent
        DatePicker {
            width: 600
            locale: Qt.locale("en_GB")
        }
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
    }

    function init() {
        Theme.reset(false)
    }

    // A picker whose first build has been shown.
    function create(properties) {
        var picker = createTemporaryObject(pickerComponent, testCase, properties || {})
        tryVerify(function () { return picker._internal.showTumblers })
        return picker
    }

    function columns(picker) {
        return picker._internal.tumblerObjects
    }

    function keys(picker) {
        return Object.keys(columns(picker))
    }

    // Runs `action` and waits until the columns have been built again and are shown.
    function rebuiltAfter(picker, action) {
        var before = columns(picker)
        action()
        tryVerify(function () {
            return columns(picker) !== before && picker._internal.showTumblers
        })
    }

    // Changes a column the way a user does and waits for the rebuild that follows.
    function pick(picker, key, index) {
        rebuiltAfter(picker, function () { columns(picker)[key].currentIndex = index })
    }

    function entryTexts(column) {
        var texts = []
        for (var i = 0; i < column.count; ++i) {
            var data = Array.isArray(column.model) ? column.model[i]
                     : typeof column.model === "number" ? i
                     : column.model.get(i).modelData
            texts.push("" + column.formatDelegateText(i, data))
        }
        return texts
    }

    function date(text) {
        return new Date(text)
    }

    function test_monthDays_data() {
        return [
            { tag: "January", date: "2023-01-15T10:00:00", days: 31 },
            { tag: "February 2023", date: "2023-02-01T00:00:00", days: 28 },
            { tag: "February 2024", date: "2024-02-29T23:59:00", days: 29 },
            { tag: "February 1900", date: "1900-02-10T12:00:00", days: 28 },
            { tag: "February 2000", date: "2000-02-10T12:00:00", days: 29 },
            { tag: "April", date: "2024-04-30T12:00:00", days: 30 },
            { tag: "December", date: "2024-12-31T23:00:00", days: 31 },
            { tag: "last of January", date: "2023-01-31T12:00:00", days: 31 },
        ]
    }

    function test_monthDays(data) {
        var picker = create()
        var given = date(data.date)
        compare(picker.getMonthDaysForDate(given), data.days)
        // The argument is left as it was.
        compare(given.getTime(), date(data.date).getTime())
    }

    function test_daysBetween_data() {
        return [
            { tag: "same day", from: "2024-03-05T23:00:00", to: "2024-03-05T01:00:00", days: 0 },
            { tag: "next day, a minute apart", from: "2024-03-05T23:59:00",
              to: "2024-03-06T00:00:00", days: 1 },
            { tag: "backwards", from: "2024-03-06T08:00:00", to: "2024-03-01T20:00:00",
              days: -5 },
            { tag: "leap year", from: "2024-01-01T00:00:00", to: "2025-01-01T00:00:00",
              days: 366 },
            { tag: "from 1970", from: "1970-01-01T00:00:00Z", to: "2024-02-29T12:00:00",
              days: 19782 },
        ]
    }

    function test_daysBetween(data) {
        var picker = create()
        compare(picker.getDaysBetween(date(data.from), date(data.to)), data.days)
    }

    function test_defaults() {
        var picker = create()
        compare(picker.datePickerMode, picker.dateTimeMode)
        compare([picker.dateTimeMode, picker.dateMode, picker.timeMode, picker.countDownMode],
                [1, 2, 3, 4])
        compare(picker.visibleItemCount, 11)
        compare(picker.startDate.getTime(), Date.UTC(1970, 0, 1))
        compare(picker.endDate.getTime(), Date.UTC(new Date().getFullYear() + 20, 0, 1))
        compare(picker.maxCountDownDuration, 4500)
        compare(picker.minuteInterval, 1)
        compare(picker.useCombinedDate, true)
        compare(picker.use24HourFormat, true)
        compare(picker.isMoving, false)
        compare(picker.defaultLanguage, "")
        compare(picker.height, 200)
        compare(picker.dateFormat, Qt.locale("en_GB").dateFormat(Locale.ShortFormat))
        verify(Math.abs(picker.selectedDate.getTime() - Date.now()) < 60 * 60 * 1000)
    }

    function test_columnSets_data() {
        return [
            { tag: "date and time", mode: 1, keys: ["date", "hour", "minute"] },
            { tag: "date", mode: 2, keys: ["year", "month", "day"] },
            { tag: "date, day first", mode: 2, format: "dd.MM.yyyy",
              keys: ["day", "month", "year"] },
            { tag: "date, month first", mode: 2, format: "MM/dd/yy",
              keys: ["month", "day", "year"] },
            { tag: "date without day", mode: 2, format: "MMMM yyyy",
              keys: ["month", "year", "day"] },
            { tag: "date, minutes are not months", mode: 2, format: "mm d yyyy",
              keys: ["day", "year", "month"] },
            { tag: "date, combined", mode: 2, combined: true, keys: ["date"] },
            { tag: "time, 24 hours", mode: 3, keys: ["hour", "minute"] },
            { tag: "time, AM/PM locale", mode: 3, locale: "en_US",
              keys: ["hour", "minute", "amPm"] },
            { tag: "date and time, AM/PM locale", mode: 1, locale: "en_US",
              keys: ["date", "hour", "minute"] },
            { tag: "date and time, 12 hours asked", mode: 1, h24: false,
              keys: ["date", "hour", "minute", "amPm"] },
            { tag: "date and time, separate", mode: 1, combined: false,
              keys: ["year", "month", "day", "hour", "minute"] },
            { tag: "count-down", mode: 4, keys: ["hour", "label1", "minute", "label2"] },
        ]
    }

    function test_columnSets(data) {
        var properties = { datePickerMode: data.mode }
        if (data.format)
            properties.dateFormat = data.format
        if (data.locale)
            properties.locale = Qt.locale(data.locale)
        if (data.combined !== undefined)
            properties.useCombinedDate = data.combined
        if (data.h24 !== undefined)
            properties.use24HourFormat = data.h24
        var picker = create(properties)
        compare(keys(picker), data.keys)
        // The row shows them in that order, left to right, each told its place.
        var previous = -1
        for (var i = 0; i < data.keys.length; ++i) {
            var item = columns(picker)[data.keys[i]]
            compare(item.parent, picker._tumblerRow)
            compare(item.tumblerKey, data.keys[i])
            verify(item.x > previous, data.keys[i] + " at " + item.x)
            previous = item.x
            if (item.tumblerNr !== undefined) {
                compare(item.tumblerNr, i)
                compare(item.initialized, true)
                compare(item.height, 400)
                compare(item.visibleItemCount, 11)
            }
        }
        compare(picker._internal.tumblerObjectCount, data.keys.length)
    }

    function test_rightToLeft() {
        var picker = create({ datePickerMode: 3, locale: Qt.locale("he_IL") })
        compare(picker._tumblerRow.layoutDirection, Qt.RightToLeft)
        verify(columns(picker).hour.x > columns(picker).minute.x)
    }

    function test_modeChangeRebuilds() {
        var picker = create()
        rebuiltAfter(picker, function () { picker.datePickerMode = picker.timeMode })
        compare(keys(picker), ["hour", "minute"])
        rebuiltAfter(picker, function () { picker.locale = Qt.locale("en_US") })
        compare(keys(picker), ["hour", "minute", "amPm"])
    }

    function test_separateColumns() {
        var picker = create({ datePickerMode: 2, selectedDate: date("2024-02-10T08:30:15") })
        var c = columns(picker)
        compare(c.year.width, 90)
        compare(c.year.wrap, false)
        compare(c.year.count, picker.endDate.getFullYear() - 1970 + 1)
        compare(c.year.currentIndex, 2024 - 1970)
        compare(entryTexts(c.year).slice(0, 2), ["1970", "1971"])
        compare(c.month.count, 12)
        compare(c.month.currentIndex, 1)
        compare(entryTexts(c.month).slice(0, 3), ["Jan", "Feb", "Mar"])
        compare(c.day.count, 29)
        compare(c.day.currentIndex, 9)
        compare(entryTexts(c.day).slice(27), ["28", "29"])
        compare(c.day.width, 60)
    }

    function test_combinedDateColumn() {
        var picker = create({ selectedDate: date("2024-02-10T08:30:15"),
                              dateFormat: "yyyy-MM-dd" })
        var column = columns(picker).date
        compare(column.width, 160)
        compare(column.wrap, true)
        compare(column.count, picker.getDaysBetween(picker.startDate, picker.endDate) + 1)
        compare(column.currentIndex, 19763)
        compare(column.model[0], Date.UTC(1970, 0, 1))
        compare(column.formatDelegateText(19763, column.model[19763]), "2024-02-10")
    }

    function test_yearOrMonthKeepsDayInMonth_data() {
        return [
            { tag: "31 Jan 2023 to February", start: "2023-01-31T09:15:20", key: "month",
              index: 1, result: "2023-02-28T09:15:20", days: 28 },
            { tag: "31 Jan 2024 to February", start: "2024-01-31T09:15:20", key: "month",
              index: 1, result: "2024-02-29T09:15:20", days: 29 },
            { tag: "29 Feb 2024 to 2023", start: "2024-02-29T18:00:00", key: "year",
              index: 2023 - 1970, result: "2023-02-28T18:00:00", days: 28 },
            { tag: "31 Mar to April", start: "2024-03-31T00:00:00", key: "month", index: 3,
              result: "2024-04-30T00:00:00", days: 30 },
            { tag: "15 Feb to March", start: "2023-02-15T12:00:00", key: "month", index: 2,
              result: "2023-03-15T12:00:00", days: 31 },
            { tag: "28 Feb 2023 to 2024", start: "2023-02-28T12:00:00", key: "year",
              index: 2024 - 1970, result: "2024-02-28T12:00:00", days: 29 },
        ]
    }

    function test_yearOrMonthKeepsDayInMonth(data) {
        var picker = create({ datePickerMode: 2, selectedDate: date(data.start) })
        pick(picker, data.key, data.index)
        compare(picker.selectedDate.getTime(), date(data.result).getTime())
        compare(columns(picker).day.count, data.days)
        compare(columns(picker).day.currentIndex, date(data.result).getDate() - 1)
    }

    function test_dayColumnChange() {
        var picker = create({ datePickerMode: 2, selectedDate: date("2024-05-03T07:00:00") })
        pick(picker, "day", 20)
        compare(picker.selectedDate.getTime(), date("2024-05-21T07:00:00").getTime())
    }

    function test_combinedDateChange() {
        var picker = create({ selectedDate: date("2024-02-10T08:30:15") })
        pick(picker, "date", 19763 + 25)
        compare(picker.selectedDate.getTime(), date("2024-03-06T08:30:15").getTime())
    }

    function test_changesInPlace() {
        var own = date("2024-06-01T10:00:00")
        var picker = create({ datePickerMode: 3 })
        rebuiltAfter(picker, function () { picker.selectedDate = own })
        compare(columns(picker).hour.currentIndex, 10)
        pick(picker, "hour", 14)
        compare(own.getHours(), 14)
        compare(picker.selectedDate, own)
    }

    function test_twelveHourIndexes_data() {
        return [
            { tag: "midnight", hour: 0, hourIndex: 11, amPm: 0, text: "12" },
            { tag: "morning", hour: 9, hourIndex: 8, amPm: 0, text: "9" },
            { tag: "noon", hour: 12, hourIndex: 11, amPm: 1, text: "12" },
            { tag: "afternoon", hour: 15, hourIndex: 2, amPm: 1, text: "3" },
            { tag: "late", hour: 23, hourIndex: 10, amPm: 1, text: "11" },
        ]
    }

    function test_twelveHourIndexes(data) {
        var start = date("2024-06-01T00:20:00")
        start.setHours(data.hour)
        var picker = create({ datePickerMode: 3, locale: Qt.locale("en_US"),
                              selectedDate: start })
        var c = columns(picker)
        compare(c.hour.count, 12)
        compare(c.hour.currentIndex, data.hourIndex)
        compare(entryTexts(c.hour)[c.hour.currentIndex], data.text)
        compare(c.amPm.currentIndex, data.amPm)
        compare(entryTexts(c.amPm), [Qt.locale("en_US").amText, Qt.locale("en_US").pmText])
        compare(c.amPm.width, 80)
    }

    function test_twelveHourChanges_data() {
        return [
            { tag: "12 in the morning", hour: 9, key: "hour", index: 11, result: 0 },
            { tag: "12 in the afternoon", hour: 15, key: "hour", index: 11, result: 12 },
            { tag: "3 in the afternoon", hour: 13, key: "hour", index: 2, result: 15 },
            { tag: "3 in the morning", hour: 0, key: "hour", index: 2, result: 3 },
            { tag: "to AM", hour: 15, key: "amPm", index: 0, result: 3 },
            { tag: "to PM", hour: 0, key: "amPm", index: 1, result: 12 },
        ]
    }

    function test_twelveHourChanges(data) {
        var start = date("2024-06-01T00:20:00")
        start.setHours(data.hour)
        var picker = create({ datePickerMode: 3, locale: Qt.locale("en_US"),
                              selectedDate: start })
        pick(picker, data.key, data.index)
        compare(picker.selectedDate.getHours(), data.result)
        compare(picker.selectedDate.getMinutes(), 20)
    }

    function test_minuteInterval_data() {
        return [
            { tag: "1", interval: 1, count: 60, first: ["00", "01", "02"], last: "59" },
            { tag: "5", interval: 5, count: 12, first: ["00", "05", "10"], last: "55" },
            { tag: "7", interval: 7, count: 9, first: ["00", "07", "14"], last: "56" },
            { tag: "15", interval: 15, count: 4, first: ["00", "15", "30"], last: "45" },
        ]
    }

    function test_minuteInterval(data) {
        var picker = create({ datePickerMode: 3, minuteInterval: data.interval,
                              selectedDate: date("2024-06-01T10:07:42") })
        var minute = columns(picker).minute
        var texts = entryTexts(minute)
        compare(minute.count, data.count)
        compare(texts.slice(0, 3), data.first)
        compare(texts[texts.length - 1], data.last)
        compare(minute.currentIndex, Math.floor(7 / data.interval))
        // The value keeps its own minutes until the column is moved.
        compare(picker.selectedDate.getMinutes(), 7)
        pick(picker, "minute", 2)
        compare(picker.selectedDate.getMinutes(), 2 * data.interval)
        compare(picker.selectedDate.getSeconds(), 42)
    }

    function test_hours24() {
        var picker = create({ datePickerMode: 3, selectedDate: date("2024-06-01T07:05:00") })
        var hour = columns(picker).hour
        compare(hour.count, 24)
        compare(hour.currentIndex, 7)
        compare(entryTexts(hour).slice(0, 2), ["00", "01"])
        compare(entryTexts(hour)[23], "23")
        pick(picker, "hour", 23)
        compare(picker.selectedDate.getHours(), 23)
    }

    function test_countDownColumns_data() {
        return [
            { tag: "defaults", max: 4500, interval: 1, hours: 75, minutes: 60, lastMinute: "59" },
            { tag: "4530", max: 4530, interval: 1, hours: 76, minutes: 60, lastMinute: "59" },
            { tag: "steps of 5", max: 600, interval: 5, hours: 10, minutes: 12,
              lastMinute: "55" },
        ]
    }

    function test_countDownColumns(data) {
        var picker = create({ datePickerMode: 4, maxCountDownDuration: data.max,
                              minuteInterval: data.interval, countDownDuration: 125 })
        var c = columns(picker)
        compare(c.hour.count, data.hours)
        compare(entryTexts(c.hour)[data.hours - 1], "" + (data.hours - 1))
        compare(c.minute.count, data.minutes)
        compare(c.minute.width, 65)
        compare(entryTexts(c.minute)[1], "" + data.interval)
        compare(entryTexts(c.minute)[data.minutes - 1], data.lastMinute)
        compare(c.hour.currentIndex, 2)
        compare(c.minute.currentIndex, Math.floor(5 / data.interval))
        compare(c.label1.text, "h")
        compare(c.label2.text, "m")
        compare(c.label1.width, 50)
    }

    function test_countDownChanges_data() {
        return [
            { tag: "hours keep minutes", key: "hour", index: 5, result: 5 * 60 + 35 },
            { tag: "minutes keep hours", key: "minute", index: 10, result: 2 * 60 + 10 },
            { tag: "to zero hours", key: "hour", index: 0, result: 35 },
            { tag: "largest", key: "hour", index: 74, result: 74 * 60 + 35 },
        ]
    }

    function test_countDownChanges(data) {
        var picker = create({ datePickerMode: 4, countDownDuration: 155 })
        pick(picker, data.key, data.index)
        compare(picker.countDownDuration, data.result)
    }

    function test_callerSettings() {
        var picker = create({
            datePickerMode: 4,
            hourTumbler: { "visible": false, "width": 123, "model": 3, "currentIndex": 7,
                           "dateChanged": function () { throw new Error("not used") } },
            minuteTumbler: { "formatDelegateText": function (index) { return index + "'" } },
            hourText: { "text": "Std." }
        })
        var c = columns(picker)
        compare(c.hour.visible, false)
        compare(c.hour.width, 123)
        compare(c.hour.count, 75)
        compare(c.label1.text, "Std.")
        compare(entryTexts(c.minute)[3], "3'")
        pick(picker, "hour", 1)
        compare(picker.countDownDuration, 60)
    }

    function test_entryAlignment_data() {
        return [
            { tag: "date and time", mode: 1, combined: true, align: Text.AlignRight },
            { tag: "date alone", mode: 2, combined: true, align: Text.AlignHCenter },
        ]
    }

    function test_entryAlignment(data) {
        var picker = create({ datePickerMode: data.mode, useCombinedDate: data.combined })
        var column = columns(picker).date
        var entry = null
        // The slots live in the view inside the tumbler's content item.
        tryVerify(function () {
            var items = column.contentItem.children[0].children
            for (var i = 0; i < items.length; ++i) {
                if (items[i].itemIndex === column.currentIndex && items[i].children.length > 0)
                    entry = items[i].children[0]
            }
            return entry !== null
        })
        compare(entry.horizontalAlignment, data.align)
        compare(entry.font.pixelSize, 23)
        compare(entry.opacity, 1)
        compare(entry.width, 160 - 16)
    }

    function test_outsideChangeRebuilds() {
        var picker = create({ datePickerMode: 2, selectedDate: date("2024-01-31T10:00:00") })
        rebuiltAfter(picker, function () { picker.selectedDate = date("2023-06-15T10:00:00") })
        var c = columns(picker)
        compare(c.year.currentIndex, 2023 - 1970)
        compare(c.month.currentIndex, 5)
        compare(c.day.currentIndex, 14)
        compare(c.day.count, 30)
        compare(picker.isMoving, false)
    }

    function test_setDateRebuildsAtOnce() {
        var picker = create({ datePickerMode: 2, selectedDate: date("2024-01-31T10:00:00") })
        var before = columns(picker)
        picker.setDate(date("2022-12-24T10:00:00"))
        verify(columns(picker) !== before)
        compare(columns(picker).year.currentIndex, 2022 - 1970)
        compare(columns(picker).day.currentIndex, 23)
        compare(picker._internal.showTumblers, false)
        tryVerify(function () { return picker._internal.showTumblers })
    }

    function test_scrollToDate() {
        var picker = create({ datePickerMode: 2, selectedDate: date("2024-01-31T10:00:00") })
        var before = columns(picker)
        picker.scrollToDate(date("2024-02-15T10:00:00"))
        compare(columns(picker), before)
        compare(picker.selectedDate.getTime(), date("2024-02-15T10:00:00").getTime())
        compare(before.month.currentIndex, 1)
        compare(before.day.currentIndex, 14)
        // The day rows shrink in place (the tumbler's own count follows only its model).
        compare(before.day.model.count, 29)
        compare(before.day.model, picker._internal.dayTumblerJsonModel)
        // No rebuild follows a scroll.
        wait(300)
        compare(columns(picker), before)
    }

    function test_scrollToDateTime() {
        var picker = create({ datePickerMode: 1, selectedDate: date("2024-01-31T10:00:00") })
        var c = columns(picker)
        picker.scrollToDate(date("2024-02-15T17:45:00"))
        compare(c.date.currentIndex, picker.getDaysBetween(picker.startDate,
                                                           date("2024-02-15T00:00:00")))
        compare(c.hour.currentIndex, 17)
        compare(c.minute.currentIndex, 45)
        compare(picker.selectedDate.getTime(), date("2024-02-15T17:45:00").getTime())
    }

    function test_setAndScrollToDuration() {
        var picker = create({ datePickerMode: 4, countDownDuration: 10 })
        var before = columns(picker)
        picker.scrollToDuration(185)
        compare(columns(picker), before)
        compare(before.hour.currentIndex, 3)
        compare(before.minute.currentIndex, 5)
        compare(picker.countDownDuration, 185)
        picker.setDuration(61)
        verify(columns(picker) !== before)
        compare(columns(picker).hour.currentIndex, 1)
        compare(columns(picker).minute.currentIndex, 1)
    }

    function test_separators() {
        var picker = create()
        var lines = []
        for (var i = 0; i < picker.children.length; ++i) {
            if (picker.children[i].height === 1)
                lines.push(picker.children[i])
        }
        compare(lines.length, 2)
        compare(lines[0].y, 4.6 * 200 / 11)
        compare(lines[1].y, 6.4 * 200 / 11)
    }

    function test_flickDoesNotRebuild() {
        var picker = create({ datePickerMode: 3, selectedDate: date("2024-06-01T10:30:00") })
        var before = columns(picker)
        var hour = before.hour
        var x = hour.width / 2
        var y = hour.height / 2
        mousePress(hour, x, y)
        for (var step = 1; step <= 10; ++step)
            mouseMove(hour, x, y - step * 20)
        // Held mid-drag: the column moves and has changed the value.
        tryVerify(function () { return hour.moving && picker.isMoving })
        verify(picker.selectedDate.getHours() !== 10)
        wait(300)
        compare(columns(picker), before)
        mouseRelease(hour, x, y - 200)
        tryCompare(picker, "isMoving", false)
        compare(columns(picker), before)
        compare(picker.selectedDate.getHours(), hour.currentIndex)
        // Nothing rebuilds once the columns rest either.
        wait(300)
        compare(columns(picker), before)
    }
}
