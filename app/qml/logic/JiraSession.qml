import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// The sign-in to Jira: the client signed in (basic for a Jira Server, OAuth for Jira Cloud),
// the user's profile, the signed-in site, and the requests every other part of the data model
// sends through it. Internal to the data model.
QtObject {
    id: session

    required property LocalStore appStorage
    // The build settings (OAuth client, hosts).
    required property var settings
    property alias requestTimeout: transport.requestTimeout

    readonly property alias loggedIn: session._loggedIn
    readonly property alias profile: session._profile
    // Why the user was signed out without asking for it ("" otherwise). A new sign-in attempt
    // clears it.
    readonly property alias signOutMessage: session._signOutMessage
    // Changes whenever a sign-in begins or ends: answers to requests of an earlier one are
    // dropped instead of reaching the callbacks of the current one.
    readonly property alias sessionGeneration: session._sessionGeneration
    readonly property int numRequests: transport.numRequests + _heldWrites.length

    readonly property string cloudBaseUrl: _setting("cloudBaseUrl")
    readonly property string authorizationUrl: oauthClient.authorizationUrl
    readonly property string redirectUri: oauthClient.redirectUri
    readonly property string jiraSiteName: {
        if (oauthClient.jiraSites.length > 0) {
            for (var i = 0; i < oauthClient.jiraSites.length; ++i) {
                if (String(oauthClient.jiraSites[i].id) === oauthClient.currentCloudId)
                    return oauthClient.jiraSites[i].name
            }
            return ""
        }
        return basicAuthClient.jiraBaseUrl.toLowerCase().replace("https://", "")
                .replace("http://", "")
    }
    readonly property string jiraBaseUrl: basicAuthClient.jiraBaseUrl !== ""
                                          ? basicAuthClient.jiraBaseUrl : oauthClient.jiraBaseUrl
    readonly property string jiraSiteBaseUrl: oauthClient.jiraSites.length > 0
                                              ? "https://" + jiraSiteName + cloudBaseUrl
                                              : basicAuthClient.jiraBaseUrl
    readonly property var jiraCloudSites: oauthClient.jiraSites
    readonly property string jiraCloudId: oauthClient.currentCloudId
    // Why Jira no longer takes the sign-in ("" while it does): a Jira Server answered 401, or
    // a 403 its authentication marks as its own (JiraData.refusesSignIn: a changed password, a
    // CAPTCHA after failed sign-ins), to the signed-in user. Nothing more is sent with that
    // password until the user signs in again; the writes waiting are kept for the account.
    // Any other 403 (a permission of one project, a proxy) refuses that request alone.
    readonly property alias signInRefused: session._signInRefused

    // The profile loaded at a sign-in: its stored state is to be read and its data loaded.
    signal signedIn(bool isCloudLogin, string site, string email)
    signal loginFailed(string error, bool isCloudLogin, string site, string email)
    // A sign-in that holds for this run only: the secure store did not keep its secrets.
    signal signInNotKept(string message)
    // The user is about to be signed out, or to leave the site: `ownerKey` is still the one
    // signed in, and what is the account's own is to be put aside for its return. `forced`:
    // a sign-out the user did not ask for (Jira ended the sign-in), which takes none of the
    // user's work along, running timers included.
    signal leavingAccount(bool forced)
    // The user was signed out: what was kept of the account is to be dropped.
    signal signedOut()

    // Takes up the sign-in an earlier run stored; true when there is one.
    function restore() {
        _readSignInAccounts()
        if (!oauthClient.state)
            oauthClient.renewState()
        oauthClient.initialize()
        basicAuthClient.initialize()
        if (basicAuthClient.isLoggedIn() || oauthClient.isLoggedIn()) {
            _storedAccount = _storedText("signedInAccount")
            _signInMark = _storedText("signInMark")
            if (_signInMark === "")
                _newSignInMark()
            _loggedIn = true
            return true
        }
        return false
    }

    function loginBasic(isCloudLogin, site, email, password) {
        _beginSignIn()
        basicAuthClient.login(isCloudLogin, site, email, password)
    }

    function loginOAuth(authorizationCode) {
        _beginSignIn()
        oauthClient.login(authorizationCode)
    }

    // The user's sign-out, at once. A sign-in whose account is not known yet asks Jira for it
    // on the way out (see Owners).
    function logout() {
        _logout(false)
    }

    // A new state for the authorisation request.
    function renewAuthorizationState() {
        oauthClient.renewState()
    }

    // Sends a request of the signed-in client: callback(statusCode, response, err, refusal).
    // `refusal` says whose a 401 or 403 is: "signIn" when a Jira Server refused the password
    // (the session is locked, see signInRefused); "signOut" when Jira Cloud refused a write's
    // request and signs the user out right after this callback (see forbiddenSignsOut); ""
    // when it refused the request alone. A write that did not leave is answered with status 0
    // and "notKept" (the store could not hold its write-ahead: it is held in memory only) or
    // "notSent" (the site or account changed meanwhile).
    // `record` is given by a write's requests (its POST, PUT or DELETE, and a look for it):
    // the write's stored record (a change or deletion, or a creation's outbox), which counts
    // the write's cloud 403s (see forbiddenSignsOut).
    function request(method, endpoint, body, callback, record) {
        // A write leaves at the end of this turn of the event loop, once what the store holds
        // back for it (the write-ahead of a stop, change or deletion, which its caller may
        // note after this call) is on disk: the writes of one turn go together after one
        // store transaction. While the store cannot write, none goes (see _sendHeldWrites).
        if (method !== "GET") {
            _heldWrites = _heldWrites.concat([{ method: method, endpoint: endpoint, body: body,
                                                callback: callback, owner: ownerKey,
                                                generation: _sessionGeneration,
                                                record: record }])
            _heldWritesTimer.start()
            return
        }
        _sendNow(method, endpoint, body, callback, record)
    }

    // The one rule for Jira Cloud's 403s to a write's requests. Jira Cloud answers 403 when it
    // withdrew the sign-in, and when a permission refuses that write: the first 403 of a write
    // signs the user out, as any other 403 does, and the write is sent again at the next
    // sign-in; a second is that write's own refusal and signs out no more, so that no write
    // signs the user out at every sign-in. The count lives in the write's stored record
    // (`forbidden`), raised here before the callback is told "signOut", and the caller stores
    // the record again then, so that a restart between the two sign-ins keeps it.
    function forbiddenSignsOut(record) {
        return !(record && record.forbidden > 0)
    }

    function _noteForbidden(record) {
        if (record)
            record.forbidden = record.forbidden > 0 ? record.forbidden + 1 : 1
    }

    // A held write is sent, or answered as not sent (status 0: its caller keeps it as a write
    // of unknown outcome and tries it again later), or dropped with its sign-in. It is sent
    // only once its write-ahead is on disk: one sent without it would, after a crash, have
    // reached Jira unknown to the next start (a stop then posted twice). While the store
    // cannot write, every write of the turn waits in memory and goes, once, when a later try
    // finds the store writing again; the store's failure tells the user why.
    function _sendHeldWrites() {
        var held = _heldWrites
        _heldWrites = []
        var notKept = appStorage.flushWork() ? ""
                                             : appStorage.failureText(appStorage.failure)
        for (var i = 0; i < held.length; ++i) {
            var write = held[i]
            // A sign-in that ended meanwhile took its requests along, as it takes their answers.
            if (write.generation !== _sessionGeneration)
                continue
            // Never to another site or account than the one it was made for: not sent, its
            // outcome is unknown and it waits for its own.
            if (write.owner !== ownerKey) {
                write.callback(0, undefined, new Error("not sent: the site or account changed"),
                               "notSent")
                continue
            }
            if (notKept !== "") {
                write.callback(0, undefined, new Error(notKept), "notKept")
                continue
            }
            _sendNow(write.method, write.endpoint, write.body, write.callback, write.record)
        }
    }

    function _sendNow(method, endpoint, body, callback, record) {
        if (basicAuthClient.isLoggedIn()) {
            _requestBasic(method, endpoint, body, callback)
        } else if (oauthClient.isLoggedIn()) {
            oauthClient.request(method, endpoint, body, function (statusCode, response, err,
                                                                  refusal) {
                if (refusal === "signOut")
                    _noteForbidden(record)
                callback(statusCode, response, err, refusal)
            }, undefined, record)
        }
    }

    function loadProfile(callback) {
        if (basicAuthClient.isLoggedIn()) {
            if (_refusedBeforeSending(function (err) { callback(false, undefined, err, 0) }))
                return
            var generation = _sessionGeneration
            basicAuthClient.loadProfile(function (success, response, err, statusCode, headers) {
                _noteRefusal(statusCode, headers, generation)
                callback(success, response, err, statusCode)
            })
        } else if (oauthClient.isLoggedIn()) {
            oauthClient.loadProfile(callback)
        }
    }

    // Makes another of the user's cloud sites the current one; false when nothing changed.
    function changeSite(siteId) {
        if (!oauthClient.isLoggedIn() || siteId === oauthClient.currentCloudId)
            return false
        leavingAccount(false)
        oauthClient.selectSite(siteId)
        var name = siteId
        for (var i = 0; i < oauthClient.jiraSites.length; ++i) {
            if (String(oauthClient.jiraSites[i].id) === siteId)
                name = oauthClient.jiraSites[i].name
        }
        console.debug("Changing Jira site to:", name)
        return true
    }

    // True while a request to `endpoint` timed out but may still run: a newer write to it
    // waits.
    function isLingering(endpoint) {
        return transport.isLingering(endpoint)
    }

    function hasLingeringRequests() {
        return transport.hasLingeringRequests()
    }

    function answerError(problem) {
        return new Error(qsTr("Unexpected answer from Jira: %1").arg(problem))
    }

    // Owners. Every write waiting for Jira (a stop, an entered worklog, a change, a deletion,
    // a look for copies, a settled mark) belongs to the site and account it was made under
    // and is sent only while that one is signed in (isCurrentOwner); any other time it waits,
    // kept for it.
    //
    // The provisional owner. While the account of a stored cloud sign-in is not known (a
    // store of an earlier version did not keep it, and the profile does not load), what is
    // made belongs to the sign-in itself: the site and "?" with a mark drawn at each sign-in
    // and stored with it ("signInMark"). Its life:
    //   in its sign-in   its writes go out as any others (isCurrentOwner)
    //   account learned  the profile names the account: the owner is noted as the account's
    //                    ("signInAccounts", stored), so that everything it owns, wherever
    //                    kept, goes to that account from then on, also after a sign-out and
    //                    a later sign-in of the account; the outbox takes its entries up
    //   sign-out         the sign-out happens at once; on its way out it asks Jira for the
    //                    profile with the sign-in's token (_learnAccountAfterSignOut), so that
    //                    the account is learned whenever Jira answers, also after a later
    //                    sign-in began
    //   never learned    Jira did not answer: no account can be proved to be its own, so its
    //                    writes are never sent (isUnknowableOwner); every later sign-in of the
    //                    site shows its entries as waiting, for the user to discard, and tells
    //                    of its running timers as not kept (they cannot run for an account)
    //
    // The site and account signed in ("" when signed out); its account part is empty while a
    // stored cloud sign-in's account is not known.
    readonly property string ownerKey: {
        if (!_loggedIn)
            return ""
        if (basicAuthClient.jiraBaseUrl !== "" && basicAuthClient.jiraUser !== "")
            return JiraData.ownerKey("server " + basicAuthClient.jiraBaseUrl.toLowerCase(),
                                     basicAuthClient.jiraUser.toLowerCase())
        if (oauthClient.accessToken !== "" && oauthClient.currentCloudId !== "")
            return JiraData.ownerKey("cloud " + oauthClient.currentCloudId,
                                     _profile && _profile.accountId ? String(_profile.accountId)
                                                                    : _storedAccount)
        return ""
    }
    // The owner of a write made now: `ownerKey`, or while the account is not known, the
    // provisional owner.
    readonly property string writeOwner: JiraData.ownerAccount(ownerKey) !== "" ? ownerKey
                                                                                : _provisionalOwner

    // True when a write made for `owner` may be sent now: the site and account signed in are
    // its own (a provisional owner counts as its account once learned), or it was made in this
    // very sign-in before its account was known. One made under an account never learned
    // waits: no other account may take it.
    function isCurrentOwner(owner) {
        if (!_loggedIn || !owner || ownerKey === "")
            return false
        if (_provisionalOwner !== "" && owner === _provisionalOwner)
            return true
        return JiraData.ownerAccount(ownerKey) !== "" && accountOwner(owner) === ownerKey
    }

    // The owner `owner` stands for: the account learned for a provisional owner, else itself.
    function accountOwner(owner) {
        return typeof owner === "string" && _signInAccounts.hasOwnProperty(owner)
                ? _signInAccounts[owner] : owner
    }

    // True for the provisional owner of an earlier sign-in of the site signed in whose account
    // was never learned: its writes go nowhere, and the user may discard them.
    function isUnknowableOwner(owner) {
        return typeof owner === "string" && ownerKey !== "" && owner !== _provisionalOwner
                && JiraData.ownerAccount(owner).charAt(0) === "?"
                && accountOwner(owner) === owner
                && JiraData.ownerSite(owner) === JiraData.ownerSite(ownerKey)
    }

    // The cloud account of the stored sign-in, known before its profile is loaded again.
    property string _storedAccount: ""
    // Drawn at each sign-in and kept with it: writes made before the account is known belong
    // to the sign-in it names.
    property string _signInMark: ""
    readonly property string _provisionalOwner: ownerKey !== "" && _signInMark !== ""
            ? JiraData.ownerKey(JiraData.ownerSite(ownerKey), "?" + _signInMark) : ""
    // Provisional owners whose account was learned, to that account's owner.
    property var _signInAccounts: ({})

    onProfileChanged: {
        if (!_profile || !_profile.accountId || oauthClient.accessToken === "")
            return
        var account = String(_profile.accountId)
        if (_storedAccount === "" && _signInMark !== "" && oauthClient.currentCloudId !== "") {
            var site = "cloud " + oauthClient.currentCloudId
            _learnAccount(JiraData.ownerKey(site, "?" + _signInMark),
                          JiraData.ownerKey(site, account))
        }
        _storedAccount = account
        appStorage.setValue("signedInAccount", _storedAccount)
    }

    function _learnAccount(provisionalOwner, owner) {
        var learned = JiraData.withKey(_signInAccounts, provisionalOwner, owner)
        appStorage.setValue("signInAccounts", learned)
        _signInAccounts = learned
    }

    // A cloud sign-in ends while its account is not known: the profile is asked for with its
    // token once more, and an answer, whenever it comes, names the account of what was made
    // in it. Nothing waits for it.
    function _learnAccountAfterSignOut() {
        if (JiraData.ownerAccount(ownerKey) !== "" || _provisionalOwner === ""
                || !oauthClient.isLoggedIn() || oauthClient.accessToken === "")
            return
        var provisionalOwner = _provisionalOwner
        var site = JiraData.ownerSite(ownerKey)
        console.debug("Asking for the profile of the sign-in that ends")
        transport.send("[OAUTH REQUEST]", "[OAUTH RESPONSE]",
                       oauthClient.jiraBaseUrl + "/rest/api/2/myself", "GET",
                       "/rest/api/2/myself", {}, "Bearer " + oauthClient.accessToken,
                       function (statusCode, response) {
            if (statusCode !== 200 || !JiraData.isObject(response) || !response.accountId) {
                console.debug("The account of the sign-in that ended stays unknown:",
                              statusCode)
                return
            }
            _learnAccount(provisionalOwner, JiraData.ownerKey(site, String(response.accountId)))
        }, true)
    }

    function _readSignInAccounts() {
        var stored = appStorage.getValue("signInAccounts")
        var learned = {}
        if (JiraData.isObject(stored)) {
            for (var owner in stored) {
                if (typeof stored[owner] === "string")
                    learned[owner] = stored[owner]
            }
        }
        _signInAccounts = learned
    }

    function _newSignInMark() {
        var random = _randomHex(8)
        _signInMark = random !== "" ? random : Qt.md5(Date.now() + "#" + Math.random())
        appStorage.setValue("signInMark", _signInMark)
    }

    // Internals, also the clients' view of the session
    property bool _loggedIn: false
    property var _profile: undefined
    property string _signOutMessage: ""
    property int _sessionGeneration: 0
    // Writes waiting for the store's flush at the end of this turn of the event loop.
    property var _heldWrites: []
    property Timer _heldWritesTimer: Timer {
        interval: 0
        onTriggered: session._sendHeldWrites()
    }
    property string _signInRefused: ""

    property JiraTransport _transport: JiraTransport {
        id: transport
        sessionGeneration: session._sessionGeneration
    }

    property BasicAuthClient _basicAuthClient: BasicAuthClient {
        id: basicAuthClient
        model: session
        appStorage: session.appStorage
    }

    property OAuthClient _oauthClient: OAuthClient {
        id: oauthClient
        model: session
        appStorage: session.appStorage
        settings: session.settings
    }

    // Pictures from the site signed in to (issue-type icons, avatars) carry its authorisation,
    // from the profile request on, so that the avatar of the first answer loads.
    readonly property var _imageCredentials: basicAuthClient.isLoggedIn()
          ? [basicAuthClient.jiraBaseUrl,
             "Basic " + Qt.btoa(basicAuthClient.jiraUser + ":" + basicAuthClient.jiraPassword)]
          : oauthClient.isLoggedIn() && oauthClient.accessToken !== ""
            ? [oauthClient.jiraBaseUrl, "Bearer " + oauthClient.accessToken] : null
    on_ImageCredentialsChanged: {
        if (typeof jiraImageAccess === "undefined" || !jiraImageAccess)
            return
        if (_imageCredentials)
            jiraImageAccess.setCredentials(_imageCredentials[0], _imageCredentials[1])
        else
            jiraImageAccess.clearCredentials()
    }

    function _setting(name) {
        return settings && settings[name] !== undefined ? String(settings[name]) : ""
    }

    function _randomHex(bytes) {
        if (typeof secureRandom !== "undefined" && secureRandom)
            return secureRandom.hex(bytes)
        console.warn("DataModel: no secure random source")
        return ""
    }

    function _storedText(key) {
        var value = appStorage.getValue(key)
        return value === undefined || value === null ? "" : String(value)
    }

    // A secret from the secure store; one that an earlier version left in the storage is
    // moved into the secure store.
    function _secret(key) {
        var legacy = appStorage.getValue(key)
        if (legacy !== undefined && legacy !== null && legacy !== "") {
            NativeUtils.setKeychainValue(key, String(legacy))
            appStorage.clearValue(key)
            return String(legacy)
        }
        var value = NativeUtils.getKeychainValue(key)
        return value ? value : ""
    }

    function _send(requestTag, responseTag, url, method, endpoint, body, authorization,
                   callback) {
        transport.send(requestTag, responseTag, url, method, endpoint, body, authorization,
                       callback)
    }

    function _loadInitialProfile(isCloudLogin, site, email) {
        console.debug("Load initial profile...")
        loadProfile(function (success, response, err, statusCode) {
            if (!success) {
                console.debug("Error during login:", err)
                loginFailed(_signInFailureText(statusCode, err), isCloudLogin, site, email)
                return
            }
            // A sign-in the store could not keep would be gone with the next start, and
            // nothing that follows it could be kept either.
            if (appStorage.writeFailure !== "") {
                var message = appStorage.failureText(appStorage.writeFailure)
                console.debug("Sign-in not kept:", message)
                oauthClient.logout()
                basicAuthClient.logout()
                _beginSignIn()
                loginFailed(message, isCloudLogin, site, email)
                return
            }
            console.debug("Successfully loaded profile, load data")
            _newSignInMark()
            _loggedIn = true
            signedIn(isCloudLogin, site, email)
            // The secrets are never written anywhere else: the sign-in holds for this run.
            if (!(isCloudLogin ? oauthClient.secretKept : basicAuthClient.secretKept))
                signInNotKept(_signInNotKeptText(isCloudLogin))
        })
    }

    function _signInNotKeptText(isCloudLogin) {
        var secret = isCloudLogin ? qsTr("the sign-in's tokens") : qsTr("the password")
        return qsTr("This sign-in cannot be remembered on this desktop: its secure store (the "
                    + "Secret Service, such as GNOME Keyring or KWallet) did not keep %1. Zolu "
                    + "never writes it to a file, so you will be asked to sign in again at the "
                    + "next start.").arg(secret)
    }

    function _signInFailureText(statusCode, err) {
        if (statusCode === 200) {
            return qsTr("The address does not look like a Jira server: it did not answer with "
                        + "a Jira user profile.")
        }
        if (statusCode === 403) {
            return qsTr("Jira refused the sign-in (403 Forbidden). The account needs a sign-in "
                        + "through the browser first: sign in on the Jira web page (answering "
                        + "the CAPTCHA if one is shown), then try again here.")
        }
        return err ? String(err) : ""
    }

    // Whatever an earlier attempt left behind must not steer this one (the basic client is
    // preferred whenever its values are set).
    function _beginSignIn() {
        if (_loggedIn)
            return
        _sessionGeneration += 1
        _signOutMessage = ""
        _signInRefused = ""
        _profile = undefined
        basicAuthClient.forget()
        oauthClient.forget()
    }

    // A Jira Server that refused the password once is not sent it again: each refusal counts
    // towards its CAPTCHA lock, which then shuts out every client of the user.
    function _requestBasic(method, endpoint, body, callback) {
        if (_refusedBeforeSending(function (err) { callback(0, undefined, err, "signIn") }))
            return
        var generation = _sessionGeneration
        basicAuthClient.request(method, endpoint, body, function (statusCode, response, err,
                                                                  headers) {
            var refusesSignIn = JiraData.refusesSignIn(statusCode, headers)
            if (refusesSignIn)
                _noteRefusal(statusCode, headers, generation)
            callback(statusCode, response, err, refusesSignIn ? "signIn" : "")
        })
    }

    // True (and `fail(err)` on the next turn, as an answer would come) while the sign-in is
    // refused.
    function _refusedBeforeSending(fail) {
        if (!_loggedIn || _signInRefused === "")
            return false
        var refused = new Error(_signInRefused)
        Qt.callLater(function () { fail(refused) })
        return true
    }

    // A sign-in taken at its start and refused now; one being made reports its own refusal.
    function _noteRefusal(statusCode, headers, generation) {
        if (JiraData.refusesSignIn(statusCode, headers) && _loggedIn
                && generation === _sessionGeneration && _signInRefused === "") {
            console.debug("Jira refused the sign-in:", statusCode)
            _signInRefused = _signInRefusedText(statusCode)
        }
    }

    function _signInRefusedText(statusCode) {
        return qsTr("Jira refused the sign-in (HTTP %1), so Zolu sends nothing more with this "
                    + "password. If the password was changed, or Jira asks for a CAPTCHA, sign "
                    + "in on the Jira web page first; then sign out in Zolu's settings and sign "
                    + "in again. Worklogs not yet saved are kept and sent after that.")
                .arg(statusCode)
    }

    function _cloudSitesFailed(statusCode, response, err) {
        loginFailed(err ? String(err) : "No accessible Jira site", true, "", "")
    }

    function _codeExchangeFailed(message) {
        loginFailed(message, true, "", "")
    }

    // A sign-out the user did not ask for; during a sign-in it is that sign-in's failure.
    function _forceSignOut(message) {
        if (!_loggedIn) {
            var isCloudLogin = !basicAuthClient.isLoggedIn()
            _beginSignIn()
            loginFailed(message, isCloudLogin, "", "")
            return
        }
        _signOutMessage = message
        _logout(true)
    }

    function _logout(forced) {
        if (!_loggedIn)
            return
        leavingAccount(forced)
        _learnAccountAfterSignOut()
        _sessionGeneration += 1
        _storedAccount = ""
        appStorage.clearValue("signedInAccount")
        _signInMark = ""
        appStorage.clearValue("signInMark")
        _signInRefused = ""
        oauthClient.logout()
        basicAuthClient.logout()
        _profile = undefined
        _loggedIn = false
        signedOut()
    }
}
