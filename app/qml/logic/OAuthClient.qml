import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// Jira Cloud: the OAuth 2.0 authorisation-code flow with refresh tokens, and requests through
// the API gateway to one of the user's cloud sites. Internal to the data model.
QtObject {
    id: client

    required property QtObject model
    required property Storage appStorage
    // {oauthClientId, oauthClientSecret, authServerUrl, apiGatewayUrl, redirectUri}
    required property var settings

    property string accessToken: ""
    property date expiresAt: new Date()
    property string refreshToken: ""
    // Whether the secure store kept the tokens the last time they were stored.
    property bool secretKept: true
    property int refreshCounter: 0
    property int errorCounter: 0
    property var jiraSites: []
    property string currentCloudId: ""
    readonly property string jiraBaseUrl: _setting("apiGatewayUrl") + "/ex/jira/" + currentCloudId
    readonly property string redirectUri: _setting("redirectUri")
    readonly property string scope: "offline_access%20read%3Ajira-user%20read%3Ajira-work"
                                    + "%20write%3Ajira-work"
    property string state: ""
    readonly property string authorizationUrl: _setting("authServerUrl") + "/authorize"
        + "?audience=" + _gatewayHost()
        + "&client_id=" + encodeURIComponent(_setting("oauthClientId"))
        + "&scope=" + scope
        // The token requests must repeat this redirect address byte for byte.
        + "&redirect_uri=" + encodeURIComponent(redirectUri)
        + "&state=" + state
        + "&response_type=code"
        + "&prompt=consent"
    readonly property url accessTokenUrl: _setting("authServerUrl") + "/oauth/token"

    function isLoggedIn() {
        return accessToken !== "" && currentCloudId !== ""
    }

    function initialize() {
        var expiry = appStorage.getValue("expiresAt")
        expiresAt = expiry ? new Date(expiry) : new Date()
        var sites = appStorage.getValue("jiraSites")
        jiraSites = Array.isArray(sites) ? sites : []
        currentCloudId = model._storedText("currentCloudId") // qmllint disable type
        if (currentCloudId === "" && jiraSites.length > 0)
            currentCloudId = String(jiraSites[0].id)
        // Each secret is a round trip to the desktop's secret store before the first frame:
        // without a stored cloud site there is no cloud sign-in the tokens could serve. Tokens
        // an earlier version left in the storage are still moved into the secure store.
        accessToken = _tokenWanted("accessToken") ? model._secret("accessToken") : ""
        refreshToken = _tokenWanted("refreshToken") ? model._secret("refreshToken") : ""
        if (isLoggedIn())
            console.debug("Loaded oauth login, expiring at", expiresAt, "for site",
                          currentCloudId)
    }

    function renewState() {
        state = model._randomHex(16) // qmllint disable type
    }

    // `siteUrl`: the site a request sent again after a token refresh was made for (the user
    // may have switched sites meanwhile; worklog ids are per site). `record`: given for a
    // write's requests, the write's stored record (see JiraSession.request).
    function request(method, endpoint, body, callback, siteUrl, record) {
        if (errorCounter > 3) {
            console.debug("Error counter is", errorCounter, "logging out user now")
            var reason = qsTr("Jira Cloud answered with errors several times in a row, "
                              + "so you were signed out. Please sign in again.")
            model._forceSignOut(reason) // qmllint disable type
            return
        }
        var site = siteUrl !== undefined ? siteUrl : jiraBaseUrl
        var url = String(endpoint).indexOf("http") === 0 ? endpoint : site + endpoint
        var sentToken = accessToken
        // A write refused a second time is refused, not the sign-in.
        var signsOut = model.forbiddenSignsOut(record) // qmllint disable type
        var refusedWrite = record !== undefined && !signsOut
        model._send("[OAUTH REQUEST]", "[OAUTH RESPONSE]", url, method, endpoint, body,
                    "Bearer " + sentToken, function (statusCode, response, err) {
            // Any answer but a 401 shows the token taken (the gateway refuses a bad one before
            // anything else), so refreshes that follow each other are again few; a request
            // that got no answer proves nothing.
            if (statusCode > 0 && statusCode !== 401)
                refreshCounter = 0
            if (statusCode >= 200 && statusCode <= 299) {
                errorCounter = 0
            } else {
                console.debug("Body:", JSON.stringify(response))
                // A 401 is bounded by the refresh attempts; counting it here as well would
                // sign the user out when several requests are refused together.
                if (statusCode >= 300 && statusCode !== 400 && statusCode !== 404
                        && statusCode !== 401 && !(statusCode === 403 && refusedWrite))
                    errorCounter += 1
            }
            if (statusCode === 401) {
                _sendAgainWithFreshToken(sentToken, function () {
                    console.debug("Redo request for endpoint:", endpoint)
                    request(method, endpoint, body, callback, site, record)
                })
                return
            }
            // While signing in, the sign-in itself reports a refusal.
            if (statusCode === 403 && model.loggedIn && !refusedWrite) {
                console.debug("Error: Access token forbidden, logging out")
                // A write counts the sign-out it caused before it is put aside.
                if (record !== undefined) {
                    callback(statusCode, response, err, "signOut")
                    if (!model.loggedIn)
                        return
                }
                model._forceSignOut(qsTr("Jira Cloud no longer accepts this sign-in. "
                                         + "Please sign in again."))
                return
            }
            callback(statusCode, response, err, "")
        })
    }

    function login(authorizationCode) {
        getAccessToken(authorizationCode)
    }

    function getAccessToken(authorizationCode) {
        console.debug("Load access token for auth token:")
        var generation = _generation
        _tokenRequest({ "grant_type": "authorization_code",
                        "client_id": _setting("oauthClientId"),
                        "client_secret": _setting("oauthClientSecret"),
                        "code": authorizationCode,
                        "redirect_uri": redirectUri }, function (res) {
            if (generation !== _generation)
                return
            if (!_acceptToken(res)) {
                console.debug("Access Token Load Error:", _answerText(res))
                model._codeExchangeFailed(_exchangeFailureText(res ? res.status : 0, ""))
                return
            }
            console.debug("Got new access token", "expires at", expiresAt,
                          "with scope", res.body.scope)
            getCloudId()
        }, function (err) {
            if (generation !== _generation)
                return
            console.debug("Access Token Network Error:", _errorText(err))
            model._codeExchangeFailed(_exchangeFailureText(err && err.status ? err.status : 0,
                                                           String(err)))
        })
    }

    function refreshAccessToken(callback) {
        if (refreshToken === "") {
            callback(false)
            return
        }
        if (refreshCounter > 3) {
            callback(false)
            return
        }
        refreshCounter += 1
        console.debug("Refresh access token attempt", refreshCounter)
        var generation = _generation
        _tokenRequest({ "grant_type": "refresh_token",
                        "client_id": _setting("oauthClientId"),
                        "client_secret": _setting("oauthClientSecret"),
                        "refresh_token": refreshToken,
                        "redirect_uri": redirectUri }, function (res) {
            // An answer for a sign-in that has ended since belongs to nobody.
            if (generation !== _generation)
                return
            if (!_acceptToken(res)) {
                console.debug("Refresh Access Token Load Error:", _answerText(res))
                callback(false)
                return
            }
            console.debug("Got refreshed access token", "expires at", expiresAt)
            errorCounter = 0
            callback(true)
        }, function (err) {
            if (generation !== _generation)
                return
            console.debug("Refresh Acccess Token Network Error:", _errorText(err))
            callback(false)
        })
    }

    function getCloudId() {
        request("GET", _setting("apiGatewayUrl") + "/oauth/token/accessible-resources", {},
                function (statusCode, response, err) {
            console.debug("Get Cloud ID response is:", JSON.stringify(response))
            // Without a listed site the sign-in cannot complete; the sign-in page stays.
            if (statusCode !== 200 || !Array.isArray(response) || response.length === 0) {
                console.debug("Error: no accessible Jira site:", statusCode, err)
                model._cloudSitesFailed(statusCode, response, err)
                return
            }
            jiraSites = response
            appStorage.setValue("jiraSites", jiraSites)
            var selected = response[0]
            for (var i = 0; i < response.length; ++i) {
                if (String(response[i].id) === currentCloudId) {
                    selected = response[i]
                    break
                }
            }
            currentCloudId = String(selected.id)
            appStorage.setValue("currentCloudId", currentCloudId)
            console.debug("Got %1 cloud sites, selected site:".arg(response.length),
                          JSON.stringify(selected.name))
            model._loadInitialProfile(true, "", "")
        })
    }

    function loadProfile(callback) {
        request("GET", "/rest/api/2/myself", {}, function (statusCode, response, err) {
            var isUser = statusCode === 200 && JiraData.isUser(response)
            if (isUser) {
                console.debug("User:", JSON.stringify(response))
                model._profile = response
                _storeTokens()
            } else {
                console.debug("Error while loading profile:", statusCode,
                              JiraData.bodyForLog(response), err)
            }
            callback(isUser, response, err, statusCode)
        })
    }

    function selectSite(siteId) {
        currentCloudId = siteId
        appStorage.setValue("currentCloudId", currentCloudId)
    }

    // Forgets whatever an unfinished sign-in left behind (tokens, sites, counters, requests
    // waiting for a token), so that the next attempt starts clean. The chosen site stays as
    // the preference for the next sign-in.
    function forget() {
        _generation += 1
        _waitingForToken = []
        _refreshing = false
        refreshCounter = 0
        errorCounter = 0
        jiraSites = []
        accessToken = ""
        refreshToken = ""
        expiresAt = new Date()
        appStorage.clearValue("jiraSites")
        appStorage.clearValue("expiresAt")
        NativeUtils.clearKeychainValue("accessToken")
        NativeUtils.clearKeychainValue("refreshToken")
    }

    function logout() {
        _generation += 1
        _waitingForToken = []
        _refreshing = false
        refreshCounter = 0
        errorCounter = 0
        jiraSites = []
        currentCloudId = ""
        accessToken = ""
        refreshToken = ""
        expiresAt = new Date()
        appStorage.clearValue("jiraSites")
        appStorage.clearValue("currentCloudId")
        NativeUtils.clearKeychainValue("accessToken")
        NativeUtils.clearKeychainValue("refreshToken")
        appStorage.clearValue("expiresAt")
    }

    // Internals
    property int _generation: 0

    function _tokenWanted(key) {
        if (currentCloudId !== "")
            return true
        var legacy = appStorage.getValue(key)
        return legacy !== undefined && legacy !== null && legacy !== ""
    }
    property bool _refreshing: false
    property var _waitingForToken: []

    // One refresh at a time: requests refused while it runs wait for its token and are then
    // sent again. A request refused for a token that a refresh has replaced since is sent
    // again at once.
    function _sendAgainWithFreshToken(sentToken, sendAgain) {
        if (sentToken !== accessToken && accessToken !== "") {
            sendAgain()
            return
        }
        _waitingForToken.push(sendAgain)
        if (_refreshing)
            return
        _refreshing = true
        var generation = _generation
        refreshAccessToken(function (refreshed) {
            if (generation !== _generation)
                return
            _refreshing = false
            var waiting = _waitingForToken
            _waitingForToken = []
            if (!refreshed) {
                console.debug("Could not refresh access token, logging out")
                model._forceSignOut(qsTr("Your Jira Cloud sign-in has expired and could not "
                                         + "be renewed. Please sign in again."))
                return
            }
            for (var i = 0; i < waiting.length; ++i)
                waiting[i]()
        })
    }

    function _exchangeFailureText(status, errorText) {
        if (status > 0)
            return qsTr("Jira Cloud did not complete the sign-in (HTTP status %1).").arg(status)
        return qsTr("Jira Cloud could not be reached to complete the sign-in: %1")
                .arg(errorText)
    }

    function _setting(name) {
        return settings && settings[name] !== undefined ? String(settings[name]) : ""
    }

    function _gatewayHost() {
        var match = /^[a-z]+:\/\/([^/:]+)/i.exec(_setting("apiGatewayUrl"))
        return match ? match[1] : ""
    }

    function _tokenRequest(body, fulfilled, rejected) {
        HttpRequest.post(String(accessTokenUrl)).type("application/json").send(body)
            .then(fulfilled).catch(rejected)
    }

    // Keeps and stores the tokens of a good token answer; false for any other answer.
    function _acceptToken(res) {
        var body = res ? res.body : null
        if (!res || res.status !== 200 || !body || body.token_type !== "Bearer"
                || !body.access_token)
            return false
        accessToken = body.access_token
        expiresAt = new Date(Date.now() + Number(body.expires_in) * 1000)
        if (body.refresh_token)
            refreshToken = body.refresh_token
        _storeTokens()
        return true
    }

    function _storeTokens() {
        const accessKept = NativeUtils.setKeychainValue("accessToken", accessToken)
        const refreshKept = NativeUtils.setKeychainValue("refreshToken", refreshToken)
        secretKept = accessKept && refreshKept
        appStorage.setValue("expiresAt", expiresAt)
    }

    function _errorText(err) {
        return JSON.stringify({ message: String(err), code: err ? err.code : undefined,
                                status: err ? err.status : undefined })
    }

    // The answer for the debug log, with any token it carries masked.
    function _answerText(res) {
        if (!res)
            return String(res)
        var body = res.body
        if (body && typeof body === "object") {
            body = JSON.parse(JSON.stringify(body))
            var secrets = ["access_token", "refresh_token", "id_token"]
            for (var i = 0; i < secrets.length; ++i) {
                if (body[secrets[i]] !== undefined)
                    body[secrets[i]] = "***"
            }
        }
        return JSON.stringify({ status: res.status, body: body })
    }
}
