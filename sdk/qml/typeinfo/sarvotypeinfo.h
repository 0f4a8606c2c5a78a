// Describes the C++ types of the `Sarvo` 4.0 module for Qt's tools (qmllint, qmlls, the
// designer's code model). The engine registers these types imperatively at start-up; this
// header only names them the same way, so that qmltyperegistrar can write sarvo.qmltypes.
// It is read by moc alone and never compiled: the registration code qmltyperegistrar
// generates from it is thrown away. A type added to the registration is added here too.
#pragma once

#include <QtQml/qqml.h>

// One entry per registered name, in the order the engine registers them.

// Core
struct SarvoNativeUtilsInfo { Q_GADGET QML_FOREIGN(NativeUtils) QML_NAMED_ELEMENT(NativeUtils) QML_SINGLETON };
// The value type of NativeUtils.safeAreaInsets, a metatype the engine knows by name only.
struct SarvoEdgeInsetInfo { Q_GADGET QML_FOREIGN(EdgeInset) QML_ANONYMOUS };
// QML_FOREIGN takes the description from the class it names, so the struct adds no members and its
// own name never reaches a document. FileUtils.something, for example, is looked up under the QML
// name and checked against the meta-object of TundoFileUtils. The two names may differ, but both
// must match the engine's registration.
struct SarvoFileUtilsInfo { Q_GADGET QML_FOREIGN(TundoFileUtils) QML_NAMED_ELEMENT(FileUtils) QML_SINGLETON };
// The SarvoInternal module describes this same class under the same QML name, through
// SarvoInternalSystemInfo, so a change to how System is exposed may concern both headers.
struct SarvoSystemInfo { Q_GADGET QML_FOREIGN(System) QML_NAMED_ELEMENT(System) QML_SINGLETON };
// `ZeroConf` is NativeUtils again under a second name; a .qmltypes file describes a class
// once, so that name is left to the engine.
struct SarvoTundoSchedulerInfo { Q_GADGET QML_FOREIGN(TundoScheduler) QML_NAMED_ELEMENT(TundoScheduler) QML_UNCREATABLE("") };
// Anonymous gives the class no QML name: a document cannot create or name it, yet the tools can
// still resolve the members of a value of this type, such as a property or a signal argument.
struct SarvoKeyEventInfo { Q_GADGET QML_FOREIGN(TundoQuickKeyEvent) QML_ANONYMOUS };
// Neither a singleton nor uncreatable, so documents instantiate it as an element. The same holds
// for the other entries that carry just a class and a name.
struct SarvoNativeViewInfo { Q_GADGET QML_FOREIGN(DynamicNativeViewItem) QML_NAMED_ELEMENT(NativeView) };
struct SarvoNativeViewBindingInfo { Q_GADGET QML_FOREIGN(NativeViewBinding) QML_NAMED_ELEMENT(NativeViewBinding) };
// Uncreatable keeps the name known as a type, for a property declaration say, while the tools can
// report a document that tries to instantiate it. Instances have to come from C++.
struct SarvoNativeObjectInfo { Q_GADGET QML_FOREIGN(NativeObjectBridge) QML_NAMED_ELEMENT(NativeObject) QML_UNCREATABLE("") };
struct SarvoNativeClassInfo { Q_GADGET QML_FOREIGN(NativeClassBridge) QML_NAMED_ELEMENT(NativeClass) QML_UNCREATABLE("") };
// A singleton, unlike the two bridges above: documents use the name itself and create no instance.
struct SarvoNativeObjectUtilsInfo { Q_GADGET QML_FOREIGN(NativeObjectUtils) QML_NAMED_ELEMENT(NativeObjectUtils) QML_SINGLETON };
struct SarvoFpsMeterBaseInfo { Q_GADGET QML_FOREIGN(FpsMeterBaseItem) QML_NAMED_ELEMENT(FpsMeterBase) };
// The QML name swaps the class's Tundo prefix for Sarvo, whereas FileUtils above drops it and
// TundoScheduler keeps it. A QML name therefore cannot be derived from the class; it has to be
// copied from the registration.
struct SarvoTranslationInfo { Q_GADGET QML_FOREIGN(TundoTranslation) QML_NAMED_ELEMENT(SarvoTranslation) QML_UNCREATABLE("") };

