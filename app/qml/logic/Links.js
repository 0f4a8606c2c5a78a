.pragma library
.import Sarvo 4.0 as Sarvo

// Every link the application hands to the desktop passes here. Links come from content the
// application does not control (issue texts, the about document, server addresses), so only
// what a browser or mail program opens is allowed: http, https and mailto. File URLs and
// other schemes, which could open local documents or start programs, are refused.

function isOpenable(url) {
    var match = /^([a-z][a-z0-9+.-]*):/i.exec(String(url))
    if (!match)
        return false
    var scheme = match[1].toLowerCase()
    return scheme === "http" || scheme === "https" || scheme === "mailto"
}

// What a mail link may fill into the message that the mail program shows before sending.
// Other fields are dropped: some mail programs take "attach" or "attachment" as local files to
// attach, so a link in an issue could send the user's files away.
var mailFields = ["to", "cc", "bcc", "subject", "body"]

function _decoded(text) {
    try {
        return decodeURIComponent(text)
    } catch (e) {
        return null
    }
}

// The mail link with its address and only the fields above, each value escaped anew, so that
// no field can hide inside another one's value.
function safeMailLink(url) {
    var rest = String(url).replace(/^[a-z][a-z0-9+.-]*:/i, "")
    var hash = rest.indexOf("#")
    if (hash >= 0)
        rest = rest.substring(0, hash)
    var question = rest.indexOf("?")
    var address = question < 0 ? rest : rest.substring(0, question)
    var kept = []
    var fields = question < 0 ? [] : rest.substring(question + 1).split("&")
    for (var i = 0; i < fields.length; ++i) {
        var equals = fields[i].indexOf("=")
        var name = _decoded(equals < 0 ? fields[i] : fields[i].substring(0, equals))
        var value = _decoded(equals < 0 ? "" : fields[i].substring(equals + 1))
        if (name === null || value === null)
            continue
        name = name.trim().toLowerCase()
        if (mailFields.indexOf(name) >= 0)
            kept.push(name + "=" + encodeURIComponent(value))
    }
    return "mailto:" + address + (kept.length > 0 ? "?" + kept.join("&") : "")
}

function open(url) {
    if (!isOpenable(url)) {
        // The address itself may carry a token: the refusal alone is logged.
        console.warn("Not opening a link: only http, https and mailto links are opened")
        return false
    }
    var text = String(url)
    if (/^mailto:/i.test(text))
        text = safeMailLink(text)
    return Sarvo.NativeUtils.openUrl(text)
}
