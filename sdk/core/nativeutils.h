/*
 * Declares a QObject that QML drives in two ways: state is read through properties with change
 * signals, and actions are slots or invokable methods. The dialog slots return nothing; their
 * answers arrive through the matching finished signals, so a handler must be connected before the
 * slot is called. Some getters return stored fields, while contacts, phone number and gallery
 * photos are fixed empty answers. Service discovery and NFC sessions have separate start and stop
 * calls, with their own signals for what they find.
 */
#pragma once

#include "edgeinset.h"

#include <QColor>
#include <QDate>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;
class ServiceBrowser;

// The one object through which QML reaches native platform services: dialogs, URLs and mail,
// the keychain, status bar, safe-area insets and screen orientation. Services that only
// mobile platforms offer answer neutrally on the desktop.
class NativeUtils : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool displaySleepEnabled READ displaySleepEnabled WRITE setDisplaySleepEnabled NOTIFY
                   displaySleepEnabledChanged)
    Q_PROPERTY(EdgeInset safeAreaInsets READ safeAreaInsets NOTIFY safeAreaInsetsChanged)
    Q_PROPERTY(ScreenOrientation preferredScreenOrientation READ preferredScreenOrientation WRITE
                   setPreferredScreenOrientation NOTIFY preferredScreenOrientationChanged)
    Q_PROPERTY(
        ScreenOrientation screenOrientation READ screenOrientation NOTIFY screenOrientationChanged)
    Q_PROPERTY(SoftInputMode softInputMode READ softInputMode WRITE setSoftInputMode NOTIFY
                   softInputModeChanged)
    Q_PROPERTY(QVariantList contacts READ contacts NOTIFY contactsChanged)
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY phoneNumberChanged)
    Q_PROPERTY(QVariantList galleryPhotos READ galleryPhotos NOTIFY galleryPhotosChanged)
    Q_PROPERTY(QString connectionType READ connectionType NOTIFY connectionTypeChanged)
    Q_PROPERTY(bool nfcSessionActive READ nfcSessionActive NOTIFY nfcSessionActiveChanged)
    Q_PROPERTY(bool networkServiceDiscoveryActive READ networkServiceDiscoveryActive NOTIFY
                   networkServiceDiscoveryActiveChanged)

public:
    // QML passes these as plain numbers, any number; a fixed type keeps each one a value.
    enum StatusBarStyle : int {
        StatusBarStyleHidden = 0,
        StatusBarStyleWhite = 1,
        StatusBarStyleBlack = 2,
        StatusBarStyleSystem = 3,
    };
    // Puts the names into the meta-object, so that QML can write them instead of bare numbers.
    Q_ENUM(StatusBarStyle)

    enum ScreenOrientation : int {
        // Negative, so it stays apart from 0, the default that m_preferredScreenOrientation starts
        // with.
        ScreenOrientationUnspecified = -1,
        ScreenOrientationDefault = 0,
        ScreenOrientationSensor = 1,
        ScreenOrientationPortrait = 2,
        ScreenOrientationLandscape = 3,
    };
    Q_ENUM(ScreenOrientation)

    enum SoftInputMode : int {
        SoftInputModeUnspecified = 0,
        SoftInputModeAdjustResize = 1,
        SoftInputModeAdjustPan = 2,
        SoftInputModeAdjustNothing = 3,
    };
    Q_ENUM(SoftInputMode)

    explicit NativeUtils(QQmlEngine *engine, QObject *parent = nullptr);
    ~NativeUtils() override;

    bool displaySleepEnabled() const { return m_displaySleepEnabled; }
    void setDisplaySleepEnabled(bool enabled);
    EdgeInset safeAreaInsets() const { return m_safeAreaInsets; }
    ScreenOrientation preferredScreenOrientation() const { return m_preferredScreenOrientation; }
    void setPreferredScreenOrientation(ScreenOrientation orientation);
    // Unlike the preferred orientation, the current one has no field in this class, so its
    // definition must work it out at each read.
    ScreenOrientation screenOrientation() const;
    SoftInputMode softInputMode() const { return m_softInputMode; }
    void setSoftInputMode(SoftInputMode mode);
    // An empty list rather than an invalid value, so QML can still read its length, which is 0, or
    // use it as a model.
    QVariantList contacts() const { return QVariantList(); }
    QString phoneNumber() const { return QString(); }
    QVariantList galleryPhotos() const { return QVariantList(); }
    QString connectionType() const { return m_connectionType; }
    bool nfcSessionActive() const { return m_nfcSessionActive; }
    // There is no flag for this among the fields; the record of a running search is
    // m_serviceBrowser.
    bool networkServiceDiscoveryActive() const;

    // How a screen's orientation reads to QML: only portrait and landscape are told apart.
    static ScreenOrientation screenOrientationFor(Qt::ScreenOrientation orientation);

    // The schemes openUrl hands to the desktop; anything else could start programs or reach
    // into the system (javascript:, smb:, desktop-file launchers and the like).
    static bool isSafeToOpen(const QUrl &url);

