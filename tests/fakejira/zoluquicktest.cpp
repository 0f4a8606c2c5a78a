/*
 * Sets up the process and each QML engine for the Qt Quick tests. runQuickTests first fills in
 * environment variables and initialises Qt WebView, then creates the QApplication; Qt Quick Test
 * passes each engine to Setup, which calls prepareEngine and then the test's own hook.
 * prepareEngine parents its static objects to the application object, so that must exist by then,
 * whereas isolateSecureStore has to run before it.
 */
#include "zoluquicktest.h"

#include "allocatorsettings.h"
#include "buildsettings.h"
#include "fakejira.h"
#include "jiraimageaccess.h"
#include "sarvoapplication.h"
#include "securerandom.h"
#include "storecommits.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUuid>
#include <QtQuickTest>
#include <QtWebView>

#include <unistd.h>

namespace {

class Setup : public QObject
{
    Q_OBJECT

public:
    explicit Setup(const std::function<void(QQmlEngine *)> &addToEngine)
        : m_addToEngine(addToEngine)
    {
    }

public slots:
    // Qt Quick Test finds this slot by its name through the meta-object, so renaming it would
    // silently leave the engines unprepared.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        ZoluQuickTest::prepareEngine(engine);
        if (m_addToEngine)
            m_addToEngine(engine);
    }

private:
    std::function<void(QQmlEngine *)> m_addToEngine;
};

} // namespace

namespace ZoluQuickTest {

SarvoApplication *prepareEngine(QQmlEngine *engine)
{
    // As the application: pictures from the signed-in Jira carry the session's authorisation.
    static auto *imageAccess = new JiraImageAccess(QCoreApplication::instance());
    engine->setNetworkAccessManagerFactory(imageAccess);
    engine->rootContext()->setContextProperty(QStringLiteral("jiraImageAccess"), imageAccess);
    static SarvoApplication *application = nullptr;
    if (!application) {
        application = new SarvoApplication(QCoreApplication::instance());
        application->setPreservePlatformFonts(true);
        qmlRegisterType<FakeJira>("ZoluTest", 1, 0, "FakeJira");
        StoreCommits::registerType();
        application->initialize(engine);
    }
    useOwnKeychainName();
    // A child of the engine, so each engine has its own, unlike the static objects above.
    auto *random = new SecureRandom(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("secureRandom"), random);
    engine->rootContext()->setContextProperty(QStringLiteral("zoluBuildSettings"),
                                              BuildSettings::values());
    engine->addImportPath(QStringLiteral("qrc:/"));
    return application;
}

void isolateSecureStore()
{
    if (qEnvironmentVariableIsSet("SARVO_TEST_KEYRING"))
        return;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // On platforms other than offscreen the windows may need DISPLAY, so it stays.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qunsetenv("DISPLAY");
}

void useOwnKeychainName()
{
    static QString name;
    // Chosen once per process, so later engines get the same name; a variable set to an empty
    // string counts as unset.
    if (name.isEmpty()) {
        name = qEnvironmentVariable("ZOLU_TEST_KEYCHAIN_NAME");
        if (name.isEmpty())
            name = QStringLiteral("ZoluTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    QCoreApplication::setApplicationName(name);
}

int runQuickTests(int argc, char **argv, const char *name,
                  const std::function<void(QQmlEngine *)> &addToEngine)
{
    AllocatorSettings::apply();
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("ZOLU_OAUTH_AUTH_SERVER"))
        qputenv("ZOLU_OAUTH_AUTH_SERVER", "http://127.0.0.1:9");
    // Qt requires this call before the application object is created.
    QtWebView::initialize();
    QApplication app(argc, argv);
    Setup setup(addToEngine);
    return quick_test_main_with_setup(argc, argv, name, nullptr, &setup);
}

} // namespace ZoluQuickTest

#include "zoluquicktest.moc"
