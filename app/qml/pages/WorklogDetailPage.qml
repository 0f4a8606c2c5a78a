import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sarvo 4.0
import "../logic/Links.js" as Links
import "../components"

// Adds, changes and deletes one worklog of an issue. On the desktop the four inputs are
// typed; on touch platforms date, time and time spent are chosen with bottom-sheet pickers.
// The page raises dispatcher actions and follows the result signals of its own worklog.
AppPage {
    id: detailPage

    property var worklog
    property var issueId
    readonly property var issue: dataModel.issues ? dataModel.issues[issueId] : undefined
    readonly property bool isNewWorklog: !worklog || logic.isTempWorklog(worklog)
                                         || worklog.id === ""
    property bool edited: false
    property bool isTimeLinked: true
    property alias adjustStartTime: detailPage.isTimeLinked
    readonly property bool isTouchInput: !Theme.isDesktop
    property var linkedDate: new Date()
    property int linkedTimeSpentSeconds: 0
    readonly property int commentMaxLength: 32767

    readonly property alias startDateText: startDateText
    readonly property alias startTimeText: startTimeText
    readonly property alias spentTimeText: spentTimeText
    readonly property alias commentText: commentText
    readonly property alias startDatePicker: startDatePicker
    readonly property alias timeSpentPicker: timeSpentPicker

    readonly property bool _inputsFilled: startDateText.text !== "" && startTimeText.text !== ""
                                          && spentTimeText.text !== ""
    readonly property string _issueKey: issue ? issue.key : ""
    readonly property var _fields: issue && issue.fields ? issue.fields : ({})

    title: isNewWorklog ? qsTr("Add Worklog") : qsTr("Worklog")

    // The unit words of a time spent written as their letters, as the grammar reads them.
    function _timeSpentUnitLetters(input) {
        let text = String(input).toLowerCase()
        const words = [["days", "d"], ["day", "d"], ["seconds", "s"], ["second", "s"],
                       ["sec", "s"], ["minutes", "m"], ["minute", "m"], ["min", "m"],
                       ["hours", "h"], ["hour", "h"]]
        for (let i = 0; i < words.length; ++i)
            text = text.replace(words[i][0], words[i][1])
        return text
    }

    // The text's values, each with the letter that ends it, and what follows the last letter.
    function _timeSpentValues(text) {
        const values = []
        let value = ""
        for (let i = 0; i < text.length; ++i) {
            const c = text[i]
            if (c >= "a" && c <= "z") {
                values.push({ "unit": c, "value": value.trim() })
                value = ""
            } else {
                value += c
            }
        }
        return { "values": values, "rest": value }
    }

    // How a typed time spent becomes whole seconds ("1h 30m", "90m", "2 hours" ...).
    function parseTimeSpent(input) {
        const read = _timeSpentValues(_timeSpentUnitLetters(input).replace(/ /g, ""))
        const values = {}
        for (let i = 0; i < read.values.length; ++i)
            values[read.values[i].unit] = read.values[i].value

        function leadingNumber(unit) {
            const match = /^[+-]?\d+/.exec(values[unit] || "")
            return match ? parseInt(match[0], 10) : 0
        }
        return leadingNumber("d") * 86400 + leadingNumber("h") * 3600
                + leadingNumber("m") * 60 + leadingNumber("s")
    }

    function getTimeSpentSecondsInput() {
        return parseTimeSpent(spentTimeText.text)
    }

    // Whether the grammar's reading keeps every number written: none after the last unit
    // ("1h30"), none of an unknown unit ("1w"), no fraction ("1.5h"), no digits joined across
    // a space ("1 30m") and none replaced by a later value of its unit ("5 secs"). Letters
    // without a number lose nothing ("5 mins", "2 hrs").
    function _readsEveryNumber(input) {
        const read = _timeSpentValues(_timeSpentUnitLetters(input))
        if (read.rest.trim() !== "")
            return false
        const last = {}
        for (let i = 0; i < read.values.length; ++i)
            last[read.values[i].unit] = i
        for (let i = 0; i < read.values.length; ++i) {
            const entry = read.values[i]
            if (entry.value === "")
                continue
            if (!/^[+-]?\s*\d+$/.test(entry.value) || "dhms".indexOf(entry.unit) < 0
                    || last[entry.unit] !== i)
                return false
        }
        return true
    }

    // The seconds of a time-spent text as Save takes them: the grammar's reading, or NaN when
    // that reading is above 0 but drops or joins numbers written, which must not be saved as a
    // guess. A reading of 0 or less is refused as no time spent.
    function readTimeSpent(input) {
        const seconds = parseTimeSpent(input)
        return seconds > 0 && !_readsEveryNumber(input) ? NaN : seconds
    }

    // What Save sends as time spent: the worklog's own seconds while the field still shows
    // its initial text (which rounds them to minutes), else the text as read.
    function _secondsToSave() {
        if (worklog && worklog.timeSpentSeconds
                && spentTimeText.text === spentTimeText.initialText)
            return worklog.timeSpentSeconds
        return readTimeSpent(spentTimeText.text)
    }

    function isoStarted(date) {
        return date.toISOString().replace("Z", "+0000")
    }

    function _worklogStart() {
        return worklog && worklog.started !== undefined ? new Date(worklog.started) : new Date()
    }

    function _worklogSeconds() {
        return worklog && worklog.timeSpentSeconds ? worklog.timeSpentSeconds : 0
    }

    function _initialDateText() {
        const start = _worklogStart()
        const date = Qt.formatDateTime(start, dataModel.fullDateFormat)
        return isTouchInput ? date + " " + Qt.formatDateTime(start, dataModel.fullTimeFormat)
                            : date
    }

    function _initialTimeText() {
        return Qt.formatDateTime(_worklogStart(), dataModel.fullTimeFormat)
    }

    function _initialSpentText() {
        return viewHelper.formatTime(_worklogSeconds())
    }

    function _initialComment() {
        return worklog && worklog.comment ? worklog.comment : ""
    }

    // Whenever the worklog is set or replaced, the pickers, the reference pair and the
    // texts follow it. The texts are computed here rather than read from the fields'
    // bindings, which may not have followed the new worklog yet. The reference pair is taken
    // first and the start is not moved meanwhile: the duration picker's handler rewrites the
    // time spent, and moving the start then would take the old worklog's pair for the new one.
    property bool _applying: false

    function _applyWorklog() {
        if (!worklog)
            return
        _applying = true
        linkedDate = _worklogStart()
        linkedTimeSpentSeconds = _worklogSeconds()
        startDatePicker.selectedDate = new Date(linkedDate)
        timeSpentPicker.countDownDuration = Math.floor(_worklogSeconds() / 60)
        startDateText.text = _initialDateText()
        startTimeText.text = _initialTimeText()
        spentTimeText.text = _initialSpentText()
        commentText.text = _initialComment()
        commentText.ensureVisible(0)
        _applying = false
    }

    // The start that keeps the end of the reference pair for a time spent of `seconds`. The
    // start is shown and saved to the minute, so it moves by the whole minutes nearest to the
    // change: a time spent with seconds then neither drifts the end by up to a minute on each
    // save nor moves the start when the same time spent is typed again.
    function linkedStart(seconds) {
        const shiftMinutes = Math.round((linkedTimeSpentSeconds - seconds) / 60)
        return new Date(new Date(linkedDate).getTime() + shiftMinutes * 60000)
    }

    function adjustStartTimeIfNeeded() {
        if (!isTimeLinked || _applying)
            return
        // Only a time spent that Save takes moves the start; while the text is one it refuses
        // (also on the way to one it takes), the start stays where the reference pair has it.
        const seconds = _secondsToSave()
        startDatePicker.selectedDate = seconds > 0 ? linkedStart(seconds) : new Date(linkedDate)
    }

    function hidePickers() {
        startDatePicker.close()
        timeSpentPicker.close()
    }

    function _dropFieldFocus() {
        startDateText.focus = false
        startTimeText.focus = false
        spentTimeText.focus = false
        commentText.focus = false
        detailPage.forceActiveFocus()
    }

    function _hint(text) {
        NativeDialog.confirm(qsTr("Hint"), text, null, false)
    }

    function save() {
        console.debug("Update worklog with id", worklog ? worklog.id : "")
        const startText = startTimeText.text + " " + (isTouchInput
                                                      ? Qt.formatDateTime(
                                                            startDatePicker.selectedDate,
                                                            dataModel.fullDateFormat)
                                                      : startDateText.text)
        const start = Date.fromLocaleString(Qt.locale(), startText, dataModel.fullTimeFormat
                                            + " " + dataModel.fullDateFormat)
        if (!start || isNaN(start.getTime())) {
            _hint(qsTr("Provide a valid date and time."))
            return false
        }
        const seconds = _secondsToSave()
        if (isNaN(seconds)) {
            _hint(qsTr("Could not read the time spent. Write it as hours and minutes, for "
                       + "example 1h 30m."))
            return false
        }
        if (seconds <= 0) {
            _hint(qsTr("Provide the time spent."))
            return false
        }
        // Jira refuses a longer comment; the field keeps it whole so that nothing is cut.
        const comment = commentText.text
        if (comment.length > commentMaxLength) {
            _hint(qsTr("The comment has %1 characters; Jira takes at most %2.")
                  .arg(comment.length).arg(commentMaxLength))
            return false
        }
        const started = isoStarted(start)
        if (isNewWorklog)
            logic.createWorklog(worklog.id, worklog.issueId, started, seconds, comment)
        else
            logic.updateWorklog(worklog.id, worklog.issueId, started, seconds, comment)
        _dropFieldFocus()
        edited = false
        return true
    }

    function discard() {
        if (isNewWorklog) {
            navigationStack.pop() // qmllint disable type
            return
        }
        hidePickers()
        _dropFieldFocus()
        _applyWorklog()
        edited = false
    }

    function deleteWorklog() {
        logic.deleteWorklog(issueId, worklog.id)
        navigationStack.pop()
    }

    function startTimer() {
        logic.startNewWorklog(issueId)
        navigationStack.popAllExceptFirst()
        navigation.currentIndex = 0
    }

    function addWorklog() {
        navigationStack.push(Qt.resolvedUrl("WorklogDetailPage.qml"), { "issueId": issueId }) // qmllint disable type
    }

    function openInBrowser() {
        logic.logEvent("Clicked OpenIssueInBrowserButton", { "page": "WorklogDetailPage" })
        if (issue)
            Links.open(dataModel.jiraSiteBaseUrl + "/browse/" + issue.key)
    }

    function _event(name) {
        logic.logEvent(name, { "page": "WorklogDetailPage" })
    }

    function _confirmDelete() {
        _event("Clicked DeleteWorklogButton")
        NativeDialog.confirm(qsTr("Do you really want to delete this worklog?"), "",
                             function (accepted) {
                                 if (accepted)
                                     detailPage.deleteWorklog()
                             }, true)
    }

    function _formatDateEntry(date) {
        const today = new Date()
        if (date.toDateString() === today.toDateString())
            return qsTr("Today")
        const locale = startDatePicker.datePicker.locale || Qt.locale()
        let text = locale.dayName(date.getDay(), Locale.ShortFormat) + " "
            + Qt.formatDate(date, "MMM d")
        if (date.getFullYear() !== today.getFullYear())
            text += Qt.formatDate(date, ", yy")
        return text
    }

    onWorklogChanged: _applyWorklog()

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened WorklogDetailPage")
    }

    Component.onCompleted: {
        if (!worklog) {
            const now = new Date()
            worklog = {
                "id": logic.createTempWorklogId(),
                "issueId": issueId,
                "timeSpentSeconds": 60,
                "started": isoStarted(new Date(now.getTime() - 60000)),
                "comment": ""
            }
            console.debug("New temp worklog created")
        } else {
            _applyWorklog()
        }
        edited = isNewWorklog
        if (!isTouchInput) {
            logic.showEditWorklogHint()
            if (isNewWorklog) {
                Qt.callLater(function () {
                    spentTimeText.selectAll()
                    spentTimeText.forceActiveFocus()
                })
            }
        }
    }

    Connections {
        target: dataModel

        function onWorklogCreated(tempId, response) {
            if (!detailPage.worklog || tempId !== detailPage.worklog.id)
                return
            if (navigation.currentIndex !== 0)
                detailPage.navigationStack.popAllExceptFirst()
        }

        function onCreateWorklogFailed(tempId, response, err) {
            if (!detailPage.worklog || tempId !== detailPage.worklog.id)
                return
            NativeDialog.confirm(qsTr("Error"), qsTr("Could not add worklog:") + "\n"
                                 + viewHelper.errorMessage(response, err), null, false)
        }

        function onWorklogUpdated(worklogId, response) {
            if (!detailPage.worklog || worklogId !== detailPage.worklog.id)
                return
            console.debug("Updated worklog:", worklogId)
            detailPage.worklog = response
        }

        function onUpdateWorklogFailed(worklogId, response, err) {
            if (!detailPage.worklog || worklogId !== detailPage.worklog.id)
                return
            NativeDialog.confirm(qsTr("Error"), qsTr("Could not save worklog:") + "\n"
                                 + viewHelper.errorMessage(response, err), null, false)
        }
    }

    // A left bar item takes the place of the back arrow even while it is hidden, so the bar's
    // Discard (touch platforms only) is set only while there is something to discard.
    leftBarItem: isTouchInput && edited ? _discardBarItem : null

    property Item _discardBarItem: TextButtonBarItem {
        text: qsTr("Discard")
        visible: detailPage.isTouchInput && detailPage.edited
        enabled: detailPage._inputsFilled
        onClicked: detailPage.discard()
    }

    rightBarItem: NavigationBarRow {
        showMoreButton: !detailPage.edited

        ActivityIndicatorBarItem {
            visible: dataModel.loading
            showItem: showItemAlways
        }

        TextButtonBarItem {
            text: qsTr("Save")
            visible: detailPage.isTouchInput && detailPage.edited
            enabled: detailPage._inputsFilled
            showItem: showItemAlways
            onClicked: detailPage.save()
        }

        TextButtonBarItem {
            title: qsTr("Open issue in browser")
            text: title
            showItem: showItemNever
            enabled: !detailPage.isNewWorklog && !detailPage.edited
            onClicked: detailPage.openInBrowser()
        }

        TextButtonBarItem {
            title: qsTr("Delete This Worklog")
            text: title
            showItem: showItemNever
            visible: detailPage.isTouchInput
            enabled: !detailPage.isNewWorklog && !detailPage.edited
            onClicked: {
                detailPage._event("Clicked DeleteWorklogButton")
                detailPage.deleteWorklog()
            }
        }
    }

    AppFlickable {
        id: flickable

        anchors.fill: parent
        anchors.bottomMargin: NativeUtils.safeAreaInsets.bottom
        contentHeight: column.height
        contentWidth: width

        ScrollBar.vertical: ScrollBar {
            visible: !detailPage.isTouchInput
            width: viewHelper.scrollBarWidth
            policy: flickable.contentHeight > flickable.height ? ScrollBar.AlwaysOn
                                                               : ScrollBar.AsNeeded
        }

        Column {
            id: column

            x: dp(20)
            width: detailPage.width - dp(40)
            topPadding: dp(20)
            bottomPadding: dp(20)
            spacing: detailPage.isTouchInput ? dp(25) : dp(40)

            IssueHeader {
                id: issueHeader

                width: column.width
                issueId: detailPage.issueId !== undefined ? String(detailPage.issueId) : ""
                key: detailPage._issueKey
                summary: detailPage._fields.summary || ""
                iconSource: detailPage._fields.issuetype
                            ? viewHelper.getIssueIcon(detailPage._fields.issuetype.iconUrl) : ""
                statusText: detailPage._fields.status ? detailPage._fields.status.name || "" : ""
                statusColor: detailPage._fields.status && detailPage._fields.status.statusCategory
                             ? detailPage._fields.status.statusCategory.colorName || "" : ""
                showAsLink: false
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    detailPage._event("Clicked IssueHeader")
                    if (detailPage.issue)
                        detailPage.navigationStack.push(Qt.resolvedUrl("IssueDetailPage.qml"),
                                                        { "issueId": detailPage.issue.id })
                }

                DesktopToolTip {
                    active: issueHeader.containsMouse
                    text: qsTr("Click to open issue")
                }
            }

            GridLayout {
                id: inputGrid

                width: column.width
                columns: detailPage.isTouchInput ? 1 : 2
                rowSpacing: detailPage.isTouchInput ? dp(3) : dp(5)
                columnSpacing: dp(15)

                AppText {
                    text: qsTr("Date Started:")
                    color: Theme.colors.secondaryTextColor
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: dp(5)

                    InputField {
                        id: startDateText

                        Layout.fillWidth: true
                        initialText: detailPage.worklog ? detailPage._initialDateText() : ""
                        clickEnabled: detailPage.isTouchInput
                        toolTipText: qsTr("Enter Date Started in <b>%1</b> format")
                                     .arg(dataModel.fullDateFormat.toLowerCase())
                        onTextChanged: {
                            if (activeFocus)
                                detailPage.isTimeLinked = false
                        }
                        onClicked: detailPage._openPicker(startDatePicker)
                    }

                    LinkToggle {
                        visible: detailPage.isTouchInput
                    }
                }

                AppText {
                    text: qsTr("Time Started:")
                    color: Theme.colors.secondaryTextColor
                    visible: !detailPage.isTouchInput
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: dp(5)
                    visible: !detailPage.isTouchInput

                    InputField {
                        id: startTimeText

                        Layout.fillWidth: true
                        initialText: detailPage.worklog ? detailPage._initialTimeText() : ""
                        toolTipText: qsTr("Enter Time Started in <b>%1</b> format")
                                     .arg(dataModel.fullTimeFormat.toLowerCase())
                        onTextChanged: {
                            if (activeFocus)
                                detailPage.isTimeLinked = false
                        }
                    }

                    LinkToggle {
                        visible: !detailPage.isTouchInput
                    }
                }

                AppText {
                    text: qsTr("Time Spent:")
                    color: Theme.colors.secondaryTextColor
                    Layout.topMargin: detailPage.isTouchInput ? dp(7) : 0
                }

                InputField {
                    id: spentTimeText

                    Layout.fillWidth: true
                    initialText: detailPage.worklog ? detailPage._initialSpentText() : ""
                    clickEnabled: detailPage.isTouchInput
                    toolTipText: qsTr("Enter Time Spent in <b>%1</b> format").arg("Xh Ym")
                    onTextChanged: detailPage.adjustStartTimeIfNeeded()
                    onClicked: detailPage._openPicker(timeSpentPicker)
                }

                AppText {
                    text: qsTr("Comment:")
                    color: Theme.colors.secondaryTextColor
                    Layout.topMargin: detailPage.isTouchInput ? dp(7) : 0
                }

                InputField {
                    id: commentText

                    Layout.fillWidth: true
                    initialText: detailPage._initialComment()
                    plainInput: false
                    // A text input cuts at Jira's limit by default; saving refuses instead.
                    maximumLength: 2147483647
                    onActiveFocusChanged: {
                        if (activeFocus)
                            detailPage.hidePickers()
                    }
                }
            }

            Flow {
                width: column.width
                spacing: dp(10)
                visible: !detailPage.isTouchInput && detailPage.edited

                AppButton {
                    id: saveButton

                    text: qsTr("Save")
                    flat: false
                    backgroundColorHovered: viewHelper.jiraBlueHover
                    enabled: detailPage._inputsFilled
                    onClicked: {
                        detailPage._event("Clicked SaveButton")
                        detailPage.save()
                    }
                }

                AppButton {
                    id: discardButton

                    text: qsTr("Discard")
                    flat: true
                    onClicked: {
                        detailPage._event("Clicked DiscardButton")
                        detailPage.discard()
                    }
                }
            }

            Flow {
                width: column.width
                spacing: dp(10)
                visible: !detailPage.isTouchInput && !detailPage.edited

                AppButton {
                    id: startTimerButton

                    text: qsTr("Start Timer")
                    flat: false
                    backgroundColorHovered: viewHelper.jiraBlueHover
                    visible: !detailPage.isNewWorklog && !detailPage.edited
                    enabled: visible
                    onClicked: {
                        detailPage._event("Clicked StartTimerButton")
                        detailPage.startTimer()
                    }
                }

                AppButton {
                    id: addWorklogButton

                    text: qsTr("Add Worklog")
                    flat: false
                    backgroundColorHovered: viewHelper.jiraBlueHover
                    visible: !detailPage.isNewWorklog && !detailPage.edited
                    enabled: visible
                    onClicked: {
                        detailPage._event("Clicked AddWorklogButton")
                        detailPage.addWorklog()
                    }
                }

                AppButton {
                    id: deleteButton

                    text: qsTr("Delete Worklog")
                    flat: true
                    visible: !detailPage.isNewWorklog && !detailPage.edited
                    enabled: visible
                    onClicked: detailPage._confirmDelete()
                }
            }
        }
    }

    // A click below the inputs puts the keyboard focus into the comment.
    MouseArea {
        y: column.height - dp(20) - flickable.contentY
        width: detailPage.width
        height: Math.max(0, detailPage.height - y)
        onClicked: commentText.forceActiveFocus()
    }

    Item {
        anchors.fill: parent
        anchors.margins: dp(8)
        z: 99
        visible: detailPage.isTouchInput && !detailPage.isNewWorklog && !detailPage.edited

        RoundedIconButton {
            id: floatingAddButton

            anchors.right: parent.right
            anchors.rightMargin: dp(8)
            anchors.bottom: parent.bottom
            textItem.text: qsTr("Add Worklog for %1").arg(detailPage._issueKey)
            iconItem.iconType: IconType.clocko
            iconItem.color: viewHelper.jiraNeutral20
            backgroundItem.color: pressed ? viewHelper.jiraNeutral90 : viewHelper.jiraNeutral
            onClicked: {
                detailPage._event("Clicked AddWorklogButton")
                detailPage.addWorklog()
            }
        }

        RoundedIconButton {
            anchors.right: parent.right
            anchors.rightMargin: dp(8)
            anchors.bottom: parent.bottom
            textItem.text: qsTr("Start Timer for %1").arg(detailPage._issueKey)
            iconItem.iconType: IconType.play
            iconItem.size: dp(20)
            iconXOffset: dp(2)
            showAnimationDelay: 0
            targetBottomMargin: dp(16) + floatingAddButton.height
            onClicked: {
                detailPage._event("Clicked StartTimerButton")
                detailPage.startTimer()
            }
        }
    }

    DatePickerOverlay {
        id: startDatePicker

        datePicker.datePickerMode: 1
        datePicker.minuteInterval: 5
        datePicker.dateTumbler: ({
            "width": dp(175),
            "formatDelegateText": function (index, itemData) {
                return detailPage._formatDateEntry(new Date(itemData))
            }
        })

        onSelectedDateChanged: {
            startTimeText.text = Qt.formatDateTime(selectedDate, dataModel.fullTimeFormat)
            const date = Qt.formatDateTime(selectedDate, dataModel.fullDateFormat)
            startDateText.text = detailPage.isTouchInput ? date + " " + startTimeText.text : date
            if (isOpen)
                detailPage.isTimeLinked = false
        }

    }

    DatePickerOverlay {
        id: timeSpentPicker

        datePicker.datePickerMode: 4
        datePicker.minuteInterval: 1
        // The picker's own "h" and "m" columns give way to units in the entries.
        datePicker.hourText: ({ "width": 0, "text": "" })
        datePicker.minuteText: ({ "width": 0, "text": "" })
        datePicker.hourTumbler: ({
            "width": dp(80),
            "formatDelegateText": function (index, itemData) { return index + " h" }
        })
        datePicker.minuteTumbler: ({
            "width": dp(80),
            "formatDelegateText": function (index, itemData) { return index + " m" }
        })

        onCountDownDurationChanged: {
            spentTimeText.text = viewHelper.formatTime(countDownDuration * 60)
        }

    }

    function _openPicker(picker) {
        const wasOpen = picker.isOpen
        hidePickers()
        commentText.focus = false
        if (!wasOpen)
            picker.open()
    }

    // The duration picker holds whole minutes: while it still shows the worklog's, the pair
    // takes the worklog's exact seconds.
    onIsTimeLinkedChanged: {
        if (isTimeLinked) {
            linkedDate = startDatePicker.selectedDate
            const minutes = timeSpentPicker.countDownDuration
            linkedTimeSpentSeconds = minutes === Math.floor(_worklogSeconds() / 60)
                    ? _worklogSeconds() : minutes * 60
        }
    }

    // One input of the editor: typed on the desktop, tapped open on touch.
    component InputField: AppTextField {
        id: field

        property string initialText
        property string toolTipText
        property bool plainInput: true

        implicitHeight: font.pixelSize * 2.5
        font.pixelSize: sp(16)
        backgroundColor: viewHelper.jiraNeutral20
        selectedTextColor: "white"
        radius: dp(Theme.appButton.radius)
        hoverEnabled: plainInput
        inputMethodHints: plainInput ? Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase
                                       | Qt.ImhNoPredictiveText : Qt.ImhNone

        onTextChanged: {
            if (!detailPage._applying && text !== initialText)
                detailPage.edited = true
        }
        onAccepted: {
            if (!detailPage.isTouchInput)
                detailPage.save()
        }

        // Escape belongs to the field, before the window's back shortcut sees it.
        Keys.onShortcutOverride: function (event) {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
                event.accepted = true
        }
        Keys.onEscapePressed: detailPage.discard()
        Keys.onBackPressed: detailPage.discard()

        DesktopToolTip {
            active: field.toolTipText !== "" && field.hovered
            text: field.toolTipText
        }
    }

    component LinkToggle: ToggleIconButton {
        id: toggle

        Layout.preferredWidth: spentTimeText.height
        Layout.preferredHeight: spentTimeText.height
        selected: detailPage.isTimeLinked
        iconType: selected ? IconType.link : IconType.unlink
        onClicked: detailPage.isTimeLinked = !detailPage.isTimeLinked

        DesktopToolTip {
            active: toggle.hovered
            text: qsTr("Adjust Time Started automatically when changing Time Spent")
        }
    }
}
