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

function open(url) {
    if (!isOpenable(url)) {
        // The address itself may carry a token: the refusal alone is logged.
        console.warn("Not opening a link: only http, https and mailto links are opened")
        return false
    }
    return Sarvo.NativeUtils.openUrl(String(url))
}