// Connectivity
struct SarvoBluetoothLeDeviceInfo { Q_GADGET QML_FOREIGN(BluetoothLeDevice) QML_NAMED_ELEMENT(BluetoothLeDevice) };
struct SarvoBluetoothLeServiceInfo { Q_GADGET QML_FOREIGN(BluetoothLeService) QML_NAMED_ELEMENT(BluetoothLeService) };
struct SarvoBluetoothLeManagerInfo { Q_GADGET QML_FOREIGN(BluetoothLeManager) QML_NAMED_ELEMENT(BluetoothLeManager) };
struct SarvoBluetoothLeCharacteristicInfo { Q_GADGET QML_FOREIGN(BluetoothLeCharacteristic) QML_NAMED_ELEMENT(BluetoothLeCharacteristic) };
// DownloadableResourceItem loses its suffix here, but TypeWriterItem further down keeps it.
struct SarvoDownloadableResourceInfo { Q_GADGET QML_FOREIGN(DownloadableResourceItem) QML_NAMED_ELEMENT(DownloadableResource) };
// QQmlWebSocket is the class behind the WebSocket element of Qt's own QtWebSockets module; this
// module offers it under the same name.
struct SarvoWebSocketInfo { Q_GADGET QML_FOREIGN(QQmlWebSocket) QML_NAMED_ELEMENT(WebSocket) };

// Game
struct SarvoMovementAnimationInfo { Q_GADGET QML_FOREIGN(MovementAnimation) QML_NAMED_ELEMENT(MovementAnimation) };
// To find the code behind a document's MoveToPointHelper, search for SteerToPointBehavior.
// Renaming the element to fit the class would leave the tools unable to resolve documents that use
// the registered name.
struct SarvoMoveToPointHelperInfo { Q_GADGET QML_FOREIGN(SteerToPointBehavior) QML_NAMED_ELEMENT(MoveToPointHelper) };
// Here the QML name gains a suffix: ItemEditor in C++ is ItemEditorBase in documents.
struct SarvoItemEditorBaseInfo { Q_GADGET QML_FOREIGN(ItemEditor) QML_NAMED_ELEMENT(ItemEditorBase) };
struct SarvoEveryFrameInfo { Q_GADGET QML_FOREIGN(EveryFrame) QML_NAMED_ELEMENT(EveryFrame) };
struct SarvoParticleBaseInfo { Q_GADGET QML_FOREIGN(ParticleItem) QML_NAMED_ELEMENT(ParticleBase) };
struct SarvoTypeWriterItemInfo { Q_GADGET QML_FOREIGN(TypeWriterItem) QML_NAMED_ELEMENT(TypeWriterItem) };

// HTTP
struct SarvoHttpRequestInfo { Q_GADGET QML_FOREIGN(com::mossgrove::plumeagent::Request) QML_NAMED_ELEMENT(HttpRequest) QML_SINGLETON };
// The namespace is written in full because the macro turns its argument into a type alias inside
// this global struct, where a bare PromiseModule would not be found. The QML name is also that of
// JavaScript's built-in Promise.
struct SarvoPromiseInfo { Q_GADGET QML_FOREIGN(com::mossgrove::plumeagent::PromiseModule) QML_NAMED_ELEMENT(Promise) QML_SINGLETON };
struct SarvoHttpNetworkActivityIndicatorInfo { Q_GADGET QML_FOREIGN(com::mossgrove::plumeagent::NetworkActivityIndicator) QML_NAMED_ELEMENT(HttpNetworkActivityIndicator) QML_SINGLETON };
struct SarvoHttpImageUtilsInfo { Q_GADGET QML_FOREIGN(com::mossgrove::plumeagent::ImageUtils) QML_NAMED_ELEMENT(HttpImageUtils) QML_SINGLETON };
// The one entry of the HTTP group that is not a singleton: documents can neither create it nor
// reach a shared instance through its name.
struct SarvoHttpCacheControlInfo { Q_GADGET QML_FOREIGN(com::mossgrove::plumeagent::CacheControl) QML_NAMED_ELEMENT(HttpCacheControl) QML_UNCREATABLE("") };

