/*
 * Checks how NativeUtils behaves on a desktop, both called from C++ and from QML. Every test and
 * every data row gets a fresh engine with the utilities published as "nativeUtils", and evaluate()
 * runs an expression against it. URLs that would leave the program are routed into a catcher, so
 * tests compare what would have been opened. Any warning a test has not announced with
 * ignoreMessage() fails it, so the tests also pin down when the code stays silent. Tests that turn
 * or resize the screen must restore it, since the screen is shared by the whole run.
 */
#include "nativeutils.h"
#include "tundofileutils.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <limits>

namespace {

// Takes the URLs that would go to the desktop, so that no test ever starts a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In order of arrival. The catcher lives as long as the test object, so init() empties this
    // before each test.
    QList<QUrl> urls;

public slots:
    // Called by its name "open" through the meta-object, so it has to remain a slot that takes one
    // QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

// Also lists schemes that openUrl() is expected to refuse. If one got through, it would land in
// the catcher and fail the test instead of reaching the desktop.
const QStringList caughtSchemes = { QStringLiteral("http"),       QStringLiteral("https"),
                                    QStringLiteral("mailto"),     QStringLiteral("file"),
                                    QStringLiteral("javascript"), QStringLiteral("smb"),
                                    QStringLiteral("ftp"),        QStringLiteral("") };

} // namespace

class TestNativeUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void edgeInsetEquality_data();
    void edgeInsetEquality();

    void initialState();
    void statusBarStyleKeepsStatusBarHidden_data();
    void statusBarStyleKeepsStatusBarHidden();
    void plainSetters();
    void preferredScreenOrientationWarnsOnChange();
    void simulatedEdgeInset();
    void screenOrientationFor_data();
    void screenOrientationFor();
    void screenOrientationFollowsFirstScreen();
    void orientationChangeReannouncesInsets();
    void desktopStubs();
    void nfcWarns();

    void openUrl_data();
    void openUrl();
    void openFileGoesThroughOpenUrl();
    void sendEmail_data();
    void sendEmail();
    void clearComponentCache();
    void reachableFromQml();

private:
    QVariant evaluate(const QString &expression);

    QQmlEngine *m_engine = nullptr;
    NativeUtils *m_nativeUtils = nullptr;
    UrlCatcher m_catcher;
};

void TestNativeUtils::init()
{
    // The pattern matches every message. QtTest forgets it when a test function ends, so it is set
    // anew each time.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = new QQmlEngine;
    // cleanup() deletes only the engine and then merely clears this pointer, so the object must
    // not be used once the engine is gone.
    m_nativeUtils = new NativeUtils(m_engine, m_engine);
    m_engine->rootContext()->setContextProperty(QStringLiteral("nativeUtils"), m_nativeUtils);
    m_catcher.urls.clear();
    for (const QString &scheme : caughtSchemes)
        QDesktopServices::setUrlHandler(scheme, &m_catcher, "open");
}