signals:
    void displaySleepEnabledChanged(bool enabled);
    void safeAreaInsetsChanged(EdgeInset safeAreaInsets);
    // None of the finished signals names the call it answers. As each dialog is modal and emits
    // before its slot returns, an answer belongs to the call still in progress.
    void textInputFinished(bool accepted, QString enteredText);
    void messageBoxFinished(bool accepted);
    void alertDialogFinished(bool accepted);
    void alertSheetFinished(int index);
    void imagePickerFinished(bool accepted, QString path);
    // A list even for a single file, because displayFilePicker can allow several to be selected.
    void filePickerFinished(bool accepted, QStringList files);
    void cameraPickerFinished(bool accepted, QString path);
    void datePickerFinished(bool accepted, QDate date);
    void statusBarHeightChanged(double height);
    void statusBarTapped();
    // Carries no value, so a C++ receiver must read screenOrientation() again.
    void screenOrientationChanged();
    void preferredScreenOrientationChanged();
    void contactsChanged();
    void phoneNumberChanged();
    void galleryPhotosChanged();
    void softInputModeChanged();
    void connectionTypeChanged();
    void nfcSessionActiveChanged(bool active);
    void nfcNdefPayloadDetected(QString payload, QString tagId);
    void nfcNdefError(QString reason);
    void networkServiceDiscovered(QVariantMap serviceData);
    void networkServiceRemoved(QVariantMap serviceData);
    void networkServiceDiscoveryFailed(QVariantMap errorData);
    void networkServiceDiscoveryActiveChanged();

