/*
 * Makes the plugin and store classes available to QML under one module name. registerPluginTypes()
 * first initialises the compiled-in resources, then maps each class to the name that documents
 * use. It has to run before an engine loads a document importing the module, because type names
 * are resolved while that document is compiled.
 */
#include "pluginregistration.h"

#include "admobbanneritem.h"
#include "admobinterstitialitem.h"
#include "admobnativehelper.h"
#include "admobrewardedvideoitem.h"
#include "amplitudeitem.h"
#include "anylineitem.h"
#include "applesigninitem.h"
#include "branchitem.h"
#include "chartboostitem.h"
#include "crashlyticsitem.h"
#include "currencyitem.h"
#include "currencypackitem.h"
#include "facebookitem.h"
#include "firebaseauthitem.h"
#include "firebaseconfigitem.h"
#include "firebasedatabaseitem.h"
#include "firebasestorageitem.h"
#include "flurryitem.h"
#include "gamecenteritem.h"
#include "gcmitem.h"
#include "gigyaitem.h"
#include "googleanalyticsitem.h"
#include "hockeyitem.h"
#include "itempurchaseitem.h"
#include "lifetimegooditem.h"
#include "marketpurchaseitem.h"
#include "notificationmanageritem.h"
#include "onesignalitem.h"
#include "parseitem.h"
#include "singleusegooditem.h"
#include "singleusepackgooditem.h"
#include "storeitem.h"
#include "tagmanageritem.h"
#include "wikitudeitem.h"

#include <QtQml>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void initPluginResourceData() { Q_INIT_RESOURCE(sarvo_plugins); }

void registerPluginTypes()
{
    // The initialiser of a function-local static runs once, even with several threads, so a
    // repeated call does not initialise the resources again. The explicit initialisation matters
    // when the resources come from a static library, where the linker may drop their automatic
    // one.
    static const bool resourcesRegistered = [] {
        initPluginResourceData();
        return true;
    }();
    // The variable exists only for its initialiser; this keeps the compiler from warning that it
    // is unused.
    Q_UNUSED(resourcesRegistered);

    // A type registered under a later minor version, such as 4.1, would stay hidden from documents
    // that import 4.0.
    const char *uri = "Sarvo";
    // QML creates these objects itself, so a class registered this way needs a constructor that
    // can be called without arguments.
    qmlRegisterType<AdMobBannerItem>(uri, 4, 0, "AdMobBanner");
    qmlRegisterType<AdMobInterstitialItem>(uri, 4, 0, "AdMobInterstitial");
    qmlRegisterType<AdMobRewardedVideoItem>(uri, 4, 0, "AdMobRewardedVideo");
    qmlRegisterType<AdMobNativeHelper>(uri, 4, 0, "AdMobNativeHelper");
    qmlRegisterType<ChartboostItem>(uri, 4, 0, "Chartboost");

    qmlRegisterType<AmplitudeItem>(uri, 4, 0, "Amplitude");
    qmlRegisterType<FlurryItem>(uri, 4, 0, "Flurry");
    qmlRegisterType<GoogleAnalyticsItem>(uri, 4, 0, "GoogleAnalytics");
    qmlRegisterType<CrashlyticsItem>(uri, 4, 0, "Crashlytics");
    // The string is what documents depend on: renaming the class is harmless to them, changing
    // "HockeyApp" breaks them.
    qmlRegisterType<HockeyItem>(uri, 4, 0, "HockeyApp");

    qmlRegisterType<FacebookItem>(uri, 4, 0, "Facebook");
    qmlRegisterType<FacebookProfile>(uri, 4, 0, "Profile");
    qmlRegisterType<GigyaItem>(uri, 4, 0, "GigyaView");
    qmlRegisterType<AppleSignInItem>(uri, 4, 0, "AppleSignInItem");
    qmlRegisterType<BranchItem>(uri, 4, 0, "Branch");
    qmlRegisterType<GameCenterItem>(uri, 4, 0, "GameCenter");

    qmlRegisterType<FirebaseAuthItem>(uri, 4, 0, "FirebaseAuth");
    qmlRegisterType<FirebaseDatabaseItem>(uri, 4, 0, "FirebaseDatabase");
    qmlRegisterType<FirebaseStorageItem>(uri, 4, 0, "FirebaseStorage");
    qmlRegisterType<FirebaseConfigItem>(uri, 4, 0, "FirebaseConfig");
    // QML can name this type and use objects handed over from C++, but an attempt to create one
    // fails with the message given here.
    qmlRegisterUncreatableType<FirebaseStorageUploadTask>(
            uri, 4, 0, "FirebaseStorageUploadTask",
            QStringLiteral("FirebaseStorageUploadTask can only be returned by "
                           "FirebaseStoreage.uploadFile()"));

    qmlRegisterType<NotificationManagerItem>(uri, 4, 0, "NotificationManager");
    // Lets a document declare the object that scheduleNotification() takes; schedule() takes a
    // plain map instead.
    qmlRegisterType<NotificationItem>(uri, 4, 0, "Notification");
    qmlRegisterType<GcmItem>(uri, 4, 0, "GoogleCloudMessaging");
    qmlRegisterType<OneSignalItem>(uri, 4, 0, "OneSignal");

    qmlRegisterType<AnylineItem>(uri, 4, 0, "AnylineScanView");
    qmlRegisterType<ParseItem>(uri, 4, 0, "Parse");

    // With the base types registered, a QML property can be declared as BaseItem or GoodItem and
    // hold an object of a derived class.
    qmlRegisterUncreatableType<BaseItem>(uri, 4, 0, "BaseItem",
                                         QStringLiteral("Base type for all store items."));
    qmlRegisterUncreatableType<PurchaseTypeItem>(
            uri, 4, 0, "PurchaseTypeItem", QStringLiteral("Base type for all purchase type items."));
    qmlRegisterUncreatableType<GoodItem>(uri, 4, 0, "GoodItem",
                                         QStringLiteral("Base type for all good items."));
    qmlRegisterType<StoreItem>(uri, 4, 0, "Store");
    qmlRegisterType<CurrencyItem>(uri, 4, 0, "Currency");
    qmlRegisterType<CurrencyPackItem>(uri, 4, 0, "CurrencyPack");
    // The two purchase types are easy to confuse: MarketPurchaseItem is StorePurchase in QML,
    // ItemPurchaseItem is VirtualPurchase.
    qmlRegisterType<MarketPurchaseItem>(uri, 4, 0, "StorePurchase");
    qmlRegisterType<ItemPurchaseItem>(uri, 4, 0, "VirtualPurchase");
    qmlRegisterType<LifetimeGoodItem>(uri, 4, 0, "LifetimeGood");
    qmlRegisterType<SingleUseGoodItem>(uri, 4, 0, "SingleUseGood");
    qmlRegisterType<SingleUsePackGoodItem>(uri, 4, 0, "SingleUsePackGood");

    qmlRegisterType<TagManagerItem>(uri, 4, 0, "TagManager");
    qmlRegisterType<WikitudeItem>(uri, 4, 0, "WikitudeArView");
}
