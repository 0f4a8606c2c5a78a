import QtQuick
import QtTest
import Sarvo 4.0

// Pictures of the signed-in Jira carry the session's authorisation, and only while it lasts:
// the engine's picture loader sends them, as it does for the application's avatars.
TestCase {
    id: testCase
    name: "Pictures"
    when: windowShown

    JiraFixture { id: fixture }

    Component {
        id: pictureComponent
        Image { cache: false }
    }

    function init() {
        fixture.reset()
        fixture.createModel()
    }

    function cleanup() {
        fixture.finish(testCase)
    }

    // Loads the picture at path and hands back the requests the server received for it.
    function load(path) {
        var picture = createTemporaryObject(pictureComponent, testCase,
                                            { source: fixture.server.baseUrl + path })
        tryVerify(function () { return picture.status !== Image.Loading }, 10000)
        return { status: picture.status, requests: fixture.server.requestsTo("GET", path) }
    }

    // The cloud site's pictures lie below its gateway address, which answers them itself.
    function test_signOutDropsThePictureCredentials_data() {
        return [
            { tag: "server", cloud: false, site: "", scheme: "Basic " },
            { tag: "cloud", cloud: true, site: "/ex/jira/" + fixture.siteId + "/rest",
              scheme: "Bearer " },
        ]
    }

    function test_signOutDropsThePictureCredentials(data) {
        if (data.cloud) {
            fixture.logic.oAuthLogin(fixture.server.issueAuthorizationCode("alice"))
            tryVerify(function () { return fixture.model.initialDataLoaded }, 10000)
        } else {
            fixture.signInBasic(testCase)
        }
        var signedIn = load(data.site + "/avatar/signed-in.png")
        compare(signedIn.requests.length, 1)
        var authorization = String(signedIn.requests[0].headers.authorization)
        compare(authorization.indexOf(data.scheme), 0, "the session went along")
        if (!data.cloud)
            compare(signedIn.status, Image.Ready)

        fixture.logic.logout()
        tryVerify(function () { return !fixture.model.loggedIn })
        var signedOut = load(data.site + "/avatar/signed-out.png")
        compare(signedOut.status, Image.Error)
        compare(signedOut.requests.length, 1)
        compare(signedOut.requests[0].headers.authorization, undefined)
    }
}
