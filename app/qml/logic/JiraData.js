// What the data model's documents share about Jira's answers and their own bookkeeping: pure
// functions, callable from a test without a server.
.pragma library
.import "JiraDates.js" as JiraDates

function isObject(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value)
}

// Writes whose outcome was unknown are sent again at most this many at a time per kind; the
// rest wait for the next attempt, so that a long backlog does not flood a Jira that is slow to
// answer already (sent all at once, they queue in the network layer and each runs into its
// time-out before its turn comes).
var resendLimit = 4

// The bookkeeping maps of requests and writes change often; each change makes a new map rather
// than adding to and deleting from one object over and over.
function withKey(map, key, value) {
    var result = {}
    for (var k in map)
        result[k] = map[k]
    result[key] = value
    return result
}

function withoutKey(map, key) {
    var result = {}
    for (var k in map) {
        if (k !== String(key))
            result[k] = map[k]
    }
    return result
}

// A Jira user object with the identity the application matches worklog authors by.
function isUser(profile) {
    if (!isObject(profile))
        return false
    var hasText = function (value) { return typeof value === "string" && value !== "" }
    return hasText(profile.accountId) || hasText(profile.name) || hasText(profile.key)
}

function isOwnWorklog(worklog, profile) {
    var author = worklog.author
    if (!author || !profile)
        return false
    if (profile.accountId)
        return !!author.accountId && author.accountId === profile.accountId
    // A Jira Server names its users by key (and name) instead of account ids.
    if (profile.key)
        return author.key === profile.key
    return !!profile.name && author.name === profile.name
}

// A worklog as Jira answers it, with the ids the application puts into request paths.
function isReadableWorklog(worklog) {
    return isStoredWorklog(worklog) && isJiraId(worklog.id)
}

// An id as Jira gives issues and worklogs: decimal digits. Only such an id goes into a request
// path: any other text (from a damaged store, an odd answer) could name another resource, as
// "../" does.
function isJiraId(value) {
    return (typeof value === "string" || typeof value === "number")
            && /^[0-9]{1,19}$/.test(String(value))
}

// A change or deletion as the store keeps it under `key` (its owner, a newline and the
// worklog id; see WorklogChanges.writeWorklog): one that is not sound is never sent.
function isStoredWrite(key, write) {
    return isObject(write) && typeof write.owner === "string" && write.owner !== ""
            && typeof write.worklogId === "string" && isJiraId(write.worklogId)
            && typeof write.issueId === "string" && isJiraId(write.issueId)
            && key === write.owner + "\n" + write.worklogId
            && (write.kind === "delete"
                || (write.kind === "update" && isWorklogValues(write)
                    && isCommentText(write.comment)))
}

// A worklog or timer as the store keeps it under its id: one of an issue, with a start and
// a time spent; one on its way to Jira with an outbox record that can be sent.
function isStoredWorklog(worklog) {
    return isObject(worklog) && hasIssueId(worklog) && isWorklogValues(worklog)
            && (worklog.outbox === undefined || isOutboxRecord(worklog.outbox))
            && (worklog.owner === undefined || typeof worklog.owner === "string")
}

function hasIssueId(record) {
    return isJiraId(record.issueId)
}

// A start and a time spent, as a worklog and each value an outbox sent hold them.
function isWorklogValues(values) {
    return isObject(values) && typeof values.started === "string"
            && !isNaN(JiraDates.parse(values.started).getTime())
            && isFinite(Number(values.timeSpentSeconds))
}

function isCommentText(comment) {
    return comment === undefined || comment === null || typeof comment === "string"
}

// The outbox record of a stopped or entered worklog (see UnsavedWorklogs): one damaged inside
// would stop every retry, and the sound entries beside it with it.
function isOutboxRecord(box) {
    return isObject(box) && (box.kind === "save" || box.kind === "create") && hasIssueId(box)
            && isWorklogValues(box) && isCommentText(box.comment)
            && typeof box.attempts === "number" && isFinite(box.attempts) && box.attempts >= 0
            && (box.sent === undefined || (Array.isArray(box.sent) && box.sent.every(
                                               function (values) {
                                                   return isWorklogValues(values)
                                                           && isCommentText(values.comment)
                                               })))
            && (box.mark === undefined || typeof box.mark === "string")
}

// A temporary id as the dispatcher makes them ("UNSAVED_" and 32 hexadecimal digits): unique to
// one running timer or creation.
function isTemporaryId(id) {
    return /^UNSAVED_[0-9a-f]{32}$/.test(String(id))
}

// A worklog alike to the one a creation (`box`: issueId, started, timeSpentSeconds, comment)
// sends: the same issue, time and comment, started within the same second. Alike proves
// nothing (the user may well log the same twice); it only says that a worklog could be one.
function isAlikeWorklog(worklog, box) {
    return !!worklog && String(worklog.issueId) === box.issueId
            && Number(worklog.timeSpentSeconds) === Number(box.timeSpentSeconds)
            && (worklog.comment ? worklog.comment : "") === (box.comment ? box.comment : "")
            && Math.abs(JiraDates.parse(worklog.started).getTime()
                        - JiraDates.parse(box.started).getTime()) < 1000
}

