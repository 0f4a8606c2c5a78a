// The browser engine belongs to the cloud sign-in page: the real application loads it when it
// shows that page, and a start with a stored session never loads it. A user signs in to the
// fake Jira through the server form, as a person would, and the application starts again.
#include "appscreen.h"
#include "fakejira.h"
#include "linux/secretstore.h"

#include <QFile>

using namespace AppScreen;

namespace {

bool browserEngineLoaded(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

class TestAppBrowserEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyTheCloudSignInLoadsIt();

private:
    // Starts the application and waits until its window is drawn whole.
    bool start(QProcess &app);
    bool navigationShown() const { return AppScreen::navigationShown(m_window); }

    FakeJira m_jira;
    QRect m_window;
};

void TestAppBrowserEngine::init()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the test command runs under xvfb-run)");
    if (!qEnvironmentVariableIsSet("SARVO_TEST_KEYRING"))
        QSKIP("a stored sign-in keeps its password in the secure store");
}

void TestAppBrowserEngine::cleanup()
{
    // The application's entry in the keyring this test run shares with the other tests.
    QString error;
    SecretStore(QString(), QStringLiteral("net.zolu.timetracker"), QStringLiteral("Zolu"))
            .remove(QStringLiteral("jiraPassword"), &error);
}

bool TestAppBrowserEngine::start(QProcess &app)
{
    if (!QTest::qWaitFor([] { return drawnRect(screenShot()).isEmpty(); }, kBound))
        return false;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(ZOLU_PATH, {});
    if (!app.waitForStarted())
        return false;
    return QTest::qWaitFor(
            [&] {
                m_window = drawnRect(screenShot());
                return m_window.height() > 800;
            },
            kBound);
}

void TestAppBrowserEngine::onlyTheCloudSignInLoadsIt()
{
    QVERIFY(m_jira.start());
    m_jira.addUser({ { "name", "anna" }, { "password", "secret" }, { "key", "anna" },
                     { "displayName", "Anna Example" } });
    m_jira.addIssue({ { "id", "10001" }, { "key", "PRJ-1" }, { "summary", "Login" } });
    m_jira.addWorklog({ { "issueId", "10001" }, { "author", "anna" },
                        { "timeSpentSeconds", 600 } });

    // A new user: the sign-in page opens on the cloud tab, whose web page needs the engine.
    {
        QProcess app;
        QVERIFY(start(app));
        QVERIFY(QTest::qWaitFor(
                [&] { return screenShot().pixelColor(m_window.topLeft() + QPoint(60, 20)) == kTint; },
                kBound));
        QVERIFY(QTest::qWaitFor([&] { return browserEngineLoaded(app.processId()); }, kBound));

        QVERIFY(signInThroughServerForm(m_jira, m_window, QStringLiteral("anna"),
                                        QStringLiteral("secret")));
        app.terminate();
        QVERIFY(app.waitForFinished(kBound));
    }

    // Signed in: the worklogs, and no browser engine in the process.
    m_jira.clearRequests();
    QProcess app;
    QVERIFY(start(app));
    QVERIFY(QTest::qWaitFor([&] { return navigationShown(); }, kBound));
    // The start has done its work: the synchronisation has reached the server.
    QVERIFY(QTest::qWaitFor(
            [&] { return !m_jira.requestsTo("GET", "/rest/api/2/worklog/updated").isEmpty(); },
            kBound));
    QVERIFY2(!browserEngineLoaded(app.processId()),
             "a start with a stored session has loaded the browser engine");
    app.terminate();
    QVERIFY(app.waitForFinished(kBound));
}

QTEST_MAIN(TestAppBrowserEngine)
#include "tst_appbrowserengine.moc"
