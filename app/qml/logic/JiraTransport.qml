import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// Sends the requests of both Jira clients: one outcome per request, within `requestTimeout`,
// and none for a request of an earlier sign-in (unless sent `acrossSignIns`):
// callback(statusCode, response, err, headers), the answer's headers by lower-case name.
// Internal to the data model.
//
// The time-out counts only time this thread was free to take an answer: the watchdog counts
// the time between two of its ticks towards each request, except what a tick comes late by
// (the thread was busy then, writing the store, say): of such an interval only its own length
// counts, the part before the tick was due, so that under a steady load the free part of
// each interval still counts. A busy spell costs no request its answer: a tick that comes
// late ends none, so one that arrived meanwhile is taken before the next tick can end the
// request, and one that could not even leave meanwhile (the network layer starts a request
// from this thread) loses at most one interval of its time.
QtObject {
    id: transport

    // Every request to Jira ends within this time (milliseconds) of this thread's free time.
    property int requestTimeout: 30000
    // Answers to requests sent under another generation are dropped.
    property int sessionGeneration: 0
    // Requests sent whose outcome has not been reported.
    readonly property alias numRequests: transport._numRequests

    function send(requestTag, responseTag, url, method, endpoint, body, authorization,
                  callback, acrossSignIns) {
        var request
        if (method === "POST")
            request = HttpRequest.post(url).send(body)
        else if (method === "PUT")
            request = HttpRequest.put(url).send(body)
        else if (method === "DELETE")
            request = HttpRequest.del(url)
        else {
            method = "GET"
            request = HttpRequest.get(url).query(body ? body : {})
        }
        // Answers of Jira are the user's own data and must reflect the server's status:
        // never kept in, nor served from, the HTTP client's disk cache.
        request.cacheSave(false).cacheLoad(0)
        request.accept("application/json").type("application/json")
            .set("Accept-Language", "en-US").set("Authorization", authorization)
        console.debug(requestTag, method, endpoint)
        // The request fails at its time-out (below) but runs on: Jira may still do what it
        // asked for, so a write to the same endpoint waits for its end rather than racing it.
        // The client's own, longer time-out ends a connection that never answers.
        request.timeout(Math.max(60000, 2 * requestTimeout))
        var answered = false
        var generation = sessionGeneration
        // The network layer may end a request after the data model is gone (a request that
        // timed out runs on): nothing of it is left to tell.
        var alive = _alive
        // Set when the request goes on running although nobody waits for it any more.
        var state = { endpoint: endpoint, lingering: false }
        var end = function (err, res, timedOut) {
            if (!alive.value)
                return
            // One request has exactly one outcome; its real end after a time-out only says
            // that it no longer runs.
            if (answered) {
                if (!timedOut && state.lingering) {
                    state.lingering = false
                    _lingering(endpoint, -1)
                }
                return
            }
            answered = true
            if (timedOut && !state.lingering) {
                state.lingering = true
                _lingering(endpoint, 1)
            } else if (!timedOut && state.lingering) {
                state.lingering = false
                _lingering(endpoint, -1)
            }
            _unendedRequests = _unendedRequests.filter(function (entry) {
                return entry.end !== end
            })
            if (_unendedRequests.length === 0)
                _answerWatchdog.stop()
            _numRequests = Math.max(0, _numRequests - 1)
            var answer = _answerOf(res, err)
            console.debug(responseTag, answer.status, method, endpoint)
            if (generation !== sessionGeneration && !acrossSignIns) {
                console.debug("Dropped the answer to a request of an earlier sign-in")
                return
            }
            callback(answer.status, answer.body, answer.err, answer.headers)
        }
        _endAtTheLatest(end, state)
        request.end(end)
        _numRequests += 1
    }

    // True while a request to `endpoint` timed out but may still run.
    function isLingering(endpoint) {
        var entry = _lingeringRequests[endpoint]
        if (entry && entry.until <= Date.now())
            _lingeringRequests = JiraData.withoutKey(_lingeringRequests, endpoint)
        return !!_lingeringRequests[endpoint]
    }

    function hasLingeringRequests() {
        return Object.keys(_lingeringRequests).some(isLingering)
    }

    // Internals
    property int _numRequests: 0
    property var _alive: ({ value: true })
    Component.onDestruction: _alive.value = false
    // Requests whose end has not been reported: each ends as failed at its time-out, so that
    // nothing waits for an answer forever. Each entry: {remaining (milliseconds of its
    // time-out left), countedUntil (the time up to which its time was counted), end, state,
    // lastTurn (its time ran out at a late tick: it ends at the next)}.
    property var _unendedRequests: []
    // When the watchdog last ticked (or started).
    property double _lastTick: 0
    // Per endpoint, the requests that timed out but still run: the network layer may still
    // deliver (or send again) such a request, so a newer write to the same endpoint waits.
    property var _lingeringRequests: ({})

    property Timer _answerWatchdog: Timer {
        repeat: true
        onTriggered: transport._endOverdueRequests()
    }

    // A new sign-in (or sign-out) drops the answers of the requests under way, but they run
    // on: Jira may still do what they asked for, so a write to the same endpoint waits for
    // their end, as for a request that timed out.
    onSessionGenerationChanged: {
        for (var i = 0; i < _unendedRequests.length; ++i) {
            var state = _unendedRequests[i].state
            if (state && !state.lingering) {
                state.lingering = true
                _lingering(state.endpoint, 1)
            }
        }
    }

    function _endAtTheLatest(end, state) {
        var now = Date.now()
        _unendedRequests.push({ remaining: requestTimeout, countedUntil: now, end: end,
                                state: state })
        _answerWatchdog.interval = Math.max(20, Math.min(1000, Math.round(requestTimeout / 10)))
        if (!_answerWatchdog.running) {
            _lastTick = now
            _answerWatchdog.start()
        }
    }

    function _lingering(endpoint, change) {
        var entry = _lingeringRequests[endpoint] || { count: 0, until: 0 }
        entry.count += change
        // The client's own time-out ends such a request at the latest.
        if (change > 0)
            entry.until = Date.now() + Math.max(60000, 2 * requestTimeout) + 1000
        if (entry.count > 0)
            _lingeringRequests = JiraData.withKey(_lingeringRequests, endpoint, entry)
        else
            _lingeringRequests = JiraData.withoutKey(_lingeringRequests, endpoint)
    }

    function _endOverdueRequests() {
        var now = Date.now()
        // Later than a timer is late on a thread that only waits.
        var busy = now - _lastTick > 2 * _answerWatchdog.interval + 100
        _lastTick = now
        var overdue = []
        var running = []
        for (var e = 0; e < _unendedRequests.length; ++e) {
            var entry = _unendedRequests[e]
            var elapsed = now - entry.countedUntil
            if (!busy) {
                entry.remaining -= elapsed
            } else if (entry.lastTurn) {
                entry.remaining = 0
            } else {
                entry.remaining -= Math.min(elapsed, _answerWatchdog.interval)
                // Not at this late tick: the turn of the event loop before the next one takes
                // an answer that came during the busy spell.
                if (entry.remaining <= 0) {
                    entry.remaining = 1
                    entry.lastTurn = true
                }
            }
            entry.countedUntil = now
            if (entry.remaining <= 0)
                overdue.push(entry)
            else
                running.push(entry)
        }
        _unendedRequests = running
        for (var i = 0; i < overdue.length; ++i)
            overdue[i].end(new Error(qsTr("Timeout: no answer from Jira within %1 ms")
                                     .arg(requestTimeout)), undefined, true)
        if (_unendedRequests.length === 0)
            _answerWatchdog.stop()
    }

    // A reply that ended in a transport error (a time-out, a connection closed early, a body
    // cut short) holds no answer of Jira's, whatever status line came before the failure: it is
    // a failed request with status 0 and no body.
    // The body is the data model's own to keep and change: the HTTP client decodes a new,
    // plain script object for every reply, and the reply (the only other holder) is not
    // handed on from here.
    function _answerOf(res, err) {
        var status = res ? res.status : 0
        if (err && status < 400)
            return { status: 0, body: undefined, err: err, headers: {} }
        return { status: status, body: res ? res.body : undefined, err: err,
                 headers: res && JiraData.isObject(res.header) ? res.header : {} }
    }
}
