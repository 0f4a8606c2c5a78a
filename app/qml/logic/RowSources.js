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

// What the rows are built from of a worklog or running entry; any other value as it is.
function entrySource(entry) {
    return _isObject(entry) ? _picked(entry, _entryMembers) : entry
}

// What the rows show of an issue.
function issueSource(issue) {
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
        sources[id] = entrySource(entry)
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

// What the worker holds after the messages sent so far, so that each message carries only what
// changed since: the saved worklogs' sources by id (null before the first message), the issue
// cache last walked and the JSON text of each issue's source.
function sentNothing() {
    return { saved: null, issues: null, issueTexts: {} }
}

// The data of the next "syncModel" message, the changes since `sent` (which it updates):
// `saved`, `removed` and `whole` as savedChanges gives them, compared only for `changedIds`
// (the ids put or removed since the last message; null when any may have changed); the
// running entries whole (`unsaved`); and `issues` (sources added or changed), `issuesRemoved`
// and `issuesWhole` (the worker drops the issues it holds first). The issue cache is walked
// only when it is another map than last time: it is replaced whole, never changed in place.
function changesSince(sent, saved, unsaved, issues, changedIds) {
    var result = changedIds && sent.saved ? savedChangesOf(sent.saved, saved, changedIds)
                                          : savedChanges(sent.saved, saved)
    sent.saved = result.sources
    var running = {}
    for (var tempId in unsaved)
        running[tempId] = entrySource(unsaved[tempId])
    var issueChanges = {}
    var issuesRemoved = []
    var issuesWhole = sent.issues === null
    if (issues !== sent.issues || issuesWhole) {
        var texts = {}
        var id
        for (id in issues) {
            var source = issueSource(issues[id])
            texts[id] = JSON.stringify(source)
            if (issuesWhole || !_has(sent.issueTexts, id) || sent.issueTexts[id] !== texts[id])
                issueChanges[id] = source
        }
        for (id in sent.issueTexts) {
            if (!_has(texts, id))
                issuesRemoved.push(id)
        }
        sent.issues = issues
        sent.issueTexts = texts
    }
    return { saved: result.changed, removed: result.removed, whole: result.whole,
             unsaved: running, issues: issueChanges, issuesRemoved: issuesRemoved,
             issuesWhole: issuesWhole }
}

// savedChanges for the ids given only: `previous` is updated in place and returned as the
// sources.
function savedChangesOf(previous, saved, ids) {
    var changed = {}
    var removed = []
    for (var i = 0; i < ids.length; ++i) {
        var id = ids[i]
        var present = _has(saved, id)
        var had = _has(previous, id)
        if (!present) {
            if (had) {
                delete previous[id]
                removed.push(id)
            }
            continue
        }
        var entry = saved[id]
        if (had && _sameSource(entry, previous[id]))
            continue
        // A new key that is no index takes another place in the worker's map than here.
        if (!had && !_isIndexKey(id))
            return savedChanges(null, saved)
        previous[id] = entrySource(entry)
        changed[id] = previous[id]
    }
    return { sources: previous, changed: changed, removed: removed, whole: false }
}