void TestNativeUtils::cleanup()
{
    for (const QString &scheme : caughtSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
    delete m_engine;
    m_engine = nullptr;
    m_nativeUtils = nullptr;
}

// Answers the value of a QML expression. The text goes in as UTF-8, which the sendEmail() row with
// umlauts depends on. A JavaScript array comes back as a variant that callers unpack with
// toList().
QVariant TestNativeUtils::evaluate(const QString &expression)
{
    QQmlComponent component(m_engine);
    // Evaluated once on completion, not as a binding, so that calls with effects run once.
    component.setData("import QtQml\nQtObject { property var result\n"
                      "Component.onCompleted: result = ("
                          + expression.toUtf8() + ") }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // The expression did not compile. This warning alone fails the test, because init() allows
    // none that are not announced.
    if (!object) {
        qWarning() << component.errors();
        return QVariant();
    }
    return object->property("result");
}

void TestNativeUtils::edgeInsetEquality_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::addColumn<EdgeInset>("a");
    QTest::addColumn<EdgeInset>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("empty") << EdgeInset() << EdgeInset(0, 0, 0, 0) << true;
    QTest::newRow("same") << EdgeInset(44, 0, 34, 0) << EdgeInset(44, 0, 34, 0) << true;
    QTest::newRow("top differs") << EdgeInset(1, 0, 0, 0) << EdgeInset() << false;
    QTest::newRow("left differs") << EdgeInset(0, 1, 0, 0) << EdgeInset() << false;
    QTest::newRow("bottom differs") << EdgeInset(0, 0, 1, 0) << EdgeInset() << false;
    QTest::newRow("right differs") << EdgeInset(0, 0, 0, 1) << EdgeInset() << false;
    // The same four numbers in other places are not equal. The order is top, left, bottom, right.
    QTest::newRow("order matters") << EdgeInset(1, 2, 3, 4) << EdgeInset(4, 3, 2, 1) << false;
    // Negative and positive zero compare equal as floats although their bits differ, so comparing
    // raw memory would fail here.
    QTest::newRow("zero signs") << EdgeInset(-0.0f, 0, 0, 0) << EdgeInset() << true;
    // NaN is unequal even to itself, so two insets that look the same still differ.
    QTest::newRow("NaN") << EdgeInset(nan, 0, 0, 0) << EdgeInset(nan, 0, 0, 0) << false;
}

void TestNativeUtils::edgeInsetEquality()
{
    QFETCH(EdgeInset, a);
    QFETCH(EdgeInset, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
    // QVariant uses the type's own operator== here, so property values and signal arguments
    // compare the same way as plain insets.
    QCOMPARE(QVariant::fromValue(a) == QVariant::fromValue(b), equal);
    EdgeInset copy;
    copy = a;
    // In the NaN row a perfect copy still compares unequal to its source, so that row is let
    // through by isnan().
    QCOMPARE(copy.top() == a.top() || std::isnan(a.top()), true);
    QCOMPARE(EdgeInset(a).bottom(), a.bottom());
}

void TestNativeUtils::initialState()
{
    QCOMPARE(m_nativeUtils->displaySleepEnabled(), false);
    QCOMPARE(m_nativeUtils->safeAreaInsets(), EdgeInset(0, 0, 0, 0));
    QCOMPARE(m_nativeUtils->connectionType(), QStringLiteral("unknown"));
    QCOMPARE(m_nativeUtils->getConnectionType(), QStringLiteral("unknown"));
    QCOMPARE(m_nativeUtils->preferredScreenOrientation(), NativeUtils::ScreenOrientationDefault);
    QCOMPARE(m_nativeUtils->softInputMode(), NativeUtils::SoftInputModeUnspecified);
    QCOMPARE(m_nativeUtils->nfcSessionActive(), false);
    QCOMPARE(m_nativeUtils->networkServiceDiscoveryActive(), false);
    const QVariant visible
        = m_engine->rootContext()->contextProperty(QStringLiteral("platformStatusBarVisible"));
    // The type is checked as well as the value: a property that was never set would be an invalid
    // variant, and toBool() gives false for that too.
    QCOMPARE(visible.metaType(), QMetaType::fromType<bool>());
    QCOMPARE(visible.toBool(), false);
    // If the name were unknown to QML, the expression would raise a ReferenceError instead of
    // giving false.
    QCOMPARE(evaluate(QStringLiteral("platformStatusBarVisible")), QVariant(false));
}

void TestNativeUtils::statusBarStyleKeepsStatusBarHidden_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("hidden") << int(NativeUtils::StatusBarStyleHidden);
    QTest::newRow("white") << int(NativeUtils::StatusBarStyleWhite);
    QTest::newRow("black") << int(NativeUtils::StatusBarStyleBlack);
    QTest::newRow("system") << int(NativeUtils::StatusBarStyleSystem);
    // No declared style is meant here; the number is cast to the enum as it is, and the status bar
    // must be hidden all the same.
    QTest::newRow("out of range") << 17;
}

void TestNativeUtils::statusBarStyleKeepsStatusBarHidden()
{
    QFETCH(int, style);
    QQmlContext *root = m_engine->rootContext();
    // Set to true by hand first, so the false found afterwards can only come from the setter.
    root->setContextProperty(QStringLiteral("platformStatusBarVisible"), true);
    m_nativeUtils->setStatusBarStyle(NativeUtils::StatusBarStyle(style));
    QCOMPARE(root->contextProperty(QStringLiteral("platformStatusBarVisible")), QVariant(false));

    // Raised again because the call from C++ has just cleared it; otherwise the call from QML
    // would prove nothing.
    root->setContextProperty(QStringLiteral("platformStatusBarVisible"), true);
    evaluate(QStringLiteral("(nativeUtils.setStatusBarStyle(%1), 0)").arg(style));
    QCOMPARE(root->contextProperty(QStringLiteral("platformStatusBarVisible")), QVariant(false));
}

void TestNativeUtils::plainSetters()
{
    QSignalSpy sleep(m_nativeUtils, &NativeUtils::displaySleepEnabledChanged);
    m_nativeUtils->setDisplaySleepEnabled(true);
    // Repeating a value is silent. The second call leaves the count at 1, and the same is expected
    // of the setters below.
    m_nativeUtils->setDisplaySleepEnabled(true);
    QCOMPARE(sleep.count(), 1);
    QCOMPARE(sleep.at(0).at(0), QVariant(true));
    QCOMPARE(m_nativeUtils->displaySleepEnabled(), true);

    QSignalSpy mode(m_nativeUtils, &NativeUtils::softInputModeChanged);
    m_nativeUtils->setSoftInputMode(NativeUtils::SoftInputModeAdjustPan);
    m_nativeUtils->setSoftInputMode(NativeUtils::SoftInputModeAdjustPan);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(m_nativeUtils->softInputMode(), NativeUtils::SoftInputModeAdjustPan);

    QSignalSpy connection(m_nativeUtils, &NativeUtils::connectionTypeChanged);
    m_nativeUtils->setConnectionType(QStringLiteral("wifi"));
    m_nativeUtils->setConnectionType(QStringLiteral("wifi"));
    QCOMPARE(connection.count(), 1);
    QCOMPARE(m_nativeUtils->getConnectionType(), QStringLiteral("wifi"));

    // Three writes but two changes: true, true again, then false. The signals carry true and false
    // in that order.
    QSignalSpy nfc(m_nativeUtils, &NativeUtils::nfcSessionActiveChanged);
    m_nativeUtils->setNfcSessionActive(true);
    m_nativeUtils->setNfcSessionActive(true);
    m_nativeUtils->setNfcSessionActive(false);
    QCOMPARE(nfc.count(), 2);
    QCOMPARE(nfc.at(0).at(0), QVariant(true));
    QCOMPARE(nfc.at(1).at(0), QVariant(false));
}

void TestNativeUtils::preferredScreenOrientationWarnsOnChange()
{
    QSignalSpy changed(m_nativeUtils, &NativeUtils::preferredScreenOrientationChanged);
    // Covers a single message. If the repeated call below warned too, that second warning would
    // fail the test.
    QTest::ignoreMessage(QtWarningMsg,
                         "Error: preferredScreenOrientation not supported on desktop platforms");
    m_nativeUtils->setPreferredScreenOrientation(NativeUtils::ScreenOrientationPortrait);
    m_nativeUtils->setPreferredScreenOrientation(NativeUtils::ScreenOrientationPortrait);
    QCOMPARE(changed.count(), 1);
    // The wish is stored and can be read back even though the platform does not act on it.
    QCOMPARE(m_nativeUtils->preferredScreenOrientation(), NativeUtils::ScreenOrientationPortrait);
}

void TestNativeUtils::simulatedEdgeInset()
{
    QSignalSpy changed(m_nativeUtils, &NativeUtils::safeAreaInsetsChanged);
    m_nativeUtils->setSimulatedEdgeInset(44, 0, 34, 0);
    QCOMPARE(m_nativeUtils->safeAreaInsets().top(), 44.0f);
    QCOMPARE(m_nativeUtils->safeAreaInsets().bottom(), 34.0f);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<EdgeInset>(), EdgeInset(44, 0, 34, 0));

    // Unlike the plain setters, this one announces equal insets again, so the count goes from 1 to
    // 2.
    m_nativeUtils->setSimulatedEdgeInset(44, 0, 34, 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).value<EdgeInset>(), EdgeInset(44, 0, 34, 0));

    m_nativeUtils->setSimulatedEdgeInset(0, 44, 21, 44);
    QCOMPARE(m_nativeUtils->safeAreaInsets(), EdgeInset(0, 44, 21, 44));
    QCOMPARE(changed.count(), 3);
}

