import QtQuick
import QtQuick.Controls
import Sarvo 4.0 as Sarvo
import "../styles"

// Picks a date, a time, a date with a time, or a duration in minutes with flickable columns.
// The columns are built at run time from the mode, the locale and the date format; every
// change a column makes is written back into `selectedDate` (changed in place) or into
// `countDownDuration`. A value changed from outside rebuilds the columns, a value changed by a
// moving column does not.
Rectangle {
    id: datePicker

    property int datePickerMode: dateTimeMode
    readonly property int dateTimeMode: 1
    readonly property int dateMode: 2
    readonly property int timeMode: 3
    readonly property int countDownMode: 4
    property int visibleItemCount: 11
    property date startDate: new Date("1970")
    property date endDate: new Date("" + (new Date().getFullYear() + 20))
    property int maxCountDownDuration: 4500
    property var selectedDate: new Date()
    property int countDownDuration: 0
    property bool useCombinedDate: datePickerMode === dateTimeMode
    property int minuteInterval: 1
    readonly property bool isMoving: internal.isMoving
    property var locale: Qt.locale(defaultLanguage)
    readonly property var defaultLanguage: internal.applicationLanguage()
    property string dateFormat: useCombinedDate ? locale.dateFormat(Locale.ShortFormat)
                                                : "yyyy MMM dd"
    property string timeFormat: locale.timeFormat()
    property bool use24HourFormat: datePickerMode === dateTimeMode
                                   || timeFormat.indexOf("AP") === -1
    property var dateTumbler: ({})
    property var yearTumbler: ({})
    property var monthTumbler: ({})
    property var dayTumbler: ({})
    property var hourTumbler: ({})
    property var minuteTumbler: ({})
    property var amPmTumbler: ({})
    property var hourText: ({})
    property var minuteText: ({})
    property Component itemDelegate: defaultItemDelegate

    readonly property alias _internal: internal
    readonly property alias _tumblerRow: tumblerRow

    color: Theme.backgroundColor
    implicitWidth: parent ? parent.width : tumblerRow.width
    implicitHeight: dp(200)
    clip: true

    function setDate(date) {
        recreateTumblerConnection.enabled = false
        selectedDate = date
        internal.generateTumblerSettings()
        recreateTumblerConnection.enabled = true
    }

    function scrollToDate(date) {
        recreateTumblerConnection.enabled = false
        selectedDate = date
        var indexes = {}
        for (var key in internal.tumblerObjects) {
            var index = internal.indexForDate(key, date)
            if (index !== undefined)
                indexes[key] = index
        }
        for (key in indexes)
            internal.tumblerObjects[key].currentIndex = indexes[key]
        recreateTumblerConnection.enabled = true
    }

    function setDuration(duration) {
        recreateTumblerConnection.enabled = false
        countDownDuration = duration
        internal.generateTumblerSettings()
        recreateTumblerConnection.enabled = true
    }

    function scrollToDuration(duration) {
        recreateTumblerConnection.enabled = false
        countDownDuration = duration
        var hour = internal.tumblerObjects["hour"]
        var minute = internal.tumblerObjects["minute"]
        if (hour)
            hour.currentIndex = Math.floor(countDownDuration / 60)
        if (minute)
            minute.currentIndex = Math.floor((countDownDuration % 60) / minuteInterval)
        recreateTumblerConnection.enabled = true
    }

    // The last day of the date's month: 28 to 31.
    function getMonthDaysForDate(date) {
        var d = new Date(date.getTime())
        d.setDate(1)
        d.setMonth(d.getMonth() + 1)
        d.setDate(0)
        return d.getDate()
    }

    // Whole local days from one date to another, counted between their midnights. Two
    // midnights lie a whole number of days apart give or take the hour of a change of the
    // clocks, which rounding removes in both directions.
    function getDaysBetween(from, to) {
        var a = new Date(from.getTime())
        var b = new Date(to.getTime())
        a.setHours(0, 0, 0, 0)
        b.setHours(0, 0, 0, 0)
        return Math.round((b.getTime() - a.getTime()) / internal.oneDayInMs)
    }

    onDatePickerModeChanged: internal.requestBuild()
    onLocaleChanged: internal.requestBuild()

    Connections {
        id: recreateTumblerConnection

        target: datePicker

        function onSelectedDateChanged() { internal.valueChanged() }
        function onCountDownDurationChanged() { internal.valueChanged() }
    }

    QtObject {
        id: internal

        readonly property real oneDayInMs: 86400000
        property var tumblerSettings: ({})
        property var tumblerObjects: ({})
        property int tumblerObjectCount: 0
        property bool initialized: false
        property bool isMoving: false
        property bool showTumblers: false
        property QtObject dayTumblerJsonModel: Sarvo.JsonListModel {
            keyField: "modelData"
        }

        Component.onCompleted: {
            initialized = true
            requestBuild()
        }

        onTumblerSettingsChanged: {
            if (initialized)
                createTumblerObjects()
        }

        function applicationLanguage() {
            try {
                var application = getApplication()
                if (application && application.settings)
                    return application.settings.language
            } catch (error) {
                // Outside an application window there is no language choice.
            }
            return ""
        }

        function requestBuild() {
            Qt.callLater(internal.generateTumblerSettings) // qmllint disable type
        }

        function anyColumnMoving() {
            for (var key in tumblerObjects) {
                if (tumblerObjects[key] && tumblerObjects[key].moving)
                    return true
            }
            return false
        }

        function valueChanged() {
            if (anyColumnMoving()) {
                isMoving = true
                checkMovingTimer.restart()
            } else {
                recreateTumblersTimer.restart()
            }
        }

        function notifyDate() {
            datePicker.selectedDateChanged()
        }

        // Year, month and day in the order the format names them; missing parts follow.
        function dateColumnOrder(format) {
            var order = []
            for (var i = 0; i < format.length; ++i) {
                var c = format.charAt(i)
                var key = c === "y" || c === "Y" ? "year"
                        : c === "M" ? "month"
                        : c === "d" || c === "D" ? "day" : ""
                if (key !== "" && order.indexOf(key) === -1)
                    order.push(key)
            }
            var all = ["year", "month", "day"]
            for (var j = 0; j < all.length; ++j) {
                if (order.indexOf(all[j]) === -1)
                    order.push(all[j])
            }
            return order
        }

        function columnKeys() {
            var keys = []
            var mode = datePicker.datePickerMode
            if (mode !== datePicker.timeMode && mode !== datePicker.countDownMode) {
                if (datePicker.useCombinedDate)
                    keys.push("date") // qmllint disable type
                else
                    keys = keys.concat(dateColumnOrder(datePicker.dateFormat))
            }
            if (mode !== datePicker.dateMode) {
                if (mode === datePicker.countDownMode) {
                    keys = keys.concat(["hour", "label1", "minute", "label2"])
                } else {
                    keys.push("hour", "minute")
                    if (!datePicker.use24HourFormat)
                        keys.push("amPm")
                }
            }
            return keys
        }

        function dayRows(count) {
            var rows = []
            for (var day = 1; day <= count; ++day)
                rows.push({ "modelData": day }) // qmllint disable type
            return rows
        }

        function twoDigits(value) {
            return ("0" + value).slice(-2)
        }

        function hourIndex12(hour) {
            if (hour === 0)
                return 11
            return hour <= 12 ? hour - 1 : hour - 13
        }

        // The index a date column stands at for `date`; undefined for other columns.
        function indexForDate(key, date) {
            switch (key) {
            case "date":
                return datePicker.getDaysBetween(datePicker.startDate, date)
            case "year":
                return date.getFullYear() - datePicker.startDate.getFullYear()
            case "month":
                return date.getMonth()
            case "day":
                return date.getDate() - 1
            case "hour":
                if (datePicker.datePickerMode === datePicker.countDownMode)
                    return undefined
                return datePicker.use24HourFormat ? date.getHours() : hourIndex12(date.getHours())
            case "minute":
                if (datePicker.datePickerMode === datePicker.countDownMode)
                    return undefined
                return Math.floor(date.getMinutes() / datePicker.minuteInterval)
            case "amPm":
                return date.getHours() >= 12 ? 1 : 0
            }
            return undefined
        }

        // Step 4 of a year or month change: the day is kept inside the new month before the
        // month itself changes, so that 31 January does not roll over into March.
        function changeYearOrMonth(isYear, index) {
            var date = datePicker.selectedDate
            var oldCount = dayTumblerJsonModel.source.length // qmllint disable type
            var copy = new Date(date.getTime())
            copy.setDate(1)
            if (isYear)
                copy.setFullYear(datePicker.startDate.getFullYear() + index)
            else
                copy.setMonth(index)
            var count = datePicker.getMonthDaysForDate(copy)
            if (count !== oldCount) {
                var dayColumn = tumblerObjects["day"]
                var noted = dayColumn ? dayColumn.currentIndex : -1
                dayTumblerJsonModel.source = dayRows(count)
                if (noted >= count) {
                    dayColumn.currentIndex = count - 1
                    date.setDate(count)
                }
            }
            if (isYear)
                date.setFullYear(datePicker.startDate.getFullYear() + index)
            else
                date.setMonth(index)
            notifyDate()
        }

        function dateSettings(key) {
            var picker = datePicker
            var date = picker.selectedDate
            var locale = picker.locale
            switch (key) {
            case "date": {
                // One entry per calendar day at the start's time of day, so that no entry
                // slips onto a neighbouring day where the clocks change.
                var entries = []
                var day = new Date(picker.startDate.getTime())
                var days = picker.getDaysBetween(picker.startDate, picker.endDate)
                for (var k = 0; k <= days; ++k) {
                    entries.push(day.getTime())
                    day.setDate(day.getDate() + 1)
                }
                var format = picker.dateFormat
                return {
                    "width": dp(160), "wrap": true, "model": entries,
                    "currentIndex": picker.getDaysBetween(picker.startDate, date),
                    "formatDelegateText": function (index, data) {
                        return new Date(data).toLocaleString(locale, format)
                    },
                    "dateChanged": function (index) {
                        var d = picker.selectedDate
                        // Calendar days keep the time of day across daylight-saving changes.
                        d.setDate(d.getDate() + index
                                  - picker.getDaysBetween(picker.startDate, d))
                        notifyDate()
                    }
                }
            }
            case "year": {
                var firstYear = picker.startDate.getFullYear()
                return {
                    "width": dp(90), "wrap": false,
                    "model": picker.endDate.getFullYear() - firstYear + 1,
                    "currentIndex": date.getFullYear() - firstYear,
                    "formatDelegateText": function (index, data) { return firstYear + data },
                    "dateChanged": function (index) { changeYearOrMonth(true, index) }
                }
            }
            case "month":
                return {
                    "width": dp(60), "wrap": false, "model": 12,
                    "currentIndex": date.getMonth(),
                    "formatDelegateText": function (index, data) {
                        return locale.monthName(data, Locale.ShortFormat)
                    },
                    "dateChanged": function (index) { changeYearOrMonth(false, index) }
                }
            case "day":
                dayTumblerJsonModel.source = dayRows(picker.getMonthDaysForDate(date))
                return {
                    "width": dp(60), "wrap": false, "model": dayTumblerJsonModel,
                    "currentIndex": date.getDate() - 1,
                    "formatDelegateText": function (index, data) { return "" + data },
                    "dateChanged": function (index) {
                        picker.selectedDate.setDate(index + 1)
                        notifyDate()
                    }
                }
            case "hour":
                if (picker.use24HourFormat) {
                    return {
                        "width": dp(60), "model": 24, "currentIndex": date.getHours(),
                        "formatDelegateText": function (index, data) { return twoDigits(data) },
                        "dateChanged": function (index) {
                            picker.selectedDate.setHours(index)
                            notifyDate()
                        }
                    }
                }
                return {
                    "width": dp(60), "model": 12, "currentIndex": hourIndex12(date.getHours()),
                    "formatDelegateText": function (index, data) { return "" + (data + 1) },
                    "dateChanged": function (index) {
                        var d = picker.selectedDate
                        var current = d.getHours()
                        var hour = index + 1
                        if (hour === 12 && current < 12)
                            hour = 0
                        else if (current >= 12 && hour !== 12)
                            hour += 12
                        d.setHours(hour)
                        notifyDate()
                    }
                }
            case "minute": {
                var interval = picker.minuteInterval
                return {
                    "width": dp(60), "model": Math.round(60 / interval),
                    "currentIndex": Math.floor(date.getMinutes() / interval),
                    "formatDelegateText": function (index, data) {
                        return twoDigits(data * interval)
                    },
                    "dateChanged": function (index) {
                        picker.selectedDate.setMinutes(index * interval)
                        notifyDate()
                    }
                }
            }
            case "amPm":
                return {
                    "width": dp(80), "wrap": false, "model": [locale.amText, locale.pmText],
                    "currentIndex": date.getHours() >= 12 ? 1 : 0,
                    "dateChanged": function (index) {
                        var d = picker.selectedDate
                        var hour = d.getHours()
                        if (index === 0 && hour >= 12)
                            d.setHours(hour - 12)
                        else if (index === 1 && hour < 12)
                            d.setHours(hour + 12)
                        notifyDate()
                    }
                }
            }
            return {}
        }

        function countDownSettings(key) {
            var picker = datePicker
            var duration = picker.countDownDuration
            var interval = picker.minuteInterval
            switch (key) {
            case "hour":
                return {
                    "width": dp(60), "wrap": false,
                    "model": Math.ceil(picker.maxCountDownDuration / 60),
                    "currentIndex": Math.floor(duration / 60),
                    "formatDelegateText": function (index, data) { return "" + index },
                    "dateChanged": function (index) {
                        picker.countDownDuration = index * 60 + picker.countDownDuration % 60
                    }
                }
            case "label1":
                return { "width": dp(50), "text": qsTr("h") }
            case "minute":
                return {
                    "width": dp(65), "wrap": false, "model": Math.round(60 / interval),
                    "currentIndex": Math.floor((duration % 60) / interval),
                    "formatDelegateText": function (index, data) { return "" + index * interval },
                    "dateChanged": function (index) {
                        picker.countDownDuration = Math.floor(picker.countDownDuration / 60) * 60
                                + index * interval
                    }
                }
            case "label2":
                return { "width": dp(50), "text": qsTr("m") }
            }
            return {}
        }

        function callerSettings(key) {
            switch (key) {
            case "date": return datePicker.dateTumbler
            case "year": return datePicker.yearTumbler
            case "month": return datePicker.monthTumbler
            case "day": return datePicker.dayTumbler
            case "hour": return datePicker.hourTumbler
            case "minute": return datePicker.minuteTumbler
            case "amPm": return datePicker.amPmTumbler
            case "label1": return datePicker.hourText
            case "label2": return datePicker.minuteText
            }
            return {}
        }

        function generateTumblerSettings() {
            var countDown = datePicker.datePickerMode === datePicker.countDownMode
            var keys = columnKeys()
            var settings = {}
            for (var i = 0; i < keys.length; ++i) {
                var key = keys[i]
                var setting = countDown ? countDownSettings(key) : dateSettings(key)
                var own = callerSettings(key) || {}
                for (var name in own) {
                    if (name !== "model" && name !== "currentIndex" && name !== "dateChanged")
                        setting[name] = own[name]
                }
                settings[key] = setting
            }
            showTumblers = false
            tumblerSettings = settings
        }

        function createTumblerObjects() {
            for (var old in tumblerObjects) {
                if (tumblerObjects[old])
                    tumblerObjects[old].destroy()
            }
            tumblerObjects = {}
            tumblerObjectCount = 0
            var objects = {}
            for (var key in tumblerSettings) {
                var setting = tumblerSettings[key]
                setting.tumblerKey = key
                var component = key.indexOf("label") !== -1 ? labelComponent : tumblerComponent
                objects[key] = component.createObject(tumblerRow, setting)
                tumblerObjects = objects
                tumblerObjectCount += 1
            }
            Qt.callLater(internal.showRow)
        }

        function showRow() {
            showTumblers = true
        }
    }

    Timer {
        id: recreateTumblersTimer

        interval: 100
        onTriggered: {
            if (!internal.isMoving)
                internal.requestBuild()
        }
    }

    Timer {
        id: checkMovingTimer

        interval: 100
        onTriggered: {
            if (internal.anyColumnMoving())
                restart()
            else
                internal.isMoving = false
        }
    }

    Row {
        id: tumblerRow

        anchors.horizontalCenter: parent.horizontalCenter
        height: parent.height
        layoutDirection: datePicker.locale.textDirection
        visible: internal.showTumblers
    }

    Rectangle {
        width: datePicker.width
        height: px(1)
        color: Theme.dividerColor
        y: (Math.floor(datePicker.visibleItemCount / 2) - 0.4) * datePicker.height
           / datePicker.visibleItemCount
    }

    Rectangle {
        width: datePicker.width
        height: px(1)
        color: Theme.dividerColor
        y: (Math.ceil(datePicker.visibleItemCount / 2) + 0.4) * datePicker.height
           / datePicker.visibleItemCount
    }

    Component {
        id: tumblerComponent

        Tumbler {
            id: tumbler

            property var formatDelegateText: function (index, data) { return data }
            property var dateChanged: function (index) {}
            property string tumblerKey: ""
            property int tumblerNr: 0
            property bool initialized: false

            height: tumblerRow.height * 2
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            anchors.verticalCenterOffset: dp(1)
            visibleItemCount: datePicker.visibleItemCount
            delegate: slotComponent

            onCurrentIndexChanged: {
                if (!initialized)
                    return
                Sarvo.NativeUtils.provideSelectionFeedback()
                dateChanged(currentIndex) // qmllint disable type
            }

            Component.onCompleted: {
                // A non-wrapping tumbler does not reliably start at the index it was given.
                var setting = internal.tumblerSettings[tumblerKey]
                if (!wrap && setting)
                    currentIndex = setting.currentIndex
                tumblerNr = internal.tumblerObjectCount
                initialized = true
            }
        }
    }

    Component {
        id: labelComponent

        AppText {
            property string tumblerKey: ""

            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: sp(23)
        }
    }

    Component {
        id: slotComponent

        Item {
            id: slot

            readonly property int itemIndex: index
            readonly property var itemData: modelData
            readonly property var tumbler: Tumbler.tumbler
            readonly property real displacePercentage: 1.5 * Tumbler.displacement
                                                       / (datePicker.visibleItemCount / 2)
            readonly property int displaceDirection: Tumbler.displacement > 0 ? 1
                                                     : Tumbler.displacement < 0 ? -1 : 0
            readonly property real yOffset: 1.5 * displacePercentage * displacePercentage
                                            * displaceDirection
                                            * (datePicker.height / datePicker.visibleItemCount)

            transform: [
                Scale {
                    origin.x: slot.width / 2
                    origin.y: slot.height / 2
                    yScale: 1 - Math.abs(slot.displacePercentage)
                },
                Translate {
                    y: slot.yOffset
                }
            ]

            Component.onCompleted: {
                if (datePicker.itemDelegate)
                    datePicker.itemDelegate.createObject(slot)
            }
        }
    }

    Component {
        id: defaultItemDelegate

        AppText {
            readonly property bool _rightAligned: parent && parent.tumbler // qmllint disable type
                                                  && parent.tumbler.tumblerKey === "date"
                                                  && Object.keys(internal.tumblerSettings).length
                                                     > 1

            width: parent ? parent.width - dp(16) : 0
            x: parent && !_rightAligned ? (parent.width - width) * 0.5 : 0
            y: dp(3)
            text: !parent ? ""
                  : parent.tumbler ? parent.tumbler.formatDelegateText(parent.itemIndex, // qmllint disable type
                                                                       parent.itemData)
                                   : parent.itemIndex
            opacity: parent && Math.abs(parent.displacePercentage) < 1 // qmllint disable type
                     ? 1 - Math.abs(parent.displacePercentage) : 0
            horizontalAlignment: _rightAligned ? Text.AlignRight : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: sp(23)
        }
    }
}
