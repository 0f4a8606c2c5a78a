// Search worker: rows of a JQL answer, or of a picker search: the issue of an exact key, then
// the picker's current-search and history sections, each issue once.

function jqlRow(issue) {
    var fields = issue.fields ? issue.fields : {}
    var status = fields.status ? fields.status : {}
    var colorName = status.statusCategory ? status.statusCategory.colorName : ""
    return {
        id: issue.id,
        key: issue.key,
        summaryText: fields.summary,
        statusName: status.name,
        statusColorName: colorName ? colorName : "gray",
        img: fields.issuetype ? fields.issuetype.iconUrl : undefined
    }
}

function pickerRow(issue) {
    return {
        id: issue.id,
        key: issue.key,
        summaryText: issue.summaryText,
        statusName: "",
        statusColorName: "",
        img: issue.img
    }
}

function rowsOf(type, data) {
    var rows = []
    if (type === "jql") {
        var issues = Array.isArray(data) ? data : []
        for (var i = 0; i < issues.length; ++i)
            rows.push(jqlRow(issues[i]))
    } else if (type === "search") {
        var seen = {}
        var add = function (row) {
            var id = String(row.id)
            if (row.id === undefined || seen[id])
                return
            seen[id] = true
            rows.push(row)
        }
        var exact = data && Array.isArray(data.exact) ? data.exact : []
        for (var e = 0; e < exact.length; ++e)
            add(jqlRow(exact[e]))
        var sections = data && data.result && Array.isArray(data.result.sections)
                ? data.result.sections : []
        var order = ["cs", "hs"]
        for (var o = 0; o < order.length; ++o) {
            for (var s = 0; s < sections.length; ++s) {
                if (!sections[s] || sections[s].id !== order[o])
                    continue
                var found = Array.isArray(sections[s].issues) ? sections[s].issues : []
                for (var j = 0; j < found.length; ++j) {
                    if (found[j])
                        add(pickerRow(found[j]))
                }
            }
        }
    }
    return rows
}

WorkerScript.onMessage = function (message) {
    if (!message || message.action !== "syncSearchModel")
        return
    WorkerScript.sendMessage({ action: "syncSearchModelReply",
                               model: rowsOf(message.type, message.data),
                               type: message.type, query: message.query,
                               generation: message.generation })
}