void TestNativeUtils::screenOrientationFor_data()
{
    QTest::addColumn<Qt::ScreenOrientation>("screen");
    QTest::addColumn<NativeUtils::ScreenOrientation>("expected");

    QTest::newRow("portrait") << Qt::PortraitOrientation << NativeUtils::ScreenOrientationPortrait;
    QTest::newRow("inverted portrait")
        << Qt::InvertedPortraitOrientation << NativeUtils::ScreenOrientationPortrait;
    QTest::newRow("landscape") << Qt::LandscapeOrientation
                               << NativeUtils::ScreenOrientationLandscape;
    QTest::newRow("inverted landscape")
        << Qt::InvertedLandscapeOrientation << NativeUtils::ScreenOrientationLandscape;
    // The primary orientation names no direction of its own, so it maps to the default.
    QTest::newRow("primary") << Qt::PrimaryOrientation << NativeUtils::ScreenOrientationDefault;
}

void TestNativeUtils::screenOrientationFor()
{
    QFETCH(Qt::ScreenOrientation, screen);
    QFETCH(NativeUtils::ScreenOrientation, expected);
    QCOMPARE(NativeUtils::screenOrientationFor(screen), expected);
}

void TestNativeUtils::screenOrientationFollowsFirstScreen()
{
    QScreen *screen = QGuiApplication::screens().value(0);
    QVERIFY(screen);
    // Kept so that the geometry can be put back at the end; later tests see the same screen.
    const QRect original = screen->geometry();
    QCOMPARE(m_nativeUtils->screenOrientation(),
             NativeUtils::screenOrientationFor(screen->primaryOrientation()));

    QSignalSpy changed(m_nativeUtils, &NativeUtils::screenOrientationChanged);
    // The screen's primary orientation follows from its shape: 600 by 1000 is taller than wide and
    // so portrait, 1000 by 600 is landscape.
    const QRect portrait(0, 0, 600, 1000);
    QWindowSystemInterface::handleScreenGeometryChange(screen, portrait, portrait);
    // QTRY_COMPARE keeps the event loop running until the count is reached, so the change may
    // arrive late.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(m_nativeUtils->screenOrientation(), NativeUtils::ScreenOrientationPortrait);
    // QML sees the enum as a plain number, hence the conversion to int.
    QCOMPARE(evaluate(QStringLiteral("nativeUtils.screenOrientation")),
             QVariant(int(NativeUtils::ScreenOrientationPortrait)));

    const QRect landscape(0, 0, 1000, 600);
    QWindowSystemInterface::handleScreenGeometryChange(screen, landscape, landscape);
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(m_nativeUtils->screenOrientation(), NativeUtils::ScreenOrientationLandscape);

    QWindowSystemInterface::handleScreenGeometryChange(screen, original, original);
    // Delivers the restored geometry now, while the objects of this test still exist.
    QCoreApplication::processEvents();
}