// Every creation carries a worklog property holding a mark of its own, drawn once per worklog
// the user made and sent again with each attempt: Jira keeps it with the worklog and answers
// it under "expand=properties", so a worklog holding the mark was made by that very action,
// whatever Jira did to its values, and two worklogs the user made never share one.
var attemptPropertyKey = "zolu-attempt"

function attemptProperties(mark) {
    return [{ "key": attemptPropertyKey, "value": { "mark": mark } }]
}

// The mark a worklog carries, "" for none (or for a Jira that did not answer properties).
function attemptMarkOf(worklog) {
    var properties = worklog ? worklog.properties : undefined
    if (!Array.isArray(properties))
        return ""
    for (var i = 0; i < properties.length; ++i) {
        var property = properties[i]
        if (isObject(property) && property.key === attemptPropertyKey
                && isObject(property.value) && typeof property.value.mark === "string")
            return property.value.mark
    }
    return ""
}

// True when the worklog came with its properties (Jira answered "expand=properties").
function hasProperties(worklog) {
    return !!worklog && Array.isArray(worklog.properties)
}

function worklogBody(started, timeSpentSeconds, comment, mark) {
    var body = { "comment": comment, "started": started, "timeSpentSeconds": timeSpentSeconds }
    if (mark)
        body.properties = attemptProperties(mark)
    return body
}

// The worklog holds these values (a start within the same second: Jira may drop the
// milliseconds).
function holdsValues(worklog, values) {
    return Number(worklog.timeSpentSeconds) === Number(values.timeSpentSeconds)
            && (worklog.comment ? worklog.comment : "") === (values.comment ? values.comment : "")
            && Math.abs(JiraDates.parse(worklog.started).getTime()
                        - JiraDates.parse(values.started).getTime()) < 1000
}

// Who a pending write belongs to: the site and the account signed in, as one text. An account
// not yet known (a stored sign-in whose profile has not been loaded) is empty.
function ownerKey(site, account) {
    return site === "" ? "" : site + "\n" + account
}

function ownerSite(owner) {
    var text = String(owner === undefined || owner === null ? "" : owner)
    var end = text.indexOf("\n")
    return end < 0 ? text : text.substring(0, end)
}

function ownerAccount(owner) {
    var text = String(owner === undefined || owner === null ? "" : owner)
    var end = text.indexOf("\n")
    return end < 0 ? "" : text.substring(end + 1)
}

// What an answer to a write says about it: "done" (the expected status with a readable
// answer), "refused" (Jira answered and did not do it) or "unknown" (no answer, a server
// error, rate limiting or an unreadable success: the write may or may not have happened,
// and must be found out or sent again, never assumed). `refusal` is the session's word on a
// 401 or 403 (JiraSession.request): "signIn" or "signOut" when it refused the sign-in, not
// the write, which is then sent again once Jira takes a sign-in; "" for a 403 that refused
// this write alone (a permission of the issue's project, a proxy).
function writeOutcome(statusCode, expected, response, needsBody, refusal) {
    if (expected.indexOf(statusCode) >= 0 && (!needsBody || isObject(response)))
        return "done"
    if (statusCode === 403 && !refusal)
        return "refused"
    if (statusCode === 0 || statusCode === 401 || statusCode === 403 || statusCode === 408
            || statusCode === 429 || statusCode >= 500 || (statusCode >= 200 && statusCode < 300))
        return "unknown"
    return "refused"
}

// Whether an answer of a Jira Server refuses the password rather than the request: a 401, or
// a 403 its authentication marks as its own (a CAPTCHA after failed sign-ins, a password
// Jira no longer takes). Every other 403 refuses the request alone. `headers`: by lower-case
// name; a Jira Server sends "X-Seraph-LoginReason: OK" with the answers to a user it took.
function refusesSignIn(statusCode, headers) {
    if (statusCode === 401)
        return true
    if (statusCode !== 403 || !isObject(headers))
        return false
    var reason = headers["x-seraph-loginreason"]
    return !!headers["x-authentication-denied-reason"]
            || (!!reason && String(reason).split(",").some(function (part) {
                return part.trim() !== "" && part.trim() !== "OK"
            }))
}

function sameWrite(a, b) {
    return !!a && !!b && JSON.stringify(a) === JSON.stringify(b)
}

// A value as a JQL string: quoted, with the characters JQL escapes inside quotes escaped,
// so that no id, key or text can change the query around it.
function jqlString(value) {
    return "\"" + String(value).replace(/\\/g, "\\\\").replace(/"/g, "\\\"")
            .replace(/'/g, "\\'").replace(/\n/g, "\\n").replace(/\r/g, "\\r")
            .replace(/\t/g, "\\t") + "\""
}

function jqlList(values) {
    return "(" + values.map(jqlString).join(",") + ")"
}

// An answer for the debug log, shortened: a web page instead of Jira's answer can be long.
function bodyForLog(response) {
    var text = typeof response === "string" ? response : JSON.stringify(response)
    text = text === undefined ? String(response) : text
    return text.length > 300 ? text.substring(0, 300) + "..." : text
}
