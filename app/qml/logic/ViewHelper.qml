import QtQuick
import Sarvo 4.0

// What the pages share for presentation: the palette, duration texts, status colours, issue
// type icons, error texts, and opening an issue's detail page from a list.
Item {
    id: viewHelper

    // Palette (Jira design system names)
    readonly property color jiraNeutral: "#172B4D"       // N800
    readonly property color jiraNeutral500: "#42526E"    // N500
    readonly property color jiraNeutral300: "#5E6C84"    // N300
    readonly property color jiraNeutral90: "#8993A4"     // N90
    readonly property color jiraNeutral40: "#DFE1E5"     // N40
    readonly property color jiraNeutral20: "#F4F5F7"     // N20
    readonly property color jiraBlue: "#0052CC"          // B400
    readonly property color jiraBlueHover: "#0065FF"     // B300
    readonly property color jiraLightBlue: "#2684FF"     // B200
    readonly property color jiraBlue75: "#B3D4FF"        // B75
    readonly property color jiraBlue50: "#DEEBFF"        // B50
    readonly property color jiraGreen: "#36B37E"         // G300
    readonly property color jiraRed400: "#DE350B"        // R400
    readonly property color jiraRed: "#FF5630"           // R300
    readonly property color jiraYellow: "#FFAB00"        // Y300
    readonly property color jiraTeal: "#00B8D9"          // T300
    readonly property color jiraTeal200: "#00C7E5"       // T200
    readonly property color jiraMintie: "#ACF5D2"        // G75

    readonly property real scrollBarWidth: _dp(10)

    function formatTime(overallSeconds) {
        var parts = _split(overallSeconds)
        var text = ""
        if (parts.hours > 0)
            text += parts.hours + "h"
        if (parts.minutes > 0)
            text += (text ? " " : "") + parts.minutes + "m"
        if (!text)
            text = parts.rest > 0 ? parts.rest + "s" : "0s"
        return text
    }

    function formatLongTime(overallSeconds) {
        var parts = _split(overallSeconds)
        var text = ""
        if (parts.hours > 0)
            text += parts.hours + (parts.hours === 1 ? " hour" : " hours")
        if (parts.minutes > 0)
            text += (text ? " " : "") + parts.minutes
                    + (parts.minutes === 1 ? " minute" : " minutes")
        if (!text && parts.rest > 0)
            text = parts.rest + (parts.rest === 1 ? " second" : " seconds")
        return text
    }

    function formatTimeByDevice(overallSeconds) {
        return _touchInput() ? formatTime(overallSeconds) : formatLongTime(overallSeconds)
    }

    function toJiraColor(colorName) {
        if (colorName === "yellow")
            return jiraYellow
        if (colorName === "green")
            return jiraGreen
        if (colorName === "blue-gray")
            return "#172B4D"
        var name = String(colorName)
        return name.substring(name.lastIndexOf("-") + 1)
    }

    function getIssueIcon(url) {
        if (url === undefined || url === null || url === "")
            return ""
        url = String(url)
        if (url.indexOf(".svg") >= 0)
            url = url.replace(".svg", ".png")
        else
            url = url.replace("size=xsmall", "size=large")
        if (!url.endsWith(".png"))
            url += "&format=png"
        var base = _jiraBaseUrl()
        if (base && !url.startsWith(base) && !url.startsWith("http"))
            url = base + url
        return url
    }

    // A value from Jira as styled or rich text that shows it as it is.
    function escapeHtml(text) {
        return String(text === undefined || text === null ? "" : text)
                .replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
    }

    function errorMessage(response, err) {
        var messages = response && Array.isArray(response.errorMessages)
                ? response.errorMessages.filter(function (text) { return !!text }) : []
        if (messages.length > 0)
            return messages.join(",")
        // Jira names refused fields in "errors" when it has no general message.
        var errors = response && typeof response.errors === "object" && response.errors
                ? Object.keys(response.errors).map(function (field) {
                    return String(response.errors[field])
                }) : []
        if (errors.length > 0)
            return errors.join(",")
        if (err && err.status)
            return _statusText(err)
        if (err)
            return String(err)
        return ""
    }

    // "HTTP 502 Bad Gateway": the status and the reason the server gave, which the network
    // layer's message ends with.
    function _statusText(err) {
        var reason = /server replied: (.*)$/.exec(String(err.message))
        return "HTTP " + err.status + (reason && reason[1] ? " " + reason[1] : "")
    }

    function setAlpha(color, alpha) {
        var c = Qt.color(color)
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    function openIssue(issueId, parentPage) {
        var model = _dataModel()
        if (typeof logic !== "undefined" && logic)
            logic.loadIssue(issueId)
        if (model && model.hasIssue(issueId)) {
            _pendingOpen = null
            _showIssue(issueId, parentPage)
        } else {
            _pendingOpen = { issueId: issueId, parentPage: parentPage }
        }
    }

    // Internals
    property var _pendingOpen: null

    function _split(overallSeconds) {
        var seconds = Math.max(0, Math.floor(Number(overallSeconds) || 0))
        var rest = seconds % 3600
        return { hours: Math.floor(seconds / 3600), minutes: Math.floor(rest / 60),
                 rest: rest }
    }

    function _dataModel() {
        return typeof dataModel !== "undefined" && dataModel ? dataModel : null
    }

    function _touchInput() {
        var model = _dataModel()
        return model ? model.isTouchInput : !System.desktopPlatform
    }

    function _jiraBaseUrl() {
        var model = _dataModel()
        return model && model.jiraBaseUrl ? model.jiraBaseUrl : ""
    }

    function _dp(value) {
        return typeof app !== "undefined" && app && app.dp ? app.dp(value) : value
    }

    function _showIssue(issueId, parentPage) {
        if (!parentPage)
            return
        var stack = parentPage.navigationStack
        if (!stack)
            return
        while (stack.currentPage !== parentPage) {
            if (!stack.pop())
                break
        }
        stack.push(Qt.resolvedUrl("../pages/IssueDetailPage.qml"), { issueId: issueId })
    }

    Connections {
        target: viewHelper._dataModel()
        ignoreUnknownSignals: true

        function onIssueLoaded(issueId) {
            var pending = viewHelper._pendingOpen
            if (!pending || String(pending.issueId) !== String(issueId))
                return
            viewHelper._pendingOpen = null
            viewHelper._showIssue(pending.issueId, pending.parentPage)
        }
    }
}