void TestNativeUtils::orientationChangeReannouncesInsets()
{
    QScreen *screen = QGuiApplication::screens().value(0);
    QVERIFY(screen);
    const Qt::ScreenOrientation original = screen->orientation();
    // Picks a direction that surely differs from the current one, because reporting the same
    // orientation again would not be a turn.
    const Qt::ScreenOrientation turned
        = original == Qt::LandscapeOrientation ? Qt::PortraitOrientation : Qt::LandscapeOrientation;

    QSignalSpy changed(m_nativeUtils, &NativeUtils::safeAreaInsetsChanged);
    QWindowSystemInterface::handleScreenOrientationChange(screen, turned);
    QCoreApplication::processEvents();
    QCOMPARE(screen->orientation(), turned);
    // The screen has turned but nothing is announced yet: the insets follow after a delay, which
    // leaves time for new values to be set.
    QCOMPARE(changed.count(), 0);

    // The announcement carries the insets of its own moment, not those of the turn.
    m_nativeUtils->setSimulatedEdgeInset(1, 2, 3, 4);
    // This first signal is the setter's own. The one caused by the turn arrives as the second.
    QCOMPARE(changed.count(), 1);
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).value<EdgeInset>(), EdgeInset(1, 2, 3, 4));

    // Two turns give two announcements; none is merged away.
    QWindowSystemInterface::handleScreenOrientationChange(screen, original);
    QCoreApplication::processEvents();
    QWindowSystemInterface::handleScreenOrientationChange(screen, turned);
    QCoreApplication::processEvents();
    // Two signals were counted before, and each of the two turns adds one.
    QTRY_COMPARE(changed.count(), 4);
    QCOMPARE(changed.at(3).at(0).value<EdgeInset>(), EdgeInset(1, 2, 3, 4));

    QWindowSystemInterface::handleScreenOrientationChange(screen, original);
    QCoreApplication::processEvents();
    // Turns the screen back for later tests and waits for the announcement this causes, so that
    // none is left pending.
    QTRY_COMPARE(changed.count(), 5);
}

