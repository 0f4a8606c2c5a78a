import QtQuick
import QtTest
import Sarvo 4.0
import Zolu 1.0

// The small components of the application: empty view, profile image, issue header with its
// badge and star, the editor's buttons and tool tip, and the list rows, inside a window that
// holds the real dispatcher, view helper and data model.
TestCase {
    id: testCase
    name: "Components"
    when: windowShown

    property var window: null

    Component {
        id: windowComponent

        App {
            id: app

            property alias logic: logic
            property alias viewHelper: viewHelper
            property alias dataModel: dataModel
            property alias host: host

            width: 480
            height: 640

            Logic { id: logic }
            ViewHelper { id: viewHelper }
            DataModel { id: dataModel; dispatcher: logic }

            Item {
                id: host
                anchors.fill: parent
            }

            Component {
                id: emptyViewComponent
                Item {
                    property alias view: view
                    width: 300
                    height: 400
                    EmptyView {
                        id: view
                        headerText: "No worklogs right now"
                        detailText: "Add your first worklog with the <b>+</b> button above."
                    }
                }
            }
            Component {
                id: profileImageComponent
                ProfileImage {}
            }
            Component {
                id: headerComponent
                IssueHeader {
                    width: 300
                    issueId: "10001"
                    key: "ZL-1"
                    summary: "Log time"
                    statusText: "In Progress"
                    statusColor: "blue-gray"
                }
            }
            Component {
                id: badgeComponent
                StatusBadge {}
            }
            Component {
                id: toggleComponent
                ToggleIconButton {
                    width: 40
                    height: 40
                    iconType: IconType.link
                }
            }
            Component {
                id: roundedButtonComponent
                RoundedIconButton {
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    showAnimationDelay: 0
                    textItem.text: "Start Timer for ZL-1"
                    iconItem.iconType: IconType.play
                }
            }
            Component {
                id: toolTipComponent
                Item {
                    property alias tip: tip
                    width: 50
                    height: 50
                    DesktopToolTip {
                        id: tip
                        text: "Add worklog"
                    }
                }
            }
            Component {
                id: worklogComponent
                WorklogDelegate {
                    width: 400
                    issueId: "10001"
                    title: "Log time"
                    description: "<b>ZL-1</b> at 09:00"
                    tracking: false
                    started: new Date().toISOString()
                    timeSpent: "1h 30m"
                    imageSrc: ""
                }
            }
            Component {
                id: desktopWorklogComponent
                WorklogDesktopDelegate {
                    width: 400
                    y: 60
                    index: 3
                    issueId: "10001"
                    title: "Log time"
                    description: "<b>ZL-1</b> at 09:00"
                    tracking: false
                    started: new Date().toISOString()
                    timeSpent: "1h 30m"
                    imageSrc: ""
                }
            }
            Component {
                id: timingHeaderComponent
                Item {
                    property alias header: header
                    width: 400
                    height: 200
                    TimingPageHeader { id: header }
                }
            }
            Component {
                id: pickerComponent
                DatePickerOverlay {
                    property var changes: []
                    datePicker.datePickerMode: 1
                    onSelectedDateChanged: changes.push(["date", isOpen])
                    onCountDownDurationChanged: changes.push(["duration", isOpen])
                }
            }
            Component {
                id: issueDelegateComponent
                IssueDelegate {
                    width: 400
                    key: "ZL-1"
                    summaryText: "Log time"
                    statusName: "Done"
                    statusColorName: "green"
                    img: ""
                }
            }

            function make(component, properties) {
                return component.createObject(host, properties || {})
            }
            readonly property var components: ({
                "emptyView": emptyViewComponent, "profileImage": profileImageComponent,
                "header": headerComponent, "badge": badgeComponent, "toggle": toggleComponent,
                "roundedButton": roundedButtonComponent, "toolTip": toolTipComponent,
                "worklog": worklogComponent, "desktopWorklog": desktopWorklogComponent,
                "issue": issueDelegateComponent,
                "timingHeader": timingHeaderComponent,
                "picker": pickerComponent
            })
        }
    }

    // Rows take their "id" as the list model gives it, which a declaration cannot.
    // The first move into a freshly shown window may be answered by a hover at the window's
    // previous pointer position; a second small move settles it, as a real pointer does.
    function hover(item, x, y) {
        mouseMove(item, x, y)
        wait(50)
        mouseMove(item, x + 1, y)
    }

    function create(name, properties) {
        properties = properties || {}
        if ((name === "desktopWorklog" || name === "issue") && properties.id === undefined)
            properties.id = name === "issue" ? "10001" : "20001"
        var object = window.make(window.components[name], properties)
        verify(object, name)
        return object
    }

    function init() {
        window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        window.visible = true
        tryVerify(function () { return Theme.isInitialized })
        // Every test starts without favourites.
        var favorites = window.dataModel.favorites
        var ids = ["10001", "10002"]
        for (var i = 0; i < ids.length; ++i)
            favorites.setFavorite(ids[i], false)
    }

    function test_emptyView_pictureGivesWayFirst() {
        var holder = create("emptyView")
        var view = holder.view
        var picture = view.children[0].children[1]
        compare(picture.height, window.dp(120))
        holder.height = 220
        tryVerify(function () { return picture.height < window.dp(120) })
        verify(view.children[0].children[0].visible, "spacer shown above a shrunk picture")
    }

    function test_emptyView_withoutPictureKeepsTexts() {
        var withPicture = create("emptyView")
        var without = create("emptyView")
        without.view.imageSource = ""
        var header = function (holder) { return holder.view.children[0].children[2] }
        compare(header(without).y, header(withPicture).y)
        compare(header(without).text, "No worklogs right now")
    }

    function test_profileImage_avatarUrl_data() {
        return [
            { tag: "no profile", profile: undefined, url: "" },
            { tag: "s=48", profile: { avatarUrls: { "48x48": "https://a/av?s=48&d=mm" } },
              url: "https://a/av?s=120&d=mm" },
            { tag: "without s=48", profile: { avatarUrls: { "48x48": "https://a/av.png" } },
              url: "https://a/av.png" },
            { tag: "twice", profile: { avatarUrls: { "48x48": "https://a/s=48/av?s=48" } },
              url: "https://a/s=120/av?s=48" }
        ]
    }

    function test_profileImage_avatarUrl(data) {
        var image = create("profileImage")
        compare(image._avatarUrl(data.profile), data.url)
    }

    function test_profileImage_silhouetteWithoutProfile() {
        var image = create("profileImage", { size: window.dp(60) })
        compare(String(image.source), "")
        compare(image.width, window.dp(60))
        var placeholder = image._placeholder
        verify(placeholder.visible)
        // Head and shoulders scale with the picture.
        compare(placeholder.children[1].width, image.width * 0.5)
        compare(placeholder.children[2].width, image.width * 0.8)
    }

    function test_statusBadge_colours_data() {
        return [
            { tag: "yellow", name: "yellow", color: "#ffab00" },
            { tag: "green", name: "green", color: "#36b37e" },
            { tag: "blue-gray", name: "blue-gray", color: "#172b4d" },
            { tag: "medium-gray", name: "medium-gray", color: "#808080" },
            { tag: "red", name: "red", color: "#ff0000" }
        ]
    }

    function test_statusBadge_colours(data) {
        var badge = create("badge", { statusText: "Open", statusColor: data.name })
        compare(String(badge.color), data.color)
    }

    function test_statusBadge_emptyHidesAndShortIsSquare() {
        var badge = create("badge", { statusText: "" })
        verify(!badge.visible)
        badge.statusTextSize = 20
        badge.statusText = "I"
        verify(badge.visible)
        compare(badge.width, badge.height)
        badge.statusText = "In Progress"
        verify(badge.width > badge.height)
    }

    function test_issueHeader_keyColours() {
        var header = create("header")
        var keyText = header.children[0].children[1]
        compare(String(keyText.color), String(Theme.textColor))
        header.showAsLink = true
        compare(String(keyText.color), String(window.viewHelper.jiraBlue))
        verify(keyText.font.underline)
        header.hoverEnabled = true
        hover(header, 5, 5)
        tryCompare(header, "containsMouse", true)
        compare(String(keyText.color), String(window.viewHelper.jiraBlueHover))
    }

    function test_issueHeader_emptyStatusClosesGap() {
        var header = create("header", { width: 600 })
        var flowItems = header.children[0].children
        var badge = flowItems[3]
        var star = flowItems[4]
        verify(star.y === badge.y, "badge and star share a line")
        var badgeX = badge.x
        header.statusText = ""
        verify(!badge.visible)
        tryCompare(star, "x", badgeX)
    }

    function test_issueHeader_longSummaryWraps() {
        var header = create("header")
        var singleLine = header.height
        header.summary = "A summary that is far too long to fit into one line of the header, "
                + "so that it has to wrap onto further lines inside the row"
        tryVerify(function () { return header.height > singleLine })
        var summaryText = header.children[0].children[2]
        verify(summaryText.width <= header.width)
    }

    function test_favoritesIcon_toggleFollowsEverywhere() {
        var first = create("header")
        var second = create("header", { y: 100 })
        var clicks = 0
        first.clicked.connect(function () { ++clicks })
        var star = first.children[0].children[4]
        var otherStar = second.children[0].children[4]
        compare(star.iconType, IconType.staro)
        mouseClick(star)
        tryCompare(star, "isFavorite", true)
        compare(otherStar.isFavorite, true)
        compare(star.iconType, IconType.star)
        compare(String(star.color), String(Theme.tintColor))
        verify(window.dataModel.favorites.isFavorite("10001"))
        compare(clicks, 0, "the star's click does not reach the header")
        mouseClick(otherStar)
        tryCompare(star, "isFavorite", false)
        compare(String(star.color), String(Theme.textColor))
    }

    function test_toggleIconButton_fills() {
        var button = create("toggle")
        compare(String(button.currentBackgroundColor), String(Theme.disabledColor))
        button.selected = true
        compare(String(button.currentBackgroundColor), String(Theme.appButton.flatTextColor))
        mouseClick(button)
        verify(button.selected, "a click alone leaves selected")
        hover(button, 10, 10)
        tryCompare(button, "hovered", true)
        compare(String(button.currentBackgroundColor), String(window.viewHelper.jiraBlueHover))
    }

    function test_roundedIconButton_showsAndLabelIsNotClickable() {
        var button = create("roundedButton")
        var clicks = 0
        button.clicked.connect(function () { ++clicks })
        tryCompare(button, "opacity", 1)
        var labelGroup = button.children[0]
        mouseClick(labelGroup)
        compare(clicks, 0)
        mouseClick(button.backgroundItem)
        compare(clicks, 1)
        tryCompare(labelGroup, "opacity", 0, 5000)
        verify(button.visible)
    }

    function test_desktopToolTip_followsActive() {
        var holder = create("toolTip")
        verify(!holder.tip.visible)
        holder.tip.active = true
        tryCompare(holder.tip, "visible", Theme.isDesktop)
        compare(holder.tip.delay, Qt.styleHints.mousePressAndHoldInterval)
        holder.tip.active = false
        verify(!holder.tip.visible)
    }

    function test_worklogDelegate_badge_data() {
        return [
            { tag: "finished", tracking: false, ago: 0, timeSpent: "1h 30m", badge: "1h 30m" },
            { tag: "pending creation", tracking: false, ago: 0, timeSpent: "", badge: "" },
            { tag: "running 0s", tracking: true, ago: 0, timeSpent: "", badge: "0s" },
            { tag: "running 59s", tracking: true, ago: 59, timeSpent: "", badge: "59s" },
            { tag: "running 1m", tracking: true, ago: 60, timeSpent: "", badge: "1m" },
            { tag: "running 1h", tracking: true, ago: 3600, timeSpent: "", badge: "1h" },
            { tag: "running 1h 1m", tracking: true, ago: 3660, timeSpent: "", badge: "1h 1m" },
            { tag: "future start", tracking: true, ago: -600, timeSpent: "", badge: "0s" }
        ]
    }

    function test_worklogDelegate_badge(data) {
        // The start lies half a second further back, so that the row's own second does not
        // change the whole seconds counted.
        var started = new Date(Date.now() - data.ago * 1000 - 500).toISOString()
        var row = create("worklog", { tracking: data.tracking, started: started,
                                      timeSpent: data.timeSpent })
        compare(row.badgeValue, data.badge)
        compare(String(row.badgeColor), data.tracking ? "#acf5d2"
                                                      : String(Theme.listItem.badgeBackgroundColor))
    }

    function test_worklogDelegate_ticksWhileRunning() {
        var started = new Date(Date.now() - 58500).toISOString()
        var row = create("worklog", { tracking: true, started: started, timeSpent: "" })
        compare(row.badgeValue, "58s")
        tryCompare(row, "badgeValue", "1m", 5000)
    }

    // The icons of the action bar's visible buttons, in the bar's order.
    function actionIcons(row) {
        var icons = []
        var rows = row.actionBar.children
        for (var r = 0; r < rows.length; ++r) {
            var buttons = rows[r].children
            for (var i = 0; i < buttons.length; ++i) {
                if (buttons[i].visible && buttons[i].hasOwnProperty("iconType"))
                    icons.push(buttons[i].iconType)
            }
        }
        return icons
    }

    function test_desktopDelegate_actionBar() {
        var row = create("desktopWorklog")
        var selected = []
        row.selected.connect(function (index) { selected.push(index) })
        verify(!row.actionBar.visible)
        hover(row, 20, 20)
        tryCompare(row.actionBar, "opacity", 1)
        compare(row.z, 3)
        var shown = actionIcons(row)
        compare(shown, [IconType.play, IconType.clocko, IconType.copy, IconType.staro,
                        IconType.trasho])
        mouseClick(row, 20, 20)
        compare(selected, [3])

        row.tracking = true
        shown = actionIcons(row)
        compare(shown, [IconType.stop, IconType.staro, IconType.trasho])
        mouseClick(row, 20, 20)
        compare(selected, [3], "a running row opens nothing")
        compare(row.cursorShape, Qt.ArrowCursor)

        // Leaving both the row and the bar hides the bar at once.
        mouseMove(window.contentItem, 470, 630)
        tryCompare(row.actionBar, "visible", false)
        compare(row.actionBar.opacity, 0)
    }

    function test_timingHeader_withoutWorklogs() {
        var holder = create("timingHeader")
        var header = holder.header
        compare(header.width, 800, "twice as wide as its parent")
        compare(header.x, -200, "centred on its parent")
        compare(header.height, header.openedHeight)
        compare(header.todayText, "0s")
        compare(header.weekText, "0s")
        compare(header.weekNumberText, "W" + window.dataModel.getCurrentWeekNumber())
        verify(header.opened)
        var profiles = 0
        var starts = 0
        header.profileClicked.connect(function () { ++profiles })
        header.startClicked.connect(function () { ++starts })
        var avatar = findChildOfType(header, "_placeholder")
        mouseClick(avatar)
        compare(profiles, 1, "the silhouette still leads to the account")
        var start = findChildOfType(header, "selectedIconType")
        mouseClick(start)
        compare(starts, 1)
        header.hide()
        tryCompare(header, "opened", false)
        header.show()
        tryCompare(header, "opened", true)
        tryCompare(header, "height", header.openedHeight)
    }

    function test_datePickerOverlay_commitsOnlyOnDone() {
        var committed = new Date(2026, 11, 15, 10, 0)
        var overlay = create("picker", { selectedDate: committed, countDownDuration: 30 })
        overlay.changes = []
        overlay.open()
        tryCompare(overlay, "isOpen", true)
        // Done without scrolling changes nothing.
        findButton(overlay, "Done").clicked()
        compare(overlay.changes, [])
        tryCompare(overlay, "isOpen", false)

        // A choice scrolled but cancelled is not kept, and not shown at the next opening.
        overlay.open()
        tryCompare(overlay, "isOpen", true)
        overlay.datePicker.selectedDate = new Date(2026, 11, 14, 8, 0)
        findButton(overlay, "Cancel").clicked()
        tryCompare(overlay, "isOpen", false)
        compare(overlay.selectedDate.getTime(), committed.getTime())
        overlay.open()
        tryCompare(overlay, "isOpen", true)
        compare(overlay.datePicker.selectedDate.getTime(), committed.getTime())

        // Done notifies the date, then the duration, while the sheet still counts as open.
        var chosen = new Date(2026, 11, 14, 8, 0)
        overlay.datePicker.selectedDate = chosen
        overlay.datePicker.countDownDuration = 45
        findButton(overlay, "Done").clicked()
        compare(overlay.changes, [["date", true], ["duration", true]])
        compare(overlay.selectedDate.getTime(), chosen.getTime())
        compare(overlay.countDownDuration, 45)
        tryCompare(overlay, "isOpen", false)
    }

    function findButton(root, text) {
        var children = root.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i].text === text && children[i].hasOwnProperty("flat"))
                return children[i]
            var found = findButton(children[i], text)
            if (found)
                return found
        }
        return null
    }

    function findChildOfType(root, property) {
        var children = root.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i].hasOwnProperty(property))
                return children[i]
            var found = findChildOfType(children[i], property)
            if (found)
                return found
        }
        return null
    }

    function test_issueDelegate_done_data() {
        return [
            { tag: "Done", status: "Done", done: true },
            { tag: "done", status: "done", done: false },
            { tag: "DONE", status: "DONE", done: false }
        ]
    }

    function test_issueDelegate_done(data) {
        var row = create("issue", { statusName: data.status })
        compare(row.isDone, data.done)
        compare(row.mainTextFont.strikeout, data.done)
        compare(String(row.mainTextColor), data.done ? String(Theme.listItem.detailTextColor)
                                                     : String(Theme.listItem.textColor))
    }

    function test_issueDelegate_badge() {
        var row = create("issue", { statusName: "", statusColorName: "" })
        compare(row.badgeValue, "")
        row.statusName = "In Review"
        row.statusColorName = "yellow"
        compare(row.badgeValue, "In Review")
        compare(String(row.badgeColor), "#ffab00")
        compare(String(row.badgeTextColor), "#ffffff")
    }
}
