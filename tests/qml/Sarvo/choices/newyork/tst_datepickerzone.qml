import QtQuick
import QtTest
import Sarvo 4.0

// DatePicker in a time zone west of UTC with daylight saving (America/New_York): the default
// range starts on the last day of 1969 local time, and date columns keep the time of day
// across a change of the clocks.
TestCase {
    id: testCase
    name: "DatePickerZone"
    width: 600
    height: 400
    when: windowShown
    visible: true

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    Component {
        id: pickerComponent
        DatePicker {
            width: 600
            locale: Qt.locale("en_US")
            dateFormat: "yyyy-MM-dd"
        }
    }

    function create(properties) {
        var picker = createTemporaryObject(pickerComponent, testCase, properties || {})
        tryVerify(function () { return picker._internal.showTumblers })
        return picker
    }

    function pick(picker, key, index) {
        var before = picker._internal.tumblerObjects
        before[key].currentIndex = index
        tryVerify(function () {
            return picker._internal.tumblerObjects !== before && picker._internal.showTumblers
        })
    }

    function test_zoneIsWestOfUtc() {
        verify(new Date(2024, 0, 1).getTimezoneOffset() > 0)
    }

    function test_rangeStartsIn1969() {
        var picker = create({ datePickerMode: 2, useCombinedDate: false })
        var year = picker._internal.tumblerObjects.year
        compare("" + year.formatDelegateText(0, 0), "1969")
        compare(year.count, picker.endDate.getFullYear() - 1969 + 1)
        var combined = create({ datePickerMode: 2, useCombinedDate: true })
        var column = combined._internal.tumblerObjects.date
        compare(column.formatDelegateText(0, column.model[0]), "1969-12-31")
        compare(column.formatDelegateText(1, column.model[1]), "1970-01-01")
    }

    function test_daysBetweenAcrossClockChanges_data() {
        return [
            { tag: "spring forward", from: "2024-03-09T12:00:00", to: "2024-03-11T12:00:00",
              days: 2 },
            { tag: "fall back", from: "2024-11-02T12:00:00", to: "2024-11-04T08:00:00",
              days: 2 },
            { tag: "summer to winter", from: "2024-07-01T12:00:00", to: "2024-12-01T00:30:00",
              days: 153 },
            { tag: "from the range start", from: "1970-01-01T00:00:00Z",
              to: "2024-07-04T12:00:00", days: 19909 },
        ]
    }

    function test_daysBetweenAcrossClockChanges(data) {
        var picker = create()
        compare(picker.getDaysBetween(new Date(data.from), new Date(data.to)), data.days)
    }

    // A range that starts in summer time still puts a winter date on its own day.
    function test_summerStart() {
        var picker = create({ startDate: new Date("2024-06-01T00:00:00"),
                              selectedDate: new Date("2024-12-24T09:00:00") })
        var column = picker._internal.tumblerObjects.date
        compare(column.currentIndex, 206)
        compare(column.formatDelegateText(206, column.model[206]), "2024-12-24")
    }

    function test_dateColumnKeepsTimeOfDay_data() {
        return [
            { tag: "into summer time", start: "2024-03-01T10:00:00", days: 20,
              result: "2024-03-21T10:00:00", text: "2024-03-21" },
            { tag: "into winter time", start: "2024-10-30T23:30:00", days: 5,
              result: "2024-11-04T23:30:00", text: "2024-11-04" },
            { tag: "backwards", start: "2024-03-12T00:15:00", days: -3,
              result: "2024-03-09T00:15:00", text: "2024-03-09" },
        ]
    }

    function test_dateColumnKeepsTimeOfDay(data) {
        var picker = create({ selectedDate: new Date(data.start) })
        var column = picker._internal.tumblerObjects.date
        var index = column.currentIndex + data.days
        compare(column.formatDelegateText(index, column.model[index]), data.text)
        pick(picker, "date", index)
        compare(picker.selectedDate.getTime(), new Date(data.result).getTime())
        var rebuilt = picker._internal.tumblerObjects.date
        compare(rebuilt.currentIndex, index)
    }
}
