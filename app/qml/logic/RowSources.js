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

function _sameSource(entry, previous) {
    if (!_isObject(entry) || !_isObject(previous))
        return false
    for (var i = 0; i < _entryMembers.length; ++i) {
        var member = _entryMembers[i]
        var has = _has(entry, member)
        if (has !== _has(previous, member) || (has && entry[member] !== previous[member]))
            return false
    }
    return true
}

// Keys whose place in a map does not depend on when they were added: the engine orders such
// keys by value, and every other key after them in the order of adding.
function _isIndexKey(key) {
    return /^(0|[1-9][0-9]{0,8})$/.test(key)
}

// The changes of the saved worklogs since `previous`, the sources the worker was sent last
// (null when it was sent none): `sources` (every saved worklog's source, to keep for the next
// call), `changed` (the sources added or changed), `removed` (keys of those gone) and `whole`
// (true when `changed` holds every source and the worker is to drop what it kept, as when an
// added key would take another place in its map than in the saved one).
function savedChanges(previous, saved) {
    var sources = {}
    var changed = {}
    var whole = !previous
    var id
    for (id in saved) {
        var entry = saved[id]
        var before = previous ? previous[id] : undefined
        if (before !== undefined && _sameSource(entry, before)) {
            sources[id] = before
            continue
        }
        sources[id] = _isObject(entry) ? _picked(entry, _entryMembers) : entry
        changed[id] = sources[id]
        if (!_isIndexKey(id))
            whole = true
    }
    var removed = []
    if (whole)
        return { sources: sources, changed: sources, removed: removed, whole: true }
    for (id in previous) {
        if (!_has(sources, id))
            removed.push(id)
    }
    return { sources: sources, changed: changed, removed: removed, whole: false }
}

// The sources of the running entries and of the issues of all entries, sent whole each time.
function runningSources(saved, unsaved, issues) {
    var running = {}
    var issueSources = {}
    var add = function (entry) {
        if (!_isObject(entry))
            return
        var issueId = entry.issueId
        if (issues && _has(issues, issueId) && !_has(issueSources, issueId))
            issueSources[issueId] = _issueSource(issues[issueId])
    }
    var id
    for (id in saved)
        add(saved[id])
    for (id in unsaved) {
        var entry = unsaved[id]
        running[id] = _isObject(entry) ? _picked(entry, _entryMembers) : entry
        add(entry)
    }
    return { unsaved: running, issues: issueSources }
}
