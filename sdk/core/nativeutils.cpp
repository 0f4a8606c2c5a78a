/*
 * Gives scripts desktop answers to device features: opening URLs and mail, keychain values,
 * dialogs, a network service search, and fixed replies for what the desktop lacks. Methods that
 * open a dialog first ask canShowDialogs(), then block in the dialog and report through their
 * finished signal, which carries a refusal when no dialog can be shown. A running search is the
 * browser held in m_serviceBrowser, whose presence alone means "active"; starting sets it, while
 * stopping and the failure handler installed by the constructor clear it.
 */
#include "nativeutils.h"

#include "linux/secretstore.h"
#include "linux/servicebrowser.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

constexpr int safeAreaReemissionDelayMs = 500;
// Passed to qWarning() as the format string itself, so it must stay free of percent signs.
const char nfcWarning[] = "Warning: NFC NDEF not supported on this platform.";

// A null value would drop the "=" of the query item; an empty text keeps it.
QString mailQueryValue(const QString &text)
{
    // Separators are encoded too: "a&b" becomes "a%26b" and cannot begin another query item.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
    return encoded.isNull() ? QStringLiteral("") : encoded;
}

} // namespace

NativeUtils::NativeUtils(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_connectionType(QStringLiteral("unknown"))
{
    // Relies on m_engine from the initialiser list: the call publishes platformStatusBarVisible to
    // QML.
    setStatusBarStyle(StatusBarStyleHidden);
    connectFirstScreen();
    // A failed search is over, whoever announces the failure.
    connect(this, &NativeUtils::networkServiceDiscoveryFailed, this, [this]() {
        // The member is cleared before stop(), so whatever runs during the shutdown already sees
        // the search as inactive. With no search running, a failure signal changes nothing here.
        if (ServiceBrowser *browser = m_serviceBrowser) {
            m_serviceBrowser = nullptr;
            browser->stop();
            browser->deleteLater();
        }
    });
}

NativeUtils::~NativeUtils()
{
    // No event of a running search may reach this object once it is gone.
    if (m_serviceBrowser)
        m_serviceBrowser->disconnect(this);
}

// Follows the screen that is first in the list at the time of the call; with no screen nothing is
// connected.
void NativeUtils::connectFirstScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    QScreen *screen = screens.first();
    connect(screen, &QScreen::primaryOrientationChanged, this,
            &NativeUtils::screenOrientationChanged);
    // The platform settles its insets only after the rotation, so they are announced again
    // a little later; every change gets its own announcement.
    connect(screen, &QScreen::orientationChanged, this, [this]() {
        // The insets are read when the timer fires, not when the screen turns: rotations at 0 and
        // 200 ms are announced at 500 and 700 ms, each with the insets of that moment. Having this
        // object as context, a pending timer does nothing once the object is gone.
        QTimer::singleShot(safeAreaReemissionDelayMs, this,
                           [this]() { emit safeAreaInsetsChanged(m_safeAreaInsets); });
    });
}

// Properties

void NativeUtils::setDisplaySleepEnabled(bool enabled)
{
    // The early return keeps a binding that writes the same value back from raising another
    // signal.
    if (m_displaySleepEnabled == enabled)
        return;
    m_displaySleepEnabled = enabled;
    emit displaySleepEnabledChanged(enabled);
}

void NativeUtils::setPreferredScreenOrientation(ScreenOrientation orientation)
{
    if (m_preferredScreenOrientation == orientation)
        return;
    // The value is stored and announced despite the warning, so a script reads back what it set.
    qWarning("Error: preferredScreenOrientation not supported on desktop platforms");
    m_preferredScreenOrientation = orientation;
    emit preferredScreenOrientationChanged();
}

NativeUtils::ScreenOrientation NativeUtils::screenOrientation() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return ScreenOrientationDefault;
    return screenOrientationFor(screens.first()->primaryOrientation());
}

NativeUtils::ScreenOrientation NativeUtils::screenOrientationFor(Qt::ScreenOrientation orientation)
{
    // Upright and inverted variants are folded together, so a turn by 180 degrees gives the same
    // answer. Qt::PrimaryOrientation names no direction and ends in the default.
    switch (orientation) {
    case Qt::PortraitOrientation:
    case Qt::InvertedPortraitOrientation:
        return ScreenOrientationPortrait;
    case Qt::LandscapeOrientation:
    case Qt::InvertedLandscapeOrientation:
        return ScreenOrientationLandscape;
    default:
        return ScreenOrientationDefault;
    }
}

