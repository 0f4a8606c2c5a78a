import QtQuick
import Qt.labs.settings as Labs
import Sarvo 4.0
import "AmplitudeWrapper.js" as AmplitudeWrapper

// The analytics plugin's script side: the Amplitude item creates it and forwards its calls.
Item {
    id: root

    readonly property var amplitude: AmplitudeWrapper.getAmplitude()
    readonly property var amplitudeInst: amplitude.getInstance()

    readonly property var _platformNames: ({
        "windows": "Windows", "linux": "Linux", "unix": "Unix", "osx": "macOS", "qnx": "QNX",
        "ios": "iOS", "tvos": "tvOS", "android": "Android", "winrt": "WinRT"
    })

    function platformName(os) {
        return _platformNames.hasOwnProperty(os) ? _platformNames[os] : os
    }

    function init(apiKey, userId, useAdvertisingIdForDeviceId) {
        var platform = platformName(Qt.platform.os)
        amplitudeInst.init(apiKey, userId, { platform: platform, apiEndpoint: _service.amplitudeUrl })
        amplitudeInst.setVersionName(system.appVersionName)
        amplitudeInst._ua = {
            os: { name: platform, version: system.osVersion },
            browser: { name: platform, major: system.osVersion, version: system.osVersion },
            device: {
                model: NativeUtils.deviceModel(),
                vendor: NativeUtils.deviceManufacturer(),
                type: system.desktopPlatform ? "desktop" : "mobile"
            }
        }
        amplitudeInst.identify(new amplitude.Identify())
    }

    function setUserProperties(properties) {
        amplitudeInst.clearUserProperties()
        amplitudeInst.setUserProperties(properties === null || properties === undefined
                                        ? {} : properties)
    }

    function setUserId(userId) {
        if (userId) {
            amplitudeInst.setUserId(userId)
        } else {
            amplitudeInst.setUserId(null)
            amplitudeInst.regenerateDeviceId()
        }
    }

    function setDeviceId(deviceId) {
        amplitudeInst.options.deviceId = deviceId
    }

    function getDeviceId() {
        return amplitudeInst.options.deviceId
    }

    function logEvent(eventName) {
        amplitudeInst.logEvent(eventName)
    }

    function logEventWithParams(eventName, params) {
        amplitudeInst.logEvent(eventName, params)
    }

    function logRevenue(revenueData) {
        if (!revenueData || !revenueData.hasOwnProperty("quantity")
                || !revenueData.hasOwnProperty("price")) {
            console.warn("Amplitude Plugin: LogRevenue: quantity or price missing from revenueData.")
            return
        }
        var revenue = new amplitude.Revenue().setPrice(revenueData.price)
                                             .setQuantity(revenueData.quantity)
        if (revenueData.hasOwnProperty("productId"))
            revenue.setProductId(revenueData.productId)
        if (revenueData.hasOwnProperty("revenueType"))
            revenue.setRevenueType(revenueData.revenueType)
        if (revenueData.hasOwnProperty("eventProperties"))
            revenue.setEventProperties(revenueData.eventProperties)
        amplitudeInst.logRevenueV2(revenue)
    }

    // The service's address is a setting of the platform settings store.
    Labs.Settings {
        id: _service
        category: "Services"
        property string amplitudeUrl: "https://api2.amplitude.com/2/httpapi"
    }

    Timer {
        interval: root.amplitudeInst.options.eventUploadPeriodMillis
        running: true
        repeat: true
        onTriggered: root.amplitudeInst.uploadEvents()
    }
}
