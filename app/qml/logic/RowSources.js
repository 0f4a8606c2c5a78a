// What the worklog worker reads of the stored worklogs, running timers and issues: the message
// to it is copied whole into the worker's thread, and the stored worklogs carry much the rows
// never show (authors with their avatars, addresses, times of change), so only the members the
// rows are built from are sent. Every other value is sent as it is.
.pragma library

// Members of a worklog or running entry that the rows are built from.
var _entryMembers = ["id", "started", "timeSpent", "timeSpentSeconds", "tracking", "issueId",
                     "comment"]

function _isObject(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value)
}

// Only own members travel to the worker; a member the copy lacks is looked up there as here.
function _has(object, member) {
    return Object.prototype.hasOwnProperty.call(object, member)
}

function _picked(source, members) {
    var result = {}
    for (var i = 0; i < members.length; ++i) {
        if (_has(source, members[i]))
            result[members[i]] = source[members[i]]
    }
    return result
}

function _issueSource(issue) {
    if (!_isObject(issue))
        return issue
    var result = _picked(issue, ["key"])
    if (_has(issue, "fields")) {
        var fields = issue.fields
        if (_isObject(fields)) {
            result.fields = _picked(fields, ["summary"])
            if (_has(fields, "issuetype")) {
                result.fields.issuetype = _isObject(fields.issuetype)
                        ? _picked(fields.issuetype, ["iconUrl"]) : fields.issuetype
            }
        } else {
            result.fields = fields
        }
    }
    return result
}

// The worker's message data: `data`, the saved worklogs and then the running entries by id
// (an entry overrides a saved worklog of the same id), and `issues`, the issues they refer to.
function rowSources(saved, unsaved, issues) {
    var data = {}
    var id
    for (id in saved)
        data[id] = saved[id]
    for (id in unsaved)
        data[id] = unsaved[id]
    var sources = {}
    var issueSources = {}
    for (id in data) {
        var entry = data[id]
        if (!_isObject(entry)) {
            sources[id] = entry
            continue
        }
        sources[id] = _picked(entry, _entryMembers)
        var issueId = entry.issueId
        if (issues && _has(issues, issueId) && !_has(issueSources, issueId))
            issueSources[issueId] = _issueSource(issues[issueId])
    }
    return { data: sources, issues: issueSources }
}