// Models
struct SarvoSortFilterProxyModelInfo { Q_GADGET QML_FOREIGN(qqsfpm::QQmlSortFilterProxyModel) QML_NAMED_ELEMENT(SortFilterProxyModel) };
// Filter can be named as a type but not instantiated; documents write a concrete one such as
// ValueFilter. ProxyRole and Sorter below are set up the same way for roles and sorters.
struct SarvoFilterInfo { Q_GADGET QML_FOREIGN(qqsfpm::Filter) QML_NAMED_ELEMENT(Filter) QML_UNCREATABLE("") };
struct SarvoValueFilterInfo { Q_GADGET QML_FOREIGN(qqsfpm::ValueFilter) QML_NAMED_ELEMENT(ValueFilter) };
struct SarvoIndexFilterInfo { Q_GADGET QML_FOREIGN(qqsfpm::IndexFilter) QML_NAMED_ELEMENT(IndexFilter) };
struct SarvoRegExpFilterInfo { Q_GADGET QML_FOREIGN(qqsfpm::RegExpFilter) QML_NAMED_ELEMENT(RegExpFilter) };
struct SarvoRangeFilterInfo { Q_GADGET QML_FOREIGN(qqsfpm::RangeFilter) QML_NAMED_ELEMENT(RangeFilter) };
struct SarvoExpressionFilterInfo { Q_GADGET QML_FOREIGN(qqsfpm::ExpressionFilter) QML_NAMED_ELEMENT(ExpressionFilter) };
// AnyOf and AllOf leave out the Filter suffix that the entries from ValueFilter to
// ExpressionFilter keep.
struct SarvoAnyOfInfo { Q_GADGET QML_FOREIGN(qqsfpm::AnyOfFilter) QML_NAMED_ELEMENT(AnyOf) };
struct SarvoAllOfInfo { Q_GADGET QML_FOREIGN(qqsfpm::AllOfFilter) QML_NAMED_ELEMENT(AllOf) };
struct SarvoFilterContainerInfo { Q_GADGET QML_FOREIGN(qqsfpm::FilterContainerAttached) QML_NAMED_ELEMENT(FilterContainer) QML_UNCREATABLE("") };
struct SarvoProxyRoleInfo { Q_GADGET QML_FOREIGN(qqsfpm::ProxyRole) QML_NAMED_ELEMENT(ProxyRole) QML_UNCREATABLE("") };
struct SarvoJoinRoleInfo { Q_GADGET QML_FOREIGN(qqsfpm::JoinRole) QML_NAMED_ELEMENT(JoinRole) };
struct SarvoSwitchRoleInfo { Q_GADGET QML_FOREIGN(qqsfpm::SwitchRole) QML_NAMED_ELEMENT(SwitchRole) };
struct SarvoExpressionRoleInfo { Q_GADGET QML_FOREIGN(qqsfpm::ExpressionRole) QML_NAMED_ELEMENT(ExpressionRole) };
struct SarvoRegExpRoleInfo { Q_GADGET QML_FOREIGN(qqsfpm::RegExpRole) QML_NAMED_ELEMENT(RegExpRole) };
// Easily confused with FilterSorter further down: the two entries describe different classes.
struct SarvoFilterRoleInfo { Q_GADGET QML_FOREIGN(qqsfpm::FilterRole) QML_NAMED_ELEMENT(FilterRole) };
struct SarvoSorterInfo { Q_GADGET QML_FOREIGN(qqsfpm::Sorter) QML_NAMED_ELEMENT(Sorter) QML_UNCREATABLE("") };
struct SarvoRoleSorterInfo { Q_GADGET QML_FOREIGN(qqsfpm::RoleSorter) QML_NAMED_ELEMENT(RoleSorter) };
struct SarvoStringSorterInfo { Q_GADGET QML_FOREIGN(qqsfpm::StringSorter) QML_NAMED_ELEMENT(StringSorter) };
struct SarvoLocaleAwareSorterInfo { Q_GADGET QML_FOREIGN(qqsfpm::LocaleAwareSorter) QML_NAMED_ELEMENT(LocaleAwareSorter) };
struct SarvoFilterSorterInfo { Q_GADGET QML_FOREIGN(qqsfpm::FilterSorter) QML_NAMED_ELEMENT(FilterSorter) };
struct SarvoExpressionSorterInfo { Q_GADGET QML_FOREIGN(qqsfpm::ExpressionSorter) QML_NAMED_ELEMENT(ExpressionSorter) };
struct SarvoSorterContainerInfo { Q_GADGET QML_FOREIGN(qqsfpm::SorterContainerAttached) QML_NAMED_ELEMENT(SorterContainer) QML_UNCREATABLE("") };
// The column needs an entry of its own, since describing the model alone would not let the tools
// resolve DynamicTableModelColumn as an element.
struct SarvoDynamicTableModelColumnInfo { Q_GADGET QML_FOREIGN(QmlKZTableModelColumn) QML_NAMED_ELEMENT(DynamicTableModelColumn) };
struct SarvoDynamicTableModelInfo { Q_GADGET QML_FOREIGN(QmlKZTableModel) QML_NAMED_ELEMENT(DynamicTableModel) };
struct SarvoJsonListModelInfo { Q_GADGET QML_FOREIGN(QSJsonListModel) QML_NAMED_ELEMENT(JsonListModel) };

