import QtQuick
import Sarvo 4.0

// The dispatcher's analytics and deep-link items (internal to Logic).
Item {
    id: services

    property Item logic: null
    readonly property alias analytics: analytics
    readonly property alias deviceId: analytics.deviceId

    function _buildSetting(name) {
        return typeof zoluBuildSettings !== "undefined" && zoluBuildSettings
                && zoluBuildSettings[name] !== undefined ? zoluBuildSettings[name] : ""
    }

    Amplitude {
        id: analytics

        property string deviceId: ""

        apiKey: System.publishBuild ? services._buildSetting("analyticsApiKey") : ""

        onPluginLoaded: {
            if (services.logic)
                services.logic.logEvent("Started App") // qmllint disable type
            deviceIdTimer.start()
        }

        Timer {
            id: deviceIdTimer
            interval: 100
            repeat: true
            onTriggered: {
                var id = analytics.getDeviceId()
                if (id) {
                    stop()
                    analytics.deviceId = id
                }
            }
        }
    }

    Branch {
        autoInit: false
        apiKey: System.publishBuild ? services._buildSetting("deepLinkLiveKey")
                                    : services._buildSetting("deepLinkTestKey")
        requestMetadata: ({ "amplitude_device_id": analytics.deviceId,
                            "amplitude_user_id": analytics.userId })
        delayInitToCheckForSearchAds: true
        ignoreAppleSearchAdsTestData: !System.publishBuild
        useLongerWaitForAppleSearchAds: true

        onRequestMetadataChanged: console.debug("Branch Set Metadata:",
                                                JSON.stringify(requestMetadata))
        onReferralReceived: referralData => console.debug("Branch referral received:",
                                                          JSON.stringify(referralData))
    }
}
