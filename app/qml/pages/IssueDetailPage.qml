import QtQuick
import QtQuick.Controls
import Sarvo 4.0
import "../logic/Links.js" as Links
import "../components"

// One issue of the issue cache: header, description, time tracking and people. From here
// the user starts a timer on the issue, adds a worklog or opens the issue in the browser.
AppPage {
    id: issuePage

    property var issueId
    readonly property var issue: dataModel.issues ? dataModel.issues[issueId] : undefined
    readonly property var _fields: issue && issue.fields ? issue.fields : ({})
    readonly property string key: issue && issue.key ? issue.key : ""
    readonly property string statusName: _fields.status && _fields.status.name
                                         ? _fields.status.name : ""
    readonly property real timeSpent: _fields.timespent || 0
    readonly property real timeEstimate: _fields.timeestimate || 0
    readonly property real timeOriginalEstimate: _fields.timeoriginalestimate || 0

    // What the page shows, as plain values a test can read without rendering.
    readonly property string descriptionContent: issue && issue.renderedFields
                                                 && issue.renderedFields.description
                                                 ? issue.renderedFields.description
                                                 : (_fields.description || "")
    readonly property real greenShare: timeOriginalEstimate > 0
                                       ? Math.min(1, timeSpent / timeOriginalEstimate)
                                       : (timeSpent > 0 ? 1 : 0)
    readonly property real yellowShare: timeSpent > timeOriginalEstimate
                                        ? Math.min(1, (timeSpent - timeOriginalEstimate)
                                                   / timeSpent) : 0
    readonly property string loggedText: timeSpent > 0
                                         ? qsTr("%1 logged").arg(viewHelper.formatTime(timeSpent))
                                         : qsTr("No time logged")
    readonly property string remainingText: timeSpent < timeOriginalEstimate
                                            ? viewHelper.formatTime(timeEstimate)
                                            : timeOriginalEstimate > 0
                                              && timeSpent > timeOriginalEstimate
                                              ? qsTr("%1 over original estimate").arg(
                                                    viewHelper.formatTime(
                                                        timeSpent - timeOriginalEstimate))
                                              : ""
    readonly property string componentsText: _fields.components && _fields.components.length > 0
                                             ? _fields.components.map(function (c) {
                                                 return c.name
                                             }).join(", ") : "-"
    readonly property string assigneeText: _fields.assignee && _fields.assignee.displayName
                                           ? _fields.assignee.displayName : qsTr("Unassigned")
    readonly property string reporterText: _fields.reporter && _fields.reporter.displayName
                                           ? _fields.reporter.displayName : "-"

    title: qsTr("Issue")

    function _event(name) {
        logic.logEvent(name, { "page": "IssueDetailPage" })
    }

    function lastAvatar(person) {
        if (!person || !person.avatarUrls)
            return ""
        const keys = Object.keys(person.avatarUrls)
        return keys.length > 0 ? person.avatarUrls[keys[keys.length - 1]] : ""
    }

    function openInBrowser() {
        if (issue)
            Links.open(dataModel.jiraSiteBaseUrl + "/browse/" + issue.key)
    }

    function startTimer() {
        logic.startNewWorklog(issue.id)
        navigationStack.popAllExceptFirst()
        navigation.currentIndex = 0
    }

    function addWorklog() {
        navigationStack.push(Qt.resolvedUrl("WorklogDetailPage.qml"), { "issueId": issueId }) // qmllint disable type
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened IssueDetailPage")
    }

    rightBarItem: NavigationBarRow {
        showMoreButton: true

        TextButtonBarItem {
            title: qsTr("Open issue in browser")
            text: title
            showItem: showItemNever
            onClicked: {
                issuePage._event("Clicked OpenIssueInBrowserButton")
                issuePage.openInBrowser()
            }
        }
    }

    AppFlickable {
        id: flickable

        anchors.fill: parent
        anchors.leftMargin: dp(20)
        contentWidth: issuePage.width - dp(40)
        contentHeight: details.height + dp(40)

        ScrollBar.vertical: ScrollBar {
            visible: Theme.isDesktop
            width: viewHelper.scrollBarWidth
            policy: flickable.contentHeight > flickable.height ? ScrollBar.AlwaysOn
                                                               : ScrollBar.AsNeeded
        }

        Column {
            id: details

            y: dp(20)
            width: flickable.contentWidth
            spacing: dp(20)

            IssueHeader {
                id: issueHeader

                width: details.width
                issueId: issuePage.issueId !== undefined ? String(issuePage.issueId) : "0"
                key: issuePage.key
                summary: issuePage._fields.summary || ""
                iconSource: issuePage._fields.issuetype
                            ? viewHelper.getIssueIcon(issuePage._fields.issuetype.iconUrl) : ""
                statusText: issuePage.statusName
                statusColor: issuePage._fields.status && issuePage._fields.status.statusCategory
                             && issuePage._fields.status.statusCategory.colorName
                             ? issuePage._fields.status.statusCategory.colorName : "gray"
                showAsLink: true
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    issuePage._event("Clicked IssueHeader")
                    issuePage.openInBrowser()
                }

                DesktopToolTip {
                    active: issueHeader.containsMouse
                    text: qsTr("Click to open issue in browser")
                }
            }

            Flow {
                width: details.width
                spacing: dp(10)
                visible: Theme.isDesktop

                AppButton {
                    id: startTimerButton

                    text: qsTr("Start Timer")
                    flat: false
                    backgroundColorHovered: viewHelper.jiraBlueHover
                    visible: !!issuePage.issue
                    enabled: visible
                    onClicked: {
                        issuePage._event("Clicked StartTimerButton")
                        issuePage.startTimer()
                    }
                }

                AppButton {
                    id: addWorklogButton

                    text: qsTr("Add Worklog")
                    flat: false
                    backgroundColorHovered: viewHelper.jiraBlueHover
                    visible: !!issuePage.issue
                    enabled: visible
                    onClicked: {
                        issuePage._event("Clicked AddWorklogButton")
                        issuePage.addWorklog()
                    }
                }
            }

            AppText {
                id: description

                width: details.width
                visible: issuePage.descriptionContent !== ""
                text: "<style>a { color: " + Theme.colors.tintColor + "; }</style>"
                      + issuePage.descriptionContent
                textFormat: Text.RichText
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                lineHeight: 1.2
                baseUrl: dataModel.jiraSiteBaseUrl
                onLinkActivated: function (link) {
                    console.debug("Clicked link:", link)
                    Links.open(link)
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: description.hoveredLink !== "" ? Qt.PointingHandCursor
                                                                : Qt.ArrowCursor
                }
            }

            Item {
                width: dp(1)
                height: dp(1)
            }

            Column {
                width: details.width
                spacing: dp(10)

                AppText {
                    text: qsTr("Time Tracking")
                }

                Rectangle {
                    id: bar

                    width: details.width
                    height: dp(8)
                    radius: dp(4)
                    color: Theme.colors.dividerColor

                    Rectangle {
                        anchors.left: parent.left
                        height: dp(8)
                        radius: dp(4)
                        width: bar.width * issuePage.greenShare
                        visible: issuePage.greenShare > 0
                        color: viewHelper.jiraGreen
                    }

                    Rectangle {
                        anchors.right: parent.right
                        height: dp(8)
                        radius: dp(4)
                        width: bar.width * issuePage.yellowShare
                        visible: issuePage.timeSpent > issuePage.timeOriginalEstimate
                        color: viewHelper.jiraYellow
                    }
                }

                Row {
                    width: details.width
                    spacing: dp(10)

                    AppText {
                        id: loggedLabel

                        text: issuePage.loggedText
                    }

                    AppText {
                        width: details.width - loggedLabel.width - dp(10)
                        horizontalAlignment: Text.AlignRight
                        text: issuePage.remainingText
                        visible: text !== ""
                    }
                }
            }

            IssueSection {
                title: qsTr("Project")
                value: issuePage._fields.project && issuePage._fields.project.name
                       ? issuePage._fields.project.name : ""
            }

            IssueSection {
                title: qsTr("Priority")
                value: issuePage._fields.priority && issuePage._fields.priority.name
                       ? issuePage._fields.priority.name : ""
            }

            IssueSection {
                title: qsTr("Component/s")
                value: issuePage.componentsText
            }

            IssueSection {
                title: qsTr("Assignee")
                value: issuePage.assigneeText
                person: issuePage._fields.assignee
            }

            IssueSection {
                title: qsTr("Reporter")
                value: issuePage.reporterText
                person: issuePage._fields.reporter
            }
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: dp(8)
        z: 99
        visible: !Theme.isDesktop && !!issuePage.issue
        enabled: visible

        RoundedIconButton {
            id: floatingAddButton

            anchors.right: parent.right
            anchors.rightMargin: dp(8)
            anchors.bottom: parent.bottom
            textItem.text: qsTr("Add Worklog")
            iconItem.iconType: IconType.clocko
            iconItem.color: viewHelper.jiraNeutral20
            backgroundItem.color: pressed ? viewHelper.jiraNeutral90 : viewHelper.jiraNeutral
            onClicked: {
                issuePage._event("Clicked AddWorklogButton")
                issuePage.addWorklog()
            }
        }

        RoundedIconButton {
            anchors.right: parent.right
            anchors.rightMargin: dp(8)
            anchors.bottom: parent.bottom
            textItem.text: qsTr("Start Timer")
            iconItem.iconType: IconType.play
            iconItem.size: dp(20)
            iconXOffset: dp(2)
            showAnimationDelay: 0
            targetBottomMargin: dp(16) + floatingAddButton.height
            onClicked: {
                issuePage._event("Clicked StartTimerButton")
                issuePage.startTimer()
            }
        }
    }

    AppScrollIndicator {
        flickable: flickable
        visible: !Theme.isDesktop
        z: 1
    }

    // A header over a value, and for people their avatar beside the name.
    component IssueSection: Column {
        id: section

        property string title
        property string value
        property var person: undefined

        width: details.width
        spacing: dp(2)

        AppText {
            width: section.width
            text: section.title
            wrapMode: Text.WordWrap
            color: Theme.colors.secondaryTextColor
            font.pixelSize: sp(Theme.listItem.fontSizeDetailText)
            font.bold: true
        }

        Row {
            width: section.width
            spacing: dp(5)

            RoundedImage {
                width: dp(26)
                height: dp(26)
                radius: width / 2
                fillMode: Image.PreserveAspectCrop
                anchors.verticalCenter: parent.verticalCenter
                visible: !!section.person
                source: section.person ? issuePage.lastAvatar(section.person) : ""
            }

            AppText {
                width: section.width - (section.person ? dp(31) : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: section.value
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
            }
        }
    }
}