void TestNativeUtils::desktopStubs()
{
    NativeUtils &n = *m_nativeUtils;
    // Device names answer the word "unknown", whereas the phone details below answer an empty
    // string.
    QCOMPARE(n.deviceModel(), QStringLiteral("unknown"));
    QCOMPARE(n.deviceManufacturer(), QStringLiteral("unknown"));
    QCOMPARE(n.statusBarHeight(), 0);
    QCOMPARE(n.storeContacts(QStringLiteral("BEGIN:VCARD\nEND:VCARD")), false);
    QCOMPARE(n.getContacts(), QVariantList());
    // The flag makes no difference here: the list is empty either way.
    QCOMPARE(n.getContacts(true), QVariantList());
    QCOMPARE(n.getContactsAllNumbers(), QVariantList());
    QCOMPARE(n.getPhoneNumber(), QString());
    QCOMPARE(n.getPhoneCountryIso(), QString());
    QCOMPARE(n.openApp(QStringLiteral("myapp://x")), false);
    QCOMPARE(n.contacts(), QVariantList());
    QCOMPARE(n.phoneNumber(), QString());
    QCOMPARE(n.galleryPhotos(), QVariantList());

    // None of the empty services may have an effect anyone can see.
    QSignalSpy gallery(m_nativeUtils, &NativeUtils::galleryPhotosChanged);
    QObject child;
    QObject parent;
    n.vibrate();
    n.provideSelectionFeedback();
    n.provideImpactFeedback();
    n.share(QStringLiteral("text"), QStringLiteral("https://example.org/"));
    n.setNewParent(&child, &parent);
    n.setWindowColor(Qt::red);
    n.setStatusBarTapEnabled(true);
    n.setStatusBarOpacity(0.5f);
    n.fetchGalleryPhotos();
    // setNewParent() was given two real objects and still left the child without a parent.
    QCOMPARE(child.parent(), nullptr);
    QCOMPARE(gallery.count(), 0);
    // share() was given a link, so this shows that it opens nothing.
    QVERIFY(m_catcher.urls.isEmpty());

    // The photo path callback is never called.
    QCOMPARE(evaluate(QStringLiteral(
                 "(function() { var called = false;"
                 " nativeUtils.getCachedAssetPath('id', function() { called = true; });"
                 " nativeUtils.getCachedAssetPath('id');"
                 " return called; })()")),
             QVariant(false));
    // The same answers through QML, where contacts and phoneNumber are read as properties and the
    // other two are called as methods.
    QCOMPARE(evaluate(QStringLiteral("[nativeUtils.deviceModel(), nativeUtils.statusBarHeight(),"
                                     " nativeUtils.contacts.length, nativeUtils.phoneNumber]"))
                 .toList(),
             (QVariantList { QStringLiteral("unknown"), 0, 0, QString() }));
}

void TestNativeUtils::nfcWarns()
{
    const char warning[] = "Warning: NFC NDEF not supported on this platform.";
    // Each announcement covers one message, so every call below needs its own and has to warn
    // exactly once.
    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(m_nativeUtils->isNfcAvailable(), false);
    QTest::ignoreMessage(QtWarningMsg, warning);
    m_nativeUtils->startNfcNdefSession();
    QTest::ignoreMessage(QtWarningMsg, warning);
    m_nativeUtils->startNfcNdefSession(QStringLiteral("payload"));
    QTest::ignoreMessage(QtWarningMsg, warning);
    m_nativeUtils->stopNfcNdefSession();
    // Two attempts to start a session leave it inactive.
    QCOMPARE(m_nativeUtils->nfcSessionActive(), false);
}

