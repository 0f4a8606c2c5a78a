import QtQuick
import QtTest
import "qrc:/qml/logic/JiraData.js" as JiraData

// What the data model concludes from Jira's answers, without a server: the outcome of a write,
// whose worklog it is, which worklogs a creation may have made, and how values enter JQL.
TestCase {
    name: "JiraData"

    function test_writeOutcome_data() {
        return [
            { tag: "created", status: 201, expected: [201], body: { id: "1" }, needsBody: true,
              outcome: "done" },
            { tag: "created without body", status: 201, expected: [201], body: undefined,
              needsBody: true, outcome: "unknown" },
            { tag: "created with a text", status: 201, expected: [201], body: "<html>",
              needsBody: true, outcome: "unknown" },
            { tag: "other success", status: 200, expected: [201], body: { id: "1" },
              needsBody: true, outcome: "unknown" },
            { tag: "deleted", status: 204, expected: [204, 404], body: undefined,
              needsBody: false, outcome: "done" },
            { tag: "already gone", status: 404, expected: [204, 404], body: undefined,
              needsBody: false, outcome: "done" },
            { tag: "no answer", status: 0, expected: [201], body: undefined, needsBody: true,
              outcome: "unknown" },
            { tag: "request timeout", status: 408, expected: [201], body: {}, needsBody: true,
              outcome: "unknown" },
            { tag: "rate limited", status: 429, expected: [201], body: {}, needsBody: true,
              outcome: "unknown" },
            { tag: "server error", status: 502, expected: [200], body: {}, needsBody: true,
              outcome: "unknown" },
            { tag: "invalid input", status: 400, expected: [201], body: { errorMessages: [] },
              needsBody: true, outcome: "refused" },
            // A refused sign-in is no refusal of the write: it is sent again once Jira takes
            // the sign-in. Any other 403 refuses the write alone.
            { tag: "forbidden, the sign-in refused", status: 403, expected: [200], body: {},
              needsBody: true, refusal: "signIn", outcome: "unknown" },
            { tag: "forbidden, signing out", status: 403, expected: [200], body: {},
              needsBody: true, refusal: "signOut", outcome: "unknown" },
            { tag: "forbidden by a permission", status: 403, expected: [200],
              body: { errorMessages: ["You do not have the permission"], errors: {} },
              needsBody: true, refusal: "", outcome: "refused" },
            { tag: "unauthorised", status: 401, expected: [201], body: {}, needsBody: true,
              refusal: "signIn", outcome: "unknown" },
            { tag: "not found on update", status: 404, expected: [200], body: {},
              needsBody: true, outcome: "refused" },
        ]
    }

    function test_writeOutcome(row) {
        compare(JiraData.writeOutcome(row.status, row.expected, row.body, row.needsBody,
                                      row.refusal), row.outcome)
    }

    // A Jira Server's answer refuses the password only as a 401, or as a 403 its
    // authentication marks (a CAPTCHA, a login it denied); a 403 to a user it took, which it
    // marks "OK", or one without its marks (a permission, a proxy), refuses the request alone.
    function test_refusesSignIn_data() {
        return [
            { tag: "401", status: 401, headers: {}, refuses: true },
            { tag: "CAPTCHA", status: 403, refuses: true,
              headers: { "x-authentication-denied-reason": "CAPTCHA_CHALLENGE; login-url=x" } },
            { tag: "login denied", status: 403, refuses: true,
              headers: { "x-seraph-loginreason": "AUTHENTICATION_DENIED" } },
            { tag: "login failed", status: 403, refuses: true,
              headers: { "x-seraph-loginreason": "AUTHENTICATED_FAILED" } },
            { tag: "permission of a user taken", status: 403, refuses: false,
              headers: { "x-seraph-loginreason": "OK" } },
            { tag: "proxy", status: 403, headers: {}, refuses: false },
            { tag: "no headers", status: 403, headers: undefined, refuses: false },
            { tag: "success", status: 200, headers: { "x-seraph-loginreason": "OK" },
              refuses: false },
        ]
    }

    function test_refusesSignIn(row) {
        compare(JiraData.refusesSignIn(row.status, row.headers), row.refuses)
    }

    function test_isOwnWorklog_data() {
        var cloud = { accountId: "acc-alice", name: "alice" }
        var server = { key: "JIRAUSER1", name: "alice" }
        var byName = { name: "alice" }
        return [
            { tag: "same account", profile: cloud, author: { accountId: "acc-alice" },
              own: true },
            { tag: "other account", profile: cloud, author: { accountId: "acc-bob",
                                                              name: "alice" }, own: false },
            { tag: "author without account", profile: cloud, author: { name: "alice" },
              own: false },
            { tag: "same key", profile: server, author: { key: "JIRAUSER1", name: "x" },
              own: true },
            { tag: "other key, same name", profile: server, author: { key: "JIRAUSER2",
                                                                      name: "alice" },
              own: false },
            { tag: "same name", profile: byName, author: { name: "alice" }, own: true },
            { tag: "no author", profile: cloud, author: undefined, own: false },
            { tag: "no profile", profile: undefined, author: { accountId: "acc-alice" },
              own: false },
        ]
    }

    function test_isOwnWorklog(row) {
        compare(JiraData.isOwnWorklog({ author: row.author }, row.profile), row.own)
    }

    function test_isAlikeWorklog_data() {
        var box = { issueId: "10001", started: "2024-03-04T09:00:00.000+0000",
                    timeSpentSeconds: 3600, comment: "" }
        return [
            { tag: "same", box: box, worklog: { issueId: 10001, timeSpentSeconds: "3600",
                                                 started: "2024-03-04T10:00:00.500+0100" },
              alike: true },
            { tag: "a second later", box: box,
              worklog: { issueId: "10001", timeSpentSeconds: 3600,
                         started: "2024-03-04T09:00:01.000+0000" }, alike: false },
            { tag: "other issue", box: box,
              worklog: { issueId: "10002", timeSpentSeconds: 3600,
                         started: "2024-03-04T09:00:00.000+0000" }, alike: false },
            { tag: "other time spent", box: box,
              worklog: { issueId: "10001", timeSpentSeconds: 60,
                         started: "2024-03-04T09:00:00.000+0000" }, alike: false },
            { tag: "other comment", box: box,
              worklog: { issueId: "10001", timeSpentSeconds: 3600, comment: "x",
                         started: "2024-03-04T09:00:00.000+0000" }, alike: false },
        ]
    }

    function test_isAlikeWorklog(row) {
        compare(JiraData.isAlikeWorklog(row.worklog, row.box), row.alike)
    }

    function test_isReadableWorklog_data() {
        var good = { id: "1", issueId: "10001", started: "2024-03-04T09:00:00.000+0000",
                     timeSpentSeconds: 60 }
        function but(change) {
            var copy = JSON.parse(JSON.stringify(good))
            for (var key in change)
                copy[key] = change[key]
            return copy
        }
        return [
            { tag: "complete", worklog: good, readable: true },
            { tag: "no id", worklog: but({ id: "" }), readable: false },
            { tag: "no issue", worklog: but({ issueId: null }), readable: false },
            { tag: "start not a text", worklog: but({ started: 5 }), readable: false },
            { tag: "start not a date", worklog: but({ started: "soon" }), readable: false },
            { tag: "time not a number", worklog: but({ timeSpentSeconds: "1h" }),
              readable: false },
            { tag: "a list", worklog: [good], readable: false },
            { tag: "null", worklog: null, readable: false },
        ]
    }

    function test_isReadableWorklog(row) {
        compare(JiraData.isReadableWorklog(row.worklog), row.readable)
    }

    // An entry on its way to Jira is one the store keeps only with an outbox record that can
    // be sent.
    function test_isStoredWorklogOutbox_data() {
        var started = "2024-03-04T09:00:00.000+0000"
        var box = { kind: "save", issueId: "10001", started: started, timeSpentSeconds: 60,
                    comment: "Done", attempts: 1, mark: "m",
                    sent: [{ started: started, timeSpentSeconds: 60, comment: "Done" }] }
        function entryWith(change) {
            var entry = { id: "UNSAVED_1", issueId: "10001", started: started,
                          timeSpentSeconds: 0, tracking: false,
                          outbox: JSON.parse(JSON.stringify(box)) }
            for (var key in change)
                entry.outbox[key] = change[key]
            return entry
        }
        var noOutbox = entryWith({})
        delete noOutbox.outbox
        var noSent = entryWith({})
        delete noSent.outbox.sent
        return [
            { tag: "sound", entry: entryWith({}), stored: true },
            { tag: "running timer", entry: noOutbox, stored: true },
            { tag: "nothing sent yet", entry: noSent, stored: true },
            { tag: "sent null", entry: entryWith({ sent: null }), stored: false },
            { tag: "sent [null]", entry: entryWith({ sent: [null] }), stored: false },
            { tag: "sent a text", entry: entryWith({ sent: "text" }), stored: false },
            { tag: "sent without a start", entry: entryWith({ sent: [{ timeSpentSeconds: 1 }] }),
              stored: false },
            { tag: "attempts a text", entry: entryWith({ attempts: "1" }), stored: false },
            { tag: "unknown kind", entry: entryWith({ kind: "other" }), stored: false },
            { tag: "no issue", entry: entryWith({ issueId: "" }), stored: false },
            { tag: "mark a number", entry: entryWith({ mark: 5 }), stored: false },
            { tag: "comment an object", entry: entryWith({ comment: {} }), stored: false },
        ]
    }

    function test_isStoredWorklogOutbox(row) {
        compare(JiraData.isStoredWorklog(row.entry), row.stored)
    }

    // Only Jira's ids go into request paths; a stored change or deletion is sent only when it
    // is sound and filed under its own owner and worklog.
    function test_isStoredWrite_data() {
        var owner = "server https://jira.example.com\nalice"
        var good = { kind: "update", worklogId: "20001", issueId: "10001", owner: owner,
                     started: "2024-03-04T09:00:00.000+0000", timeSpentSeconds: 60,
                     comment: "Done" }
        function but(change) {
            var copy = JSON.parse(JSON.stringify(good))
            for (var key in change)
                copy[key] = change[key]
            return copy
        }
        return [
            { tag: "change", write: good, sound: true },
            { tag: "deletion", write: { kind: "delete", worklogId: "20001", issueId: "10001",
                                        owner: owner }, sound: true },
            { tag: "a path as id", write: but({ worklogId: "../../../../rest/api/2/issue/1" }),
              key: owner + "\n../../../../rest/api/2/issue/1", sound: false },
            { tag: "a path as issue", write: but({ issueId: "10001/../2" }), sound: false },
            { tag: "an id as number", write: but({ worklogId: 20001 }), sound: false },
            { tag: "an object as id", write: but({ worklogId: { id: "1" } }),
              key: owner + "\n[object Object]", sound: false },
            { tag: "an owner as number", write: but({ owner: 7 }), key: "7\n20001",
              sound: false },
            { tag: "under another worklog", write: good, key: owner + "\n20002",
              sound: false },
            { tag: "a change without start", write: but({ started: undefined }),
              sound: false },
            { tag: "another kind", write: but({ kind: "create" }), sound: false },
        ]
    }

    function test_isStoredWrite(row) {
        var key = row.key !== undefined ? row.key : row.write.owner + "\n" + row.write.worklogId
        compare(JiraData.isStoredWrite(key, row.write), row.sound)
    }

    function test_isJiraId() {
        verify(JiraData.isJiraId("10001"))
        verify(JiraData.isJiraId(10001))
        verify(!JiraData.isJiraId(""))
        verify(!JiraData.isJiraId("1e5"))
        verify(!JiraData.isJiraId("-1"))
        verify(!JiraData.isJiraId("../1"))
        verify(!JiraData.isJiraId(null))
        verify(!JiraData.isJiraId({}))
    }

    function test_jqlList() {
        compare(JiraData.jqlList(["1", "2", "3"]), '("1","2","3")')
        compare(JiraData.jqlList(['PRJ-1") OR key in ("PRJ-2']),
                '("PRJ-1\\") OR key in (\\"PRJ-2")')
        compare(JiraData.jqlString("a\\b\n\t'"), '"a\\\\b\\n\\t\\\'"')
    }

    // The bookkeeping maps are replaced, never changed in place.
    function test_mapsAreNewObjects() {
        var map = { a: 1 }
        var added = JiraData.withKey(map, "b", 2)
        compare(map, { a: 1 })
        compare(added, { a: 1, b: 2 })
        var removed = JiraData.withoutKey(added, "a")
        compare(added, { a: 1, b: 2 })
        compare(removed, { b: 2 })
    }
}