void NativeUtils::setSoftInputMode(SoftInputMode mode)
{
    if (m_softInputMode == mode)
        return;
    m_softInputMode = mode;
    emit softInputModeChanged();
}

void NativeUtils::setConnectionType(const QString &type)
{
    if (m_connectionType == type)
        return;
    m_connectionType = type;
    emit connectionTypeChanged();
}

void NativeUtils::setNfcSessionActive(bool active)
{
    if (m_nfcSessionActive == active)
        return;
    m_nfcSessionActive = active;
    emit nfcSessionActiveChanged(active);
}

void NativeUtils::setSimulatedEdgeInset(float top, float left, float bottom, float right)
{
    // There is no comparison with the old insets: setting equal values emits again. The stored
    // insets are also what the delayed announcement after a rotation sends.
    m_safeAreaInsets = EdgeInset(top, left, bottom, right);
    emit safeAreaInsetsChanged(m_safeAreaInsets);
}

// URLs and mail

bool NativeUtils::isSafeToOpen(const QUrl &url)
{
    // This is an allow list: a scheme not named below, or an empty one, ends in the final false.
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto"))
        return true;
    if (scheme == QLatin1String("file")) {
        // Documents and folders open in their viewer; a program would be started instead.
        const QFileInfo info(url.toLocalFile());
        // Folders are tested first because they normally carry the execute permission too, there
        // meaning that they may be entered. A path that does not exist is not executable and
        // passes.
        return info.isDir() || !info.isExecutable();
    }
    return false;
}