// Plugins
struct SarvoAdMobBannerInfo { Q_GADGET QML_FOREIGN(AdMobBannerItem) QML_NAMED_ELEMENT(AdMobBanner) };
struct SarvoAdMobInterstitialInfo { Q_GADGET QML_FOREIGN(AdMobInterstitialItem) QML_NAMED_ELEMENT(AdMobInterstitial) };
struct SarvoAdMobRewardedVideoInfo { Q_GADGET QML_FOREIGN(AdMobRewardedVideoItem) QML_NAMED_ELEMENT(AdMobRewardedVideo) };
struct SarvoAdMobNativeHelperInfo { Q_GADGET QML_FOREIGN(AdMobNativeHelper) QML_NAMED_ELEMENT(AdMobNativeHelper) };
struct SarvoChartboostInfo { Q_GADGET QML_FOREIGN(ChartboostItem) QML_NAMED_ELEMENT(Chartboost) };
struct SarvoAmplitudeInfo { Q_GADGET QML_FOREIGN(AmplitudeItem) QML_NAMED_ELEMENT(Amplitude) };
struct SarvoFlurryInfo { Q_GADGET QML_FOREIGN(FlurryItem) QML_NAMED_ELEMENT(Flurry) };
struct SarvoGoogleAnalyticsInfo { Q_GADGET QML_FOREIGN(GoogleAnalyticsItem) QML_NAMED_ELEMENT(GoogleAnalytics) };
struct SarvoCrashlyticsInfo { Q_GADGET QML_FOREIGN(CrashlyticsItem) QML_NAMED_ELEMENT(Crashlytics) };
struct SarvoHockeyAppInfo { Q_GADGET QML_FOREIGN(HockeyItem) QML_NAMED_ELEMENT(HockeyApp) };
struct SarvoFacebookInfo { Q_GADGET QML_FOREIGN(FacebookItem) QML_NAMED_ELEMENT(Facebook) };
// The QML name leaves out the vendor, so this entry takes the general name Profile within the
// module.
struct SarvoProfileInfo { Q_GADGET QML_FOREIGN(FacebookProfile) QML_NAMED_ELEMENT(Profile) };
struct SarvoGigyaViewInfo { Q_GADGET QML_FOREIGN(GigyaItem) QML_NAMED_ELEMENT(GigyaView) };
// Documents write the Item suffix here, unlike for BranchItem below, which they know as Branch.
struct SarvoAppleSignInItemInfo { Q_GADGET QML_FOREIGN(AppleSignInItem) QML_NAMED_ELEMENT(AppleSignInItem) };
struct SarvoBranchInfo { Q_GADGET QML_FOREIGN(BranchItem) QML_NAMED_ELEMENT(Branch) };
struct SarvoGameCenterInfo { Q_GADGET QML_FOREIGN(GameCenterItem) QML_NAMED_ELEMENT(GameCenter) };
struct SarvoFirebaseAuthInfo { Q_GADGET QML_FOREIGN(FirebaseAuthItem) QML_NAMED_ELEMENT(FirebaseAuth) };
struct SarvoFirebaseDatabaseInfo { Q_GADGET QML_FOREIGN(FirebaseDatabaseItem) QML_NAMED_ELEMENT(FirebaseDatabase) };
struct SarvoFirebaseStorageInfo { Q_GADGET QML_FOREIGN(FirebaseStorageItem) QML_NAMED_ELEMENT(FirebaseStorage) };
struct SarvoFirebaseConfigInfo { Q_GADGET QML_FOREIGN(FirebaseConfigItem) QML_NAMED_ELEMENT(FirebaseConfig) };
// FirebaseStorage can be created by documents, this type cannot: they can use an upload task they
// are handed, but not declare one.
struct SarvoFirebaseStorageUploadTaskInfo { Q_GADGET QML_FOREIGN(FirebaseStorageUploadTask) QML_NAMED_ELEMENT(FirebaseStorageUploadTask) QML_UNCREATABLE("") };
struct SarvoNotificationManagerInfo { Q_GADGET QML_FOREIGN(NotificationManagerItem) QML_NAMED_ELEMENT(NotificationManager) };
struct SarvoNotificationInfo { Q_GADGET QML_FOREIGN(NotificationItem) QML_NAMED_ELEMENT(Notification) };
struct SarvoGoogleCloudMessagingInfo { Q_GADGET QML_FOREIGN(GcmItem) QML_NAMED_ELEMENT(GoogleCloudMessaging) };
struct SarvoOneSignalInfo { Q_GADGET QML_FOREIGN(OneSignalItem) QML_NAMED_ELEMENT(OneSignal) };
struct SarvoAnylineScanViewInfo { Q_GADGET QML_FOREIGN(AnylineItem) QML_NAMED_ELEMENT(AnylineScanView) };
struct SarvoParseInfo { Q_GADGET QML_FOREIGN(ParseItem) QML_NAMED_ELEMENT(Parse) };
// Documents cannot create this type or the next two; they can create those from Store to
// SingleUsePackGood.
struct SarvoBaseItemInfo { Q_GADGET QML_FOREIGN(BaseItem) QML_NAMED_ELEMENT(BaseItem) QML_UNCREATABLE("") };
struct SarvoPurchaseTypeItemInfo { Q_GADGET QML_FOREIGN(PurchaseTypeItem) QML_NAMED_ELEMENT(PurchaseTypeItem) QML_UNCREATABLE("") };
struct SarvoGoodItemInfo { Q_GADGET QML_FOREIGN(GoodItem) QML_NAMED_ELEMENT(GoodItem) QML_UNCREATABLE("") };
struct SarvoStoreInfo { Q_GADGET QML_FOREIGN(StoreItem) QML_NAMED_ELEMENT(Store) };
struct SarvoCurrencyInfo { Q_GADGET QML_FOREIGN(CurrencyItem) QML_NAMED_ELEMENT(Currency) };
struct SarvoCurrencyPackInfo { Q_GADGET QML_FOREIGN(CurrencyPackItem) QML_NAMED_ELEMENT(CurrencyPack) };
// This entry and the next both rename their class: MarketPurchaseItem is StorePurchase and
// ItemPurchaseItem is VirtualPurchase. Swapping the two would still look plausible, but the tools
// would then check each element against the other's properties.
struct SarvoStorePurchaseInfo { Q_GADGET QML_FOREIGN(MarketPurchaseItem) QML_NAMED_ELEMENT(StorePurchase) };
struct SarvoVirtualPurchaseInfo { Q_GADGET QML_FOREIGN(ItemPurchaseItem) QML_NAMED_ELEMENT(VirtualPurchase) };
struct SarvoLifetimeGoodInfo { Q_GADGET QML_FOREIGN(LifetimeGoodItem) QML_NAMED_ELEMENT(LifetimeGood) };
struct SarvoSingleUseGoodInfo { Q_GADGET QML_FOREIGN(SingleUseGoodItem) QML_NAMED_ELEMENT(SingleUseGood) };
// Differs from the entry above by Pack alone, which must stand in both the class and the QML name;
// left out of the latter, two classes would claim SingleUseGood.
struct SarvoSingleUsePackGoodInfo { Q_GADGET QML_FOREIGN(SingleUsePackGoodItem) QML_NAMED_ELEMENT(SingleUsePackGood) };
struct SarvoTagManagerInfo { Q_GADGET QML_FOREIGN(TagManagerItem) QML_NAMED_ELEMENT(TagManager) };
// View belongs to the QML name alone, as with GigyaView and AnylineScanView; the class says just
// Item.
struct SarvoWikitudeArViewInfo { Q_GADGET QML_FOREIGN(WikitudeItem) QML_NAMED_ELEMENT(WikitudeArView) };
