import QtQuick
import QtTest
import "qrc:/qml/logic"

// The answers the transport hands on are the data model's own: the worklogs and issues it
// keeps are the very objects of Jira's answer, changed in place, with no copy between. Nothing
// else may then hold them: each answer is a new object, changes stay and reach no other
// answer, and they outlive the reply they came with.
TestCase {
    id: testCase
    name: "Transport"

    JiraFixture { id: fixture }

    Component { id: transportComponent; JiraTransport { } }

    property var transport: null

    function init() {
        fixture.reset()
        transport = transportComponent.createObject(testCase)
    }

    function cleanup() {
        if (transport)
            transport.destroy()
        transport = null
    }

    // Sends one request as alice and waits for its outcome, by default a 200.
    function send(method, endpoint, body, expectedStatus) {
        var outcome = { done: false }
        transport.send("Request", "Response", fixture.server.baseUrl + endpoint, method,
                       endpoint, body, "Basic " + Qt.btoa("alice:secret"),
                       function (status, response, err) {
            outcome.status = status
            outcome.body = response
            outcome.err = err
            outcome.done = true
        })
        tryVerify(function () { return outcome.done }, 10000)
        compare(outcome.status, expectedStatus === undefined ? 200 : expectedStatus,
                String(outcome.err))
        return outcome.body
    }

    // Jira's description makes the ids of worklog/list integers; the strict fake refuses any
    // other form as a validating Jira does.
    function test_worklogListTakesIntegerIds_data() {
        return [
            { tag: "integer", id: function (id) { return Number(id) }, status: 200 },
            { tag: "text of digits", id: function (id) { return String(id) }, status: 400 },
            { tag: "fraction", id: function (id) { return Number(id) + 0.5 }, status: 400 },
        ]
    }

    function test_worklogListTakesIntegerIds(row) {
        var id = fixture.addServerWorklog("10001", 1800, 1)
        var answer = send("POST", "/rest/api/2/worklog/list", { ids: [row.id(id)] }, row.status)
        if (row.status === 200)
            compare(answer.map(function (worklog) { return worklog.id }), [String(id)])
    }

    function test_answerIsTheCallersOwn_data() {
        return [
            { tag: "worklog list", method: "POST", endpoint: "/rest/api/2/worklog/list" },
            { tag: "search", method: "POST", endpoint: "/rest/api/2/search" },
        ]
    }

    function test_answerIsTheCallersOwn(row) {
        var id = fixture.addServerWorklog("10001", 1800, 1, "Kept as sent")
        var body = row.endpoint === "/rest/api/2/search"
                ? { jql: "id in (10001)", expand: ["renderedFields"], startAt: 0,
                    maxResults: 100 }
                : { ids: [Number(id)] }
        var first = send(row.method, row.endpoint, body)
        var second = send(row.method, row.endpoint, body)
        var pristine = JSON.stringify(second)
        verify(first !== second)
        var kept = row.endpoint === "/rest/api/2/search" ? first.issues[0] : first[0]
        var other = row.endpoint === "/rest/api/2/search" ? second.issues[0] : second[0]
        verify(kept !== other)

        // What the data model does to what it keeps.
        kept.tracking = false
        if (kept.author)
            kept.author.displayName = "Changed"
        else
            kept.fields.summary = "Changed"
        delete kept.self

        // The replies are let go of and collected; what was kept stays as it was changed.
        gc()
        compare(kept.tracking, false)
        compare(kept.author ? kept.author.displayName : kept.fields.summary, "Changed")
        verify(!kept.hasOwnProperty("self"))
        compare(JSON.stringify(second), pristine)
        verify(!other.hasOwnProperty("tracking"))
        verify(other.hasOwnProperty("self"))
    }
}