void TestNativeUtils::openUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    // Used only to build the warning for refused rows, so accepted rows leave it empty.
    QTest::addColumn<QString>("scheme");

    QTest::newRow("https") << "https://example.org/browse/KEY-1" << true << "";
    QTest::newRow("http") << "http://example.org/a?b=c#d" << true << "";
    // QUrl turns the scheme into lower case when parsing, so capitals make no difference.
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true << "";
    // A raw space is not valid in a URL, but tolerant parsing encodes it instead of rejecting the
    // address.
    QTest::newRow("tolerant: space") << "https://example.org/a b" << true << "";
    QTest::newRow("mailto") << "mailto:someone@example.org?subject=x" << true << "";
    // Nothing creates this file, so a file URL is not turned away just because its target is
    // missing.
    QTest::newRow("file") << "file:///tmp/report.pdf" << true << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << false << "javascript";
    QTest::newRow("smb") << "smb://host/share" << false << "smb";
    QTest::newRow("ftp") << "ftp://example.org/" << false << "ftp";
    QTest::newRow("no scheme") << "example.org/page" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestNativeUtils::openUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    QFETCH(QString, scheme);
    if (!opened) {
        // The whole text must match, including the scheme in quotes. The smb row, for instance,
        // expects the word smb between them.
        const QByteArray warning = "NativeUtils.openUrl(): not handing a URL with the scheme \""
            + scheme.toUtf8() + "\" to the desktop";
        QTest::ignoreMessage(QtWarningMsg, warning.constData());
    }
    QCOMPARE(m_nativeUtils->openUrl(url), opened);
    if (opened) {
        // Parsed with the same tolerant mode, so the row with a space compares equal to what the
        // catcher received.
        QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl(url, QUrl::TolerantMode) });
    } else {
        // The refused schemes have handlers as well, so an empty list means that nothing was
        // handed on.
        QVERIFY(m_catcher.urls.isEmpty());
    }
}

void TestNativeUtils::openFileGoesThroughOpenUrl()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString document = dir.filePath(QStringLiteral("notes.txt"));
    const QString program = dir.filePath(QStringLiteral("run.sh"));
    // Both files get the same bytes. They differ in their names and in the execute permission set
    // below.
    for (const QString &path : { document, program }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // File utilities find the native utilities through the QML context of their parent.
    QObject owner;
    QQmlEngine::setContextForObject(&owner, m_engine->rootContext());
    // Declared after its parent and therefore destroyed first. The other way round, the parent
    // would try to delete an object on the stack.
    TundoFileUtils fileUtils(&owner);
    QVERIFY(fileUtils.openFile(document));
    QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl::fromLocalFile(document) });
    // A directory is accepted, although on Unix directories normally carry execute permission too.
    // That permission alone therefore cannot be what gets a path refused.
    QVERIFY(m_nativeUtils->openUrl(QUrl::fromLocalFile(dir.path()).toString()));

    // A program would be started rather than shown.
    QTest::ignoreMessage(
        QtWarningMsg,
        "NativeUtils.openUrl(): not handing a URL with the scheme \"file\" to the desktop");
    QVERIFY(!fileUtils.openFile(program));
    // The document and the directory make two; the refused program adds none.
    QCOMPARE(m_catcher.urls.size(), 2);
}

void TestNativeUtils::sendEmail_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");

    QTest::newRow("address only") << "nativeUtils.sendEmail('a@example.org')"
                                  << "mailto:a@example.org";
    QTest::newRow("subject and body") << "nativeUtils.sendEmail('a@example.org', 'Hi there', 'ok')"
                                      << "mailto:a@example.org?subject=Hi%20there&body=ok";
    QTest::newRow("subject only") << "nativeUtils.sendEmail('a@example.org', 'Hi')"
                                  << "mailto:a@example.org?subject=Hi";
    // An empty text counts as given and leaves an empty field, whereas null, undefined and missing
    // arguments leave the field out altogether.
    QTest::newRow("empty texts given") << "nativeUtils.sendEmail('a@example.org', '', '')"
                                       << "mailto:a@example.org?subject=&body=";
    // These characters have a meaning inside a URL. Left as they are, the & in 'a&b=c' would end
    // the subject and start a new field named b. The marks ~ . _ - need no encoding and stay.
    QTest::newRow("reserved characters")
        << "nativeUtils.sendEmail('a@example.org', 'a&b=c+d?#/', '100% ~._-')"
        << "mailto:a@example.org?subject=a%26b%3Dc%2Bd%3F%23%2F&body=100%25%20~._-";
    // Letters are encoded byte by byte from UTF-8: ü is the two bytes C3 BC, ß is C3 9F. The
    // doubled backslash reaches the script as \n, a line feed, which becomes %0A.
    QTest::newRow("UTF-8 and line breaks")
        << "nativeUtils.sendEmail('a@example.org', 'Grüße', 'line 1\\nline 2')"
        << "mailto:a@example.org?subject=Gr%C3%BC%C3%9Fe&body=line%201%0Aline%202";
    QTest::newRow("null and undefined left out")
        << "nativeUtils.sendEmail('a@example.org', null, undefined)"
        << "mailto:a@example.org";
    // With the subject left out, the body is the first field and follows the question mark
    // directly.
    QTest::newRow("null subject, body given") << "nativeUtils.sendEmail('a@example.org', null, 'b')"
                                              << "mailto:a@example.org?body=b";
    // The comma between two addresses is not encoded, so a list of recipients passes through
    // unchanged.
    QTest::newRow("address kept as given") << "nativeUtils.sendEmail('a@example.org,b@example.org')"
                                           << "mailto:a@example.org,b@example.org";
}

