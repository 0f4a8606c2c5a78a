import QtQuick
import Sarvo 4.0

// A banner ad drawn by the mobile-ads SDK's own view through the native-view bridge. Where
// the bridge has no binding for the platform (this desktop) it shows a transparent area of
// its size and emits none of its signals.
NativeView {
    id: banner

    enum BannerType { None = 0, Standard = 1, Medium = 2, Large = 3, LeaderBoard = 4, Smart = 5 }

    width: parent ? parent.width : 0
    height: dp(48)

    property string adUnitId
    property int banner: AdMobBannerNative.BannerType.Smart
    property var testDeviceIds: []
    property bool designedForFamilies: false
    property bool childDirectedTreatment: false
    property bool requestAdTrackingAuthorization: false

    signal adReceived()
    signal adFailedToReceive(string message)
    signal adOpened()
    signal adClosed()
    signal adClicked()
    signal adImpression()

    readonly property AdMobNativeHelper _helper: AdMobNativeHelper {}

    function _androidAdSizeName(type) {
        switch (type) {
        case AdMobBannerNative.BannerType.Medium: return "MEDIUM_RECTANGLE"
        case AdMobBannerNative.BannerType.Large: return "FULL_BANNER"
        case AdMobBannerNative.BannerType.LeaderBoard: return "LEADERBOARD"
        case AdMobBannerNative.BannerType.Standard: return "BANNER"
        default: return "SMART_BANNER"
        }
    }

    androidBinding: Component {
        NativeViewBinding {
            id: androidView

            readonly property var listenerHandlers: ({
                onAdLoaded: function() { banner.adReceived() },
                onAdClosed: function() { banner.adClosed() },
                onAdFailedToLoad: function(error) { banner.adFailedToReceive(error.toString()) },
                onAdOpened: function() { banner.adOpened() },
                onAdClicked: function() { banner.adClicked() },
                onAdImpression: function() { banner.adImpression() }
            })
            readonly property var initializationListener: function() {
                console.log("Mobile ads initialized.")
            }

            viewClassName: "com/google/android/gms/ads/AdView"

            // The platform builds the view for the activity; from then on it is configured here.
            onViewCreated: {
                var view = androidView.view
                var activity = NativeObjectUtils.getActivity() // qmllint disable type
                NativeObjectUtils.getClass("com/google/android/gms/ads/MobileAds")
                        .callStaticMethod("initialize", [activity, initializationListener])
                var listener = NativeObjectUtils.getClass(
                            "com/sarvo/plugins/admob/AdListenerWrapper")
                        .newInstance([listenerHandlers])
                view.callMethod("setAdListener", [listener], NativeObject.UiThread)
                view.callMethod("setAdUnitId", [banner.adUnitId])
                view.callMethod("setAdSize", [NativeObjectUtils.getClass(
                                    "com/google/android/gms/ads/AdSize").getStaticProperty(
                                    banner._androidAdSizeName(banner.banner))])

                var configurationClass = NativeObjectUtils.getClass(
                            "com/google/android/gms/ads/RequestConfiguration")
                var configuration = NativeObjectUtils.getClass(
                            "com/google/android/gms/ads/RequestConfiguration$Builder")
                        .newInstance()
                configuration.callMethod("setTestDeviceIds", [banner.testDeviceIds])
                configuration.callMethod("setTagForChildDirectedTreatment", [
                    configurationClass.getStaticProperty("TAG_FOR_CHILD_DIRECTED_TREATMENT_"
                        + (banner.childDirectedTreatment ? "TRUE" : "FALSE"))])
                NativeObjectUtils.getClass("com/google/android/gms/ads/MobileAds")
                        .callStaticMethod("setRequestConfiguration",
                                          [configuration.callMethod("build")])
                var request = NativeObjectUtils.getClass(
                            "com/google/android/gms/ads/AdRequest$Builder").newInstance()
                request.callMethod("setIsDesignedForFamilies", [banner.designedForFamilies])
                var built = request.callMethod("build")
                console.log("Calling loadAd with request:", built.callMethod("toString"))
                view.callMethod("loadAd", [built], NativeObject.UiThread)
            }
        }
    }

    iosBinding: Component {
        NativeViewBinding {
            id: iosView

            readonly property var delegateHandlers: ({
                "bannerViewDidReceiveAd:": function() { banner.adReceived() },
                "bannerView:didFailToReceiveAdWithError:": function(view, error) {
                    banner.adFailedToReceive(error.getProperty("description"))
                },
                "bannerViewDidRecordImpression:": function() { banner.adImpression() },
                "bannerViewDidRecordClick:": function() { banner.adClicked() },
                "bannerViewWillPresentScreen:": function() { banner.adOpened() },
                "bannerViewWillDismissScreen:": function() {},
                "bannerViewDidDismissScreen:": function() { banner.adClosed() }
            })
            property var bannerView: null

            viewClassName: "GADBannerView"

            // Called by the platform code to build the view.
            function createView() {
                var created = NativeObjectUtils.getClass("AdMobNativeIosHelper")
                        .callStaticMethod("createBannerViewWithAdSize:", [banner.banner])
                created.setProperty("adUnitID", banner.adUnitId)
                created.setProperty("delegate", delegateHandlers)
                bannerView = created
                return created
            }

            onViewCreated: {
                if (banner.requestAdTrackingAuthorization) {
                    banner._helper.requestAppTrackingAuthorization(function(granted) {
                        if (!granted)
                            console.warn("AdMobBannerNative: user denied ATT authorization.")
                        loadTimer.start()
                    })
                } else {
                    loadTimer.start()
                }
            }

            property Timer loadTimer: Timer {
                interval: 100
                onTriggered: {
                    var application = NativeObjectUtils.getClass("UIApplication")
                            .getStaticProperty("sharedApplication")
                    iosView.bannerView.setProperty("rootViewController", application.getProperty(
                                                       "keyWindow").getProperty(
                                                       "rootViewController"))
                    var ads = NativeObjectUtils.getClass("GADMobileAds")
                            .callStaticMethod("sharedInstance")
                    ads.getProperty("requestConfiguration").setProperty(
                                "testDeviceIdentifiers", ["Simulator"].concat(banner.testDeviceIds))
                    if (banner.childDirectedTreatment)
                        ads.getProperty("requestConfiguration").callMethod(
                                    "tagForChildDirectedTreatment:", [true])
                    var request = NativeObjectUtils.getClass("GADRequest")
                            .callStaticMethod("request")
                    iosView.bannerView.callMethod("loadRequest:", [request])
                }
            }
        }
    }
}
