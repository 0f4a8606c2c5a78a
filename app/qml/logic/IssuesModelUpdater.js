// Issue worker: merges changed issues into the issue cache.

function merge(issues, changedIssues) {
    var merged = issues ? issues : {}
    var changed = Array.isArray(changedIssues) ? changedIssues : []
    for (var i = 0; i < changed.length; ++i) {
        if (changed[i] && changed[i].id !== undefined)
            merged[changed[i].id] = changed[i]
    }
    return merged
}

WorkerScript.onMessage = function (message) {
    if (!message || message.action !== "syncIssueModel")
        return
    var data = message.data ? message.data : {}
    WorkerScript.sendMessage({ action: "syncIssuesModelReply",
                               model: merge(data.issues, data.changedIssues),
                               generation: message.generation })
}
