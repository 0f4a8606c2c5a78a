import QtQuick
import Sarvo 4.0
import "JiraData.js" as JiraData

// Jira Server (or a cloud site with an API token): base URL, user name and password sent as
// HTTP basic authentication. Internal to the data model.
QtObject {
    id: client

    required property QtObject model
    required property Storage appStorage

    property string jiraBaseUrl: ""
    property string jiraUser: ""
    property string jiraPassword: ""
    // Whether the secure store kept the password at the last sign-in.
    property bool secretKept: true
    readonly property string cloudBaseUrlTemplate: "https://" + "%1" + model.cloudBaseUrl // qmllint disable type

    function isLoggedIn() {
        return jiraBaseUrl !== "" && jiraUser !== "" && jiraPassword !== ""
    }

    function initialize() {
        jiraBaseUrl = model._storedText("jiraBaseUrl") // qmllint disable type
        jiraUser = model._storedText("jiraUser")
        // Each secret is a round trip to the desktop's secret store before the first frame:
        // without a stored sign-in there is no password to ask for.
        jiraPassword = jiraBaseUrl !== "" && jiraUser !== "" ? model._secret("jiraPassword") : ""
    }

    function request(method, endpoint, body, callback) {
        var authorization = "Basic " + Qt.btoa(jiraUser + ":" + jiraPassword)
        model._send("[REQUEST]", "[RESPONSE]", jiraBaseUrl + endpoint, method, endpoint, body, // qmllint disable type
                    authorization, callback)
    }

    function login(isCloudLogin, site, email, password) {
        // A server under a context path may be typed with a trailing slash; the endpoints
        // begin with one.
        jiraBaseUrl = (isCloudLogin ? cloudBaseUrlTemplate.replace("%1", site) : site)
                .replace(/\/+$/, "")
        jiraUser = email
        jiraPassword = password
        console.debug("Set login details:", jiraBaseUrl, jiraUser)
        model._loadInitialProfile(isCloudLogin, site, email)
    }

    function loadProfile(callback) {
        request("GET", "/rest/api/2/myself", {}, function (statusCode, response, err, headers) {
            var isUser = statusCode === 200 && JiraData.isUser(response)
            if (isUser) {
                model._profile = response
                appStorage.setValue("jiraBaseUrl", jiraBaseUrl)
                appStorage.setValue("jiraUser", jiraUser)
                secretKept = NativeUtils.setKeychainValue("jiraPassword", jiraPassword)
            } else {
                console.debug("Error while loading profile:", statusCode,
                              JiraData.bodyForLog(response), err)
            }
            callback(isUser, response, err, statusCode, headers)
        })
    }

    // Forgets the values of an unfinished sign-in; nothing of it was stored.
    function forget() {
        jiraBaseUrl = ""
        jiraUser = ""
        jiraPassword = ""
    }

    function logout() {
        jiraBaseUrl = ""
        jiraUser = ""
        jiraPassword = ""
        appStorage.clearValue("jiraBaseUrl")
        appStorage.clearValue("jiraUser")
        NativeUtils.clearKeychainValue("jiraPassword")
    }
}