public slots:
    // Dialogs: each runs modally and emits its answer before returning.
    void displayMessageBox(const QString &title, const QString &description = QString(),
                           int buttons = 1);
    void displayAlertDialog(const QString &title, const QString &description = QString(),
                            const QString &okButtonTitle = QString(),
                            const QString &cancelButtonTitle = QString());
    // Here description has no default, so QML must pass at least a title and a description; moc
    // offers a shorter form for each trailing argument that does have one.
    void displayTextInput(const QString &title, const QString &description,
                          const QString &placeholder = QString(), const QString &text = QString(),
                          const QString &okButtonTitle = QString(),
                          const QString &cancelButtonTitle = QString());
    void displayDatePicker();
    // The overloads are told apart by argument count: one date gives the starting day, three add
    // the earliest and the latest.
    void displayDatePicker(const QDate &initialDate);
    void displayDatePicker(const QDate &initialDate, const QDate &minDate, const QDate &maxDate);
    void displayImagePicker(const QString &title);
    void displayFilePicker(const QString &title = QString(), const QString &path = QString(),
                           const QString &filter = QString(),
                           const QString &selectedFilter = QString(), bool selectMultiple = false);
    void displayAlertSheet(const QString &title, const QStringList &items, bool cancelable);
    void displayCameraPicker();

    bool openUrl(const QString &urlString);
    // Variants, so that a text given empty ("" from QML) is told from one left out or null.
    void sendEmail(const QString &to, const QVariant &subject = QVariant(),
                   const QVariant &message = QVariant());
    void clearComponentCache();

    // These three have empty bodies, so shared QML may call them without testing the platform
    // first; no signal follows.
    void vibrate() { }
    void provideSelectionFeedback() { }
    void provideImpactFeedback() { }
    void share(const QString &text, const QString &url);
    bool storeContacts(const QString &vCard);
    QVariantList getContacts(bool includeAllNumbers = false);
    QVariantList getContactsAllNumbers() { return QVariantList(); }
    QString getPhoneNumber() { return QString(); }
    QString getPhoneCountryIso() { return QString(); }
    bool openApp(const QString &launchParam);

    // True when the secure store kept the value.
    bool setKeychainValue(const QString &identifier, const QString &value);
    QString getKeychainValue(const QString &identifier);
    void clearKeychainValue(const QString &identifier);

    // The connectionType property has no WRITE, so QML cannot assign to it; this slot is how a
    // caller supplies a new value.
    void setConnectionType(const QString &type);

    // Network service discovery: browses for services of a DNS service-discovery type and
    // reports each one resolved. An empty domain means the local link.
    void startNetworkServiceDiscovery(const QString &serviceType,
                                      const QString &domain = QString());
    void stopNetworkServiceDiscovery();

public:
    // Reads the same field as the connectionType property. A QML binding on this call is not
    // re-evaluated by connectionTypeChanged; a binding on the property is.
    Q_INVOKABLE QString getConnectionType() const { return m_connectionType; }
    Q_INVOKABLE void setNewParent(QObject *child, QObject *newParent = nullptr);
    Q_INVOKABLE void setWindowColor(const QColor &color);
    Q_INVOKABLE void setStatusBarStyle(NativeUtils::StatusBarStyle style);
    // Zero lets a layout that adds the bar's height to its top margin work unchanged where there
    // is no bar.
    Q_INVOKABLE int statusBarHeight() const { return 0; }
    Q_INVOKABLE void setStatusBarTapEnabled(bool enabled);
    Q_INVOKABLE void setStatusBarOpacity(float opacity);
    Q_INVOKABLE QString deviceModel() const;
    Q_INVOKABLE QString deviceManufacturer() const;
    Q_INVOKABLE bool isNfcAvailable();
    Q_INVOKABLE void startNfcNdefSession(const QString &message = QString());
    Q_INVOKABLE void stopNfcNdefSession();
    Q_INVOKABLE void setNfcSessionActive(bool active);
    // The sides run counter-clockwise from the top, not in the CSS order: (20, 0, 10, 0) means 20
    // at the top and 10 at the bottom.
    Q_INVOKABLE void setSimulatedEdgeInset(float top, float left, float bottom, float right);
    Q_INVOKABLE void fetchGalleryPhotos() { }
    // Returns nothing, so a result can reach the caller only through jsCallback. Left out, that
    // argument is an undefined QJSValue, which must be tested with isCallable() before a call.
    Q_INVOKABLE void getCachedAssetPath(const QString &localIdentifer,
                                        const QJSValue &jsCallback = QJSValue());

private:
    void connectFirstScreen();
    bool canShowDialogs() const;

    // Turns null by itself when the engine is destroyed, so check it before each use.
    QPointer<QQmlEngine> m_engine;
    bool m_displaySleepEnabled = false;
    EdgeInset m_safeAreaInsets;
    ScreenOrientation m_preferredScreenOrientation = ScreenOrientationDefault;
    SoftInputMode m_softInputMode = SoftInputModeUnspecified;
    QString m_connectionType;
    bool m_nfcSessionActive = false;
    // The running search, null when none runs.
    QPointer<ServiceBrowser> m_serviceBrowser;
};
