import QtQuick
import QtTest
import Sarvo 4.0
import ZoluTest 1.0

// Favourites belong to the account and site they were made in: another account, or the same
// account on another site, does not see them; the account that made them finds them again
// when it comes back.
TestCase {
    id: testCase
    name: "Favorites"

    JiraFixture { id: fixture }

    SignalSpy { id: spy; signalName: "favoriteUpdated" }

    Component { id: serverComponent; FakeJira { } }

    function init() {
        fixture.reset()
        fixture.createModel()
        spy.target = fixture.model.favorites
        spy.clear()
    }

    function cleanup() {
        fixture.finish(testCase)
    }

    function favorites() {
        return fixture.model.favorites
    }

    function signIn(site, user, password) {
        fixture.logic.login(false, site, user, password)
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
    }

    function signOut() {
        fixture.logic.logout()
        verify(!fixture.model.loggedIn)
    }

    function favoriteRows() {
        var keys = []
        var model = favorites().favoritesModel
        for (var i = 0; i < model.count; ++i)
            keys.push(model.get(i).key)
        return keys
    }

    // Both issues are in the cache of whoever is signed in, so a favourite that leaked across
    // accounts would have a row to show.
    function addWorklogsOnBothIssues(server, author) {
        var started = new Date()
        started.setHours(9, 30, 0, 0)
        var text = started.toISOString().replace("Z", "+0000")
        server.addWorklog({ issueId: "10001", author: author, started: text,
                            timeSpentSeconds: 600 })
        server.addWorklog({ issueId: "10002", author: author, started: text,
                            timeSpentSeconds: 600 })
    }

    function waitForBothIssues() {
        tryVerify(function () {
            return fixture.model.hasIssue("10001") && fixture.model.hasIssue("10002")
        }, 10000)
    }

    function test_anotherAccountDoesNotSeeThem() {
        var server = fixture.server
        addWorklogsOnBothIssues(server, "alice")
        addWorklogsOnBothIssues(server, "bob")
        signIn(server.baseUrl, "alice", "secret")
        waitForBothIssues()
        favorites().setFavorite("10002", true)
        tryCompare(favorites().favoritesModel, "count", 1)

        signOut()
        verify(!favorites().isFavorite("10002"))
        signIn(server.baseUrl, "bob", "pw-bob")
        waitForBothIssues()
        verify(!favorites().isFavorite("10002"))
        compare(favoriteRows(), [])
        compare(fixture.store.getValue("favorites"), [])
        favorites().setFavorite("10001", true)
        tryCompare(favorites().favoritesModel, "count", 1)

        signOut()
        signIn(server.baseUrl, "alice", "secret")
        waitForBothIssues()
        verify(favorites().isFavorite("10002"))
        verify(!favorites().isFavorite("10001"))
        tryVerify(function () { return favoriteRows().length === 1 }, 10000)
        compare(favoriteRows(), ["PRJ-2"])

        signOut()
        signIn(server.baseUrl, "bob", "pw-bob")
        verify(favorites().isFavorite("10001"))
        verify(!favorites().isFavorite("10002"))
    }

    // Stars already on screen (search rows outlive a sign-out) follow the change of account.
    function test_starsFollowTheAccount() {
        var server = fixture.server
        signIn(server.baseUrl, "alice", "secret")
        favorites().setFavorite("10002", true)
        signOut()
        signIn(server.baseUrl, "bob", "pw-bob")
        spy.clear()
        signOut()
        signIn(server.baseUrl, "alice", "secret")
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "10002")
        compare(spy.signalArguments[0][1], true)
        spy.clear()
        signOut()
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "10002")
        compare(spy.signalArguments[0][1], false)
    }

    function test_anotherSiteDoesNotSeeThem() {
        var other = createTemporaryObject(serverComponent, testCase)
        verify(other.start())
        other.addUser({ name: "alice", password: "secret", accountId: "acc-alice",
                        displayName: "Alice Example" })
        other.addIssue({ id: "10001", key: "PRJ-1", summary: "Login page" })
        other.addIssue({ id: "10002", key: "PRJ-2", summary: "Worklog export" })
        addWorklogsOnBothIssues(other, "alice")

        signIn(fixture.server.baseUrl, "alice", "secret")
        favorites().setFavorite("10002", true)
        signOut()

        // The same account, on a server of its own.
        signIn(other.baseUrl, "alice", "secret")
        waitForBothIssues()
        verify(!favorites().isFavorite("10002"))
        compare(favoriteRows(), [])
        signOut()

        signIn(fixture.server.baseUrl, "alice", "secret")
        verify(favorites().isFavorite("10002"))
        tryVerify(function () { return favoriteRows().length === 1 }, 10000)
    }

    function test_switchingCloudSitesSwitchesFavorites() {
        var otherSite = "ffff0000-45db-1bf4-1e99-ef0ff456d421"
        fixture.server.addSite({ id: otherSite, name: "beta", url: "https://beta.example.net",
                                 avatarUrl: "" })
        fixture.signInCloud(testCase)
        favorites().setFavorite("10001", true)
        tryCompare(favorites().favoritesModel, "count", 1)

        fixture.logic.changeJiraSite(otherSite)
        verify(!favorites().isFavorite("10001"))
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        favorites().setFavorite("10002", true)

        fixture.logic.changeJiraSite(fixture.siteId)
        verify(favorites().isFavorite("10001"))
        verify(!favorites().isFavorite("10002"))
        tryVerify(function () { return favoriteRows().length === 1 }, 10000)
        compare(favoriteRows(), ["PRJ-1"])
    }

    // A restart with the sign-in kept shows the account's favourites at once, before its
    // profile has been loaded again, and keeps them once it has.
    function test_restartKeepsThem() {
        signIn(fixture.server.baseUrl, "alice", "secret")
        favorites().setFavorite("10002", true)
        fixture.finish(testCase)
        fixture.server.holdRequests("/myself")
        fixture.createModel()
        verify(fixture.model.loggedIn)
        verify(favorites().isFavorite("10002"))
        tryVerify(function () { return fixture.server.heldCount() === 1 }, 10000)
        fixture.server.releaseHeldRequests()
        tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        verify(favorites().isFavorite("10002"))
        tryVerify(function () { return favoriteRows().length === 1 }, 10000)
    }

    // Favourites kept from before they had owners go to the first account that signs in.
    function test_favoritesWithoutOwnerJoinTheFirstAccount() {
        fixture.finish(testCase)
        fixture.store.setValue("favorites", ["10001"])
        fixture.createModel()
        signIn(fixture.server.baseUrl, "bob", "pw-bob")
        verify(favorites().isFavorite("10001"))
        signOut()
        signIn(fixture.server.baseUrl, "alice", "secret")
        verify(!favorites().isFavorite("10001"))
    }

    function test_clearingTheCacheKeepsThem() {
        signIn(fixture.server.baseUrl, "alice", "secret")
        favorites().setFavorite("10002", true)
        fixture.logic.clearCache()
        verify(favorites().isFavorite("10002"))
        signOut()
        signIn(fixture.server.baseUrl, "bob", "pw-bob")
        fixture.logic.clearCache()
        signOut()
        signIn(fixture.server.baseUrl, "alice", "secret")
        verify(favorites().isFavorite("10002"))
    }
}