void TestNativeUtils::sendEmail()
{
    QFETCH(QString, call);
    QFETCH(QString, expected);
    evaluate(QStringLiteral("(%1, 0)").arg(call));
    QCOMPARE(m_catcher.urls.size(), 1);
    // Compared in fully encoded form, because the default form of toString() would turn %20 back
    // into a space and hide a missing encoding.
    QCOMPARE(m_catcher.urls.at(0).toString(QUrl::FullyEncoded), expected);
}

void TestNativeUtils::clearComponentCache()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Cached.qml"));
    const auto write = [&path](const QByteArray &value) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("import QtQml\nQtObject { property int value: " + value + " }\n");
    };
    // Builds a new component each time, so anything remembered between two loads comes from the
    // engine. A failed load gives -1, which neither written value can be mistaken for. The object
    // is gone on return, so no instance keeps the old type in use.
    const auto load = [this, &path]() {
        QQmlComponent component(m_engine, QUrl::fromLocalFile(path));
        std::unique_ptr<QObject> object(component.create());
        return object ? object->property("value").toInt() : -1;
    };
    write("1");
    QCOMPARE(load(), 1);
    write("2");
    // The file already says 2, but the engine still answers from its cache. Without this check,
    // the final 2 would not show that clearing had any effect.
    QCOMPARE(load(), 1);
    m_nativeUtils->clearComponentCache();
    QCOMPARE(load(), 2);
}

void TestNativeUtils::reachableFromQml()
{
    // Four different numbers, so that two sides exchanged by mistake would show.
    m_nativeUtils->setSimulatedEdgeInset(44, 1, 34, 2);
    QCOMPARE(evaluate(QStringLiteral("[nativeUtils.safeAreaInsets.top,"
                                     " nativeUtils.safeAreaInsets.left,"
                                     " nativeUtils.safeAreaInsets.bottom,"
                                     " nativeUtils.safeAreaInsets.right]"))
                 .toList(),
             (QVariantList { 44.0, 1.0, 34.0, 2.0 }));
    // Each side reads the property anew, so equality here is by value and not by identity.
    QCOMPARE(evaluate(QStringLiteral("nativeUtils.safeAreaInsets == nativeUtils.safeAreaInsets")),
             QVariant(true));

    // QML announces the insets itself at start and when the window turns.
    QSignalSpy changed(m_nativeUtils, &NativeUtils::safeAreaInsetsChanged);
    // A signal can be called like a method from QML. The inset makes the round trip through script
    // and arrives in C++ with all four values intact.
    evaluate(QStringLiteral("(nativeUtils.safeAreaInsetsChanged(nativeUtils.safeAreaInsets), 0)"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<EdgeInset>(), EdgeInset(44, 1, 34, 2));

    QCOMPARE(evaluate(QStringLiteral("nativeUtils.openUrl('https://example.org/')")),
             QVariant(true));
    QSignalSpy sleep(m_nativeUtils, &NativeUtils::displaySleepEnabledChanged);
    // An assignment is an expression too, so evaluate() can serve to write a property from QML.
    evaluate(QStringLiteral("nativeUtils.displaySleepEnabled = true"));
    QCOMPARE(sleep.count(), 1);
    QCOMPARE(evaluate(QStringLiteral("nativeUtils.connectionType")), QVariant("unknown"));
}

// Creates the application object before the test object, which the tests that use the screen rely
// on.
QTEST_MAIN(TestNativeUtils)
#include "tst_nativeutils.moc"