bool NativeUtils::openUrl(const QString &urlString)
{
    // TolerantMode repairs slips such as an unencoded space but adds no scheme, so a bare host
    // name parses as a relative path and is refused below.
    const QUrl url(urlString, QUrl::TolerantMode);
    if (!isSafeToOpen(url)) {
        // The scheme alone is logged: the rest of a URL may carry tokens.
        qWarning("NativeUtils.openUrl(): not handing a URL with the scheme \"%s\" to the desktop",
                 qPrintable(url.scheme()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void NativeUtils::sendEmail(const QString &to, const QVariant &subject, const QVariant &message)
{
    QUrl url(QStringLiteral("mailto:") + to, QUrl::TolerantMode);
    QUrlQuery query;
    // A null QVariant leaves its item out, while an empty text stays as an empty item: subject "Hi
    // all" and message "" give "subject=Hi%20all&body=". Once there is an item, setQuery()
    // replaces any query that came with the address.
    if (!subject.isNull())
        query.addQueryItem(QStringLiteral("subject"), mailQueryValue(subject.toString()));
    if (!message.isNull())
        query.addQueryItem(QStringLiteral("body"), mailQueryValue(message.toString()));
    // Without items the address is kept exactly as given, including a query of its own.
    if (!query.isEmpty())
        url.setQuery(query);
    QDesktopServices::openUrl(url);
}

void NativeUtils::clearComponentCache()
{
    if (m_engine)
        m_engine->clearComponentCache();
}

// Keychain

bool NativeUtils::setKeychainValue(const QString &identifier, const QString &value)
{
    QString error;
    // The failure is logged with the store's error text only; identifier and value stay out of the
    // log.
    if (SecretStore().store(identifier, value, &error))
        return true;
    qWarning().noquote() << "NativeUtils: the secure store did not keep a keychain value:"
                         << error;
    return false;
}

QString NativeUtils::getKeychainValue(const QString &identifier)
{
    QString value;
    QString error;
    // A failed lookup is logged and answers a null string. After a successful one `value` is
    // returned as the store left it, so it is also null if nothing was written.
    if (!SecretStore().lookup(identifier, &value, &error)) {
        qWarning().noquote() << "NativeUtils: the secure store did not answer:" << error;
        return QString();
    }
    return value;
}

void NativeUtils::clearKeychainValue(const QString &identifier)
{
    QString error;
    if (!SecretStore().remove(identifier, &error))
        qWarning().noquote() << "NativeUtils: the secure store did not remove a keychain value:"
                             << error;
}

// Desktop stubs

void NativeUtils::share(const QString &text, const QString &url)
{
    Q_UNUSED(text)
    Q_UNUSED(url)
}

bool NativeUtils::storeContacts(const QString &vCard)
{
    Q_UNUSED(vCard)
    return false;
}

QVariantList NativeUtils::getContacts(bool includeAllNumbers)
{
    Q_UNUSED(includeAllNumbers)
    return QVariantList();
}

bool NativeUtils::openApp(const QString &launchParam)
{
    Q_UNUSED(launchParam)
    return false;
}

void NativeUtils::setNewParent(QObject *child, QObject *newParent)
{
    Q_UNUSED(child)
    Q_UNUSED(newParent)
}

void NativeUtils::setWindowColor(const QColor &color) { Q_UNUSED(color) }

void NativeUtils::setStatusBarStyle(NativeUtils::StatusBarStyle style)
{
    // The result is the same for each style. The property sits in the engine's root context, where
    // QML documents can read it by name.
    Q_UNUSED(style)
    // A desktop window has no status bar to show, whatever the style asks for.
    if (m_engine)
        m_engine->rootContext()->setContextProperty(QStringLiteral("platformStatusBarVisible"),
                                                    false);
}

void NativeUtils::setStatusBarTapEnabled(bool enabled) { Q_UNUSED(enabled) }

void NativeUtils::setStatusBarOpacity(float opacity) { Q_UNUSED(opacity) }

QString NativeUtils::deviceModel() const { return QStringLiteral("unknown"); }

QString NativeUtils::deviceManufacturer() const { return QStringLiteral("unknown"); }

bool NativeUtils::isNfcAvailable()
{
    qWarning(nfcWarning);
    return false;
}

void NativeUtils::startNfcNdefSession(const QString &message)
{
    Q_UNUSED(message)
    qWarning(nfcWarning);
}

void NativeUtils::stopNfcNdefSession() { qWarning(nfcWarning); }

void NativeUtils::getCachedAssetPath(const QString &localIdentifer, const QJSValue &jsCallback)
{
    Q_UNUSED(localIdentifer)
    Q_UNUSED(jsCallback)
}

// Dialogs. Each runs in a nested event loop, in which anything may happen, including the
// destruction of this object or of the dialog itself; both are watched.

bool NativeUtils::canShowDialogs() const
{
    // Widgets need a QApplication, and a program running on a plain QGuiApplication fails this
    // cast. Callers must then emit their finished signal themselves, since scripts get the outcome
    // from that signal.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    qWarning("NativeUtils: native dialogs need a QApplication; answering as cancelled");
    return false;
}

void NativeUtils::displayMessageBox(const QString &title, const QString &description, int buttons)
{
    if (!canShowDialogs()) {
        emit messageBoxFinished(false);
        return;
    }
    // Taken before exec(), while this object surely exists; afterwards no member may be touched
    // until `self` has been checked.
    const QPointer<NativeUtils> self(this);
    // OK is present in any case and the bit of value 2 adds Cancel: 1 gives OK alone, 3 gives
    // both.
    const bool withCancel = buttons & 2;
    QPointer<QMessageBox> box = new QMessageBox;
    box->setText(title);
    box->setInformativeText(description);
    box->setStandardButtons(withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box->exec();
    // This answer stands if the box was destroyed during exec(). A box with OK alone reports true
    // however it was closed; with Cancel, only a click on OK does.
    bool accepted = !withCancel;
    if (box) {
        if (withCancel)
            accepted = box->clickedButton() == box->button(QMessageBox::Ok);
        delete box;
    }
    if (self)
        emit messageBoxFinished(accepted);
}

void NativeUtils::displayAlertDialog(const QString &title, const QString &description,
                                     const QString &okButtonTitle, const QString &cancelButtonTitle)
{
    if (!canShowDialogs()) {
        emit alertDialogFinished(false);
        return;
    }
    const QPointer<NativeUtils> self(this);
    QPointer<QMessageBox> box = new QMessageBox;
    box->setText(title);
    box->setInformativeText(description);
    QAbstractButton *okButton = nullptr;
    QAbstractButton *cancelButton = nullptr;
    // A cancel title counts only together with an OK title: "" and "No" give a single standard
    // button, "Yes" and "No" give both.
    if (okButtonTitle.isEmpty()) {
        box->setStandardButtons(QMessageBox::Ok);
        okButton = box->button(QMessageBox::Ok);
    } else {
        okButton = box->addButton(okButtonTitle, QMessageBox::AcceptRole);
        if (!cancelButtonTitle.isEmpty())
            cancelButton = box->addButton(cancelButtonTitle, QMessageBox::RejectRole);
    }
    box->exec();
    bool accepted = !cancelButton;
    if (box) {
        // The buttons belong to the box, so they are compared only while it exists. Without a
        // cancel button, any way of closing counts as accepted.
        if (cancelButton)
            accepted = box->clickedButton() == okButton;
        delete box;
    }
    if (self)
        emit alertDialogFinished(accepted);
}

void NativeUtils::displayTextInput(const QString &title, const QString &description,
                                   const QString &placeholder, const QString &text,
                                   const QString &okButtonTitle, const QString &cancelButtonTitle)
{
    // The placeholder serves as real initial text: with text "" and placeholder "Name" the field
    // starts as "Name", and that is reported if the user changes nothing.
    const QString initialText = text.isEmpty() ? placeholder : text;
    if (!canShowDialogs()) {
        emit textInputFinished(false, initialText);
        return;
    }
    const QPointer<NativeUtils> self(this);
    QPointer<QInputDialog> dialog = new QInputDialog;
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Normal);
    dialog->setWindowTitle(title);
    dialog->setLabelText(description);
    dialog->setTextValue(initialText);
    if (!okButtonTitle.isEmpty())
        dialog->setOkButtonText(okButtonTitle);
    if (!cancelButtonTitle.isEmpty())
        dialog->setCancelButtonText(cancelButtonTitle);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QString enteredText = initialText;
    if (dialog) {
        // The text is read before the dialog is deleted and is reported after a cancel as well, so
        // receivers must look at the accepted flag.
        enteredText = dialog->textValue();
        delete dialog;
    }
    if (self)
        emit textInputFinished(accepted, enteredText);
}

// Invalid dates mean that no limit is applied.
void NativeUtils::displayDatePicker() { displayDatePicker(QDate::currentDate(), QDate(), QDate()); }

void NativeUtils::displayDatePicker(const QDate &initialDate)
{
    displayDatePicker(initialDate, QDate(), QDate());
}

void NativeUtils::displayDatePicker(const QDate &initialDate, const QDate &minDate,
                                    const QDate &maxDate)
{
    if (!canShowDialogs()) {
        emit datePickerFinished(false, initialDate);
        return;
    }
    const QPointer<NativeUtils> self(this);
    QPointer<QDialog> dialog = new QDialog;
    auto *layout = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    // Selected before the limits are set, because the calendar moves a selection that a limit
    // excludes: 10 May with a minimum of 15 May starts at 15 May.
    calendar->setSelectedDate(initialDate);
    if (minDate.isValid())
        calendar->setMinimumDate(minDate);
    if (maxDate.isValid())
        calendar->setMaximumDate(maxDate);
    auto *okButton = new QPushButton(tr("Ok"), dialog);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(calendar);
    layout->addWidget(okButton);
    dialog->setModal(true);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QDate date = initialDate;
    if (dialog) {
        // The calendar is a child of the dialog and may be read only while the dialog exists;
        // otherwise initialDate is reported.
        date = calendar->selectedDate();
        delete dialog;
    }
    if (self)
        emit datePickerFinished(accepted, date);
}

void NativeUtils::displayImagePicker(const QString &title)
{
    if (!canShowDialogs()) {
        emit imagePickerFinished(false, QString());
        return;
    }
    const QPointer<NativeUtils> self(this);
    const QString fileName = QFileDialog::getOpenFileName(
        nullptr, title, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Images (*.png *.xpm *.jpg)"), nullptr, QFileDialog::Options());
    const QString path = fileName.isEmpty() ? QString() : QUrl::fromLocalFile(fileName).toString();
    if (self)
        emit imagePickerFinished(!path.isEmpty(), path);
}

void NativeUtils::displayFilePicker(const QString &title, const QString &path,
                                    const QString &filter, const QString &selectedFilter,
                                    bool selectMultiple)
{
    if (!canShowDialogs()) {
        emit filePickerFinished(false, QStringList());
        return;
    }
    const QPointer<NativeUtils> self(this);
    QString chosenFilter = selectedFilter;
    QStringList chosen;
    if (selectMultiple) {
        chosen = QFileDialog::getOpenFileNames(nullptr, title, path, filter, &chosenFilter,
                                               QFileDialog::Options());
    } else {
        const QString fileName = QFileDialog::getOpenFileName(
            nullptr, title, path, filter, &chosenFilter, QFileDialog::Options());
        // Cancelling returns an empty name, which must not enter the list, because the signal
        // reports success when the list has entries.
        if (!fileName.isEmpty())
            chosen.append(fileName);
    }
    QStringList files;
    files.reserve(chosen.size());
    for (const QString &fileName : std::as_const(chosen))
        files.append(QStringLiteral("file://") + fileName);
    if (self)
        emit filePickerFinished(!files.isEmpty(), files);
}

void NativeUtils::displayAlertSheet(const QString &title, const QStringList &items, bool cancelable)
{
    Q_UNUSED(title)
    Q_UNUSED(items)
    Q_UNUSED(cancelable)
    qWarning("Error: displayAlertSheet() not implemented on desktop platforms");
    // Answered at once with -1, which is no index into the items, so a script waiting for the
    // signal still gets one.
    emit alertSheetFinished(-1);
}

void NativeUtils::displayCameraPicker()
{
    qWarning("Error: displayCameraPicker() not implemented on desktop platforms");
    emit cameraPickerFinished(false, QString());
}

bool NativeUtils::networkServiceDiscoveryActive() const
{
    return !m_serviceBrowser.isNull();
}

void NativeUtils::startNetworkServiceDiscovery(const QString &serviceType, const QString &domain)
{
    if (m_serviceBrowser) {
        qWarning("NativeUtils: network service discovery already active. Use "
                 "stopServiceDiscovery() before starting another search.");
        return;
    }
    auto *browser = new ServiceBrowser(this);
    connect(browser, &ServiceBrowser::searchStarted, this,
            &NativeUtils::networkServiceDiscoveryActiveChanged);
    // After stopNetworkServiceDiscovery() the member is already cleared, hence the captured
    // pointer, and receivers read the search as inactive. The browser is still emitting here, so
    // it is deleted later rather than at once.
    connect(browser, &ServiceBrowser::searchStopped, this, [this, browser]() {
        emit networkServiceDiscoveryActiveChanged();
        browser->deleteLater();
    });
    connect(browser, &ServiceBrowser::searchFailed, this, [this, browser](const QVariantMap &data) {
        // Disconnected first: the failure signal runs the constructor's handler, which calls
        // stop(), and a searchStopped caused by that must not be handled as a regular end.
        browser->disconnect(this);
        emit networkServiceDiscoveryFailed(data);
        browser->deleteLater();
    });
    connect(browser, &ServiceBrowser::serviceDiscovered, this,
            &NativeUtils::networkServiceDiscovered);
    connect(browser, &ServiceBrowser::serviceRemoved, this, &NativeUtils::networkServiceRemoved);
    // Set before start(), so that a search that begins or fails within that call finds it:
    // receivers of searchStarted read it as active, and the failure handler has a browser to
    // clear.
    m_serviceBrowser = browser;
    browser->start(serviceType, domain);
}

void NativeUtils::stopNetworkServiceDiscovery()
{
    if (!m_serviceBrowser) {
        qWarning("NativeUtils: network service discovery not active. Use "
                 "startServiceDiscovery() to start searching.");
        return;
    }
    // With the member cleared, a new search with its own browser may begin before this one has
    // confirmed its end; the searchStopped handler deletes the old browser.
    ServiceBrowser *browser = m_serviceBrowser;
    m_serviceBrowser = nullptr;
    // The change of the active state is announced with the browser's confirmation.
    browser->stop();
}
