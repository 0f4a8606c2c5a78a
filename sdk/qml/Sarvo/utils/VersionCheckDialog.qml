import QtQuick
import SarvoInternal 4.0
import Sarvo 4.0 as Sarvo

// Tells the user once, at completion, that a newer release exists for this platform and
// opens its address on consent. Usually the content of the publisher's remote document.
Item {
    id: versionCheck

    property int latestVersionCodeIOS: 0
    property int latestVersionCodeAndroid: 0
    property int latestVersionCodeMac: 0
    property int latestVersionCodeWindows: 0
    property int latestVersionCodeLinux: 0
    property int latestVersionCodeQNX: 0
    property int latestVersionCodeEmbeddedLinux: 0
    property int latestVersionCode: _forPlatform([latestVersionCodeIOS, latestVersionCodeAndroid,
                                                  latestVersionCodeMac, latestVersionCodeWindows,
                                                  latestVersionCodeLinux, latestVersionCodeQNX,
                                                  latestVersionCodeEmbeddedLinux], 0)
    property string updateUrlIOS: ""
    property string updateUrlAndroid: ""
    property string updateUrlMac: ""
    property string updateUrlWindows: ""
    property string updateUrlLinux: ""
    property string updateUrlQNX: ""
    property string updateUrlEmbeddedLinux: ""
    property string updateUrl: _forPlatform([updateUrlIOS, updateUrlAndroid, updateUrlMac,
                                             updateUrlWindows, updateUrlLinux, updateUrlQNX,
                                             updateUrlEmbeddedLinux], "")
    property string dialogTitle: qsTr("Update Available")
    property string dialogText: qsTr("A new version is out! Update now?")

    function _forPlatform(values, fallback) {
        if (typeof system === "undefined" || !system)
            return fallback
        var platforms = [System.IOS, System.Android, System.Mac, System.Windows, System.Linux,
                         System.QNX, System.EmbeddedLinux]
        var index = platforms.indexOf(system.platform)
        return index < 0 ? fallback : values[index]
    }

    function _check() {
        if (updateUrl === "" || latestVersionCode === 0)
            return
        console.debug("Check version for " + system.appIdentifier + ": " + latestVersionCode
                      + ", currently installed: " + system.appVersionCode)
        if (latestVersionCode <= system.appVersionCode)
            return
        var address = updateUrl
        Sarvo.NativeDialog.confirm(dialogTitle, dialogText, function (accepted) {
            if (accepted)
                Sarvo.NativeUtils.openUrl(address)
        }, true)
    }

    anchors.fill: parent
    visible: false

    Component.onCompleted: _check()
}
