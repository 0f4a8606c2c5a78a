import QtQuick
import Sarvo 4.0

// Jira Server (or a cloud site with an API token): base URL, user name and password sent as
// HTTP basic authentication. Internal to the data model.
QtObject {
    id: client

    required property Item model
    required property Storage appStorage

    property string jiraBaseUrl: ""
    property string jiraUser: ""
    property string jiraPassword: ""
    readonly property string cloudBaseUrlTemplate: "https://" + "%1" + model.cloudBaseUrl

    function isLoggedIn() {
        return jiraBaseUrl !== "" && jiraUser !== "" && jiraPassword !== ""
    }

    function initialize() {
        jiraBaseUrl = model._storedText("jiraBaseUrl")
        jiraUser = model._storedText("jiraUser")
        jiraPassword = model._secret("jiraPassword")
    }

    function request(method, endpoint, body, callback) {
        var authorization = "Basic " + Qt.btoa(jiraUser + ":" + jiraPassword)
        model._send("[REQUEST]", "[RESPONSE]", jiraBaseUrl + endpoint, method, endpoint, body,
                    authorization, callback)
    }

    function login(isCloudLogin, site, email, password) {
        jiraBaseUrl = isCloudLogin ? cloudBaseUrlTemplate.replace("%1", site) : site
        jiraUser = email
        jiraPassword = password
        console.debug("Set login details:", jiraBaseUrl, jiraUser)
        model._loadInitialProfile(isCloudLogin, site, email)
    }

    function loadProfile(callback) {
        request("GET", "/rest/api/2/myself", {}, function (statusCode, response, err) {
            if (statusCode === 200) {
                model._profile = response
                appStorage.setValue("jiraBaseUrl", jiraBaseUrl)
                appStorage.setValue("jiraUser", jiraUser)
                NativeUtils.setKeychainValue("jiraPassword", jiraPassword)
            } else {
                console.debug("Error while loading profile:", statusCode,
                              JSON.stringify(response), err)
            }
            callback(statusCode === 200, response, err)
        })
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
