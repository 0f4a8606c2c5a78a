// The real application signed in to the fake Jira, as a user runs it: a start that says
// nothing about the project's own documents, and one running process per user profile. A
// second start on the profile brings the running window forward and ends without writing
// anything of the profile; a lock left by a killed process does not keep the next start out.
#include "appscreen.h"
#include "fakejira.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

using namespace AppScreen;

namespace {

const QColor kCover(0xff, 0x00, 0x00);

// A plain window of one colour, laid over the application's.
class Cover : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), kCover); }
};

// Every file of the user's home and XDG folders: its size, time of change and content.
QMap<QString, QByteArray> profileFiles()
{
    QStringList roots{ QDir::homePath() };
    for (const char *variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_RUNTIME_DIR" }) {
        if (qEnvironmentVariableIsSet(variable))
            roots << qEnvironmentVariable(variable);
    }
    QMap<QString, QByteArray> files;
    for (const QString &root : std::as_const(roots)) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat status = {};
            if (lstat(QFile::encodeName(path).constData(), &status) != 0)
                continue;
            QByteArray entry = QByteArray::number(qint64(status.st_size)) + ' '
                    + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.'
                    + QByteArray::number(qint64(status.st_mtim.tv_nsec)) + ' '
                    + QByteArray::number(status.st_mode, 8);
            QFile file(path);
            if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
                entry += ' ' + QCryptographicHash::hash(file.readAll(),
                                                         QCryptographicHash::Sha256).toHex();
            files.insert(path, entry);
        }
    }
    return files;
}

} // namespace

class TestAppRunning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void signedInStartWarnsOfNoOwnDocument();
    void secondStartBringsTheWindowForward();
    void secondStartWritesNothing();
    void killedOwnerLeavesNoLock();
    void simultaneousStartsLeaveOne();

private:
    // Starts the application; its output is kept (standard output and errors together).
    QProcess *launch();
    // Waits until no window is left on the screen.
    bool screenEmpty();
    // Waits until the application's window is drawn whole.
    bool windowDrawn();
    bool navigationShown() const { return AppScreen::navigationShown(m_window); }
    // Waits until the signed-in application shows its navigation and has synchronised (the
    // fake's requests cleared before it started).
    bool signedInAndSynchronised();
    // Waits until the process has ended, answering the application's requests meanwhile.
    static bool ended(QProcess *app);
    // Where the running application holds the user's profile.
    static QString lockPath()
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Zolu/instance.lock");
    }
    // As if the running application had held the profile for a day: a lock is never stale
    // by its age alone.
    static bool ageLock()
    {
        QFile lock(lockPath());
        return lock.open(QIODevice::ReadOnly)
                && lock.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                    QFileDevice::FileModificationTime);
    }
    // The lines of `output` that come from one of the project's own documents.
    static QStringList ownDocumentLines(const QString &output);

    FakeJira m_jira;
    QRect m_window;
    std::vector<std::unique_ptr<QProcess>> m_apps;
    QString m_signInOutput;
};

QProcess *TestAppRunning::launch()
{
    m_apps.push_back(std::make_unique<QProcess>());
    QProcess *app = m_apps.back().get();
    app->setProcessChannelMode(QProcess::MergedChannels);
    app->start(ZOLU_PATH, {});
    return app->waitForStarted() ? app : nullptr;
}

bool TestAppRunning::screenEmpty()
{
    return QTest::qWaitFor([] { return drawnRect(screenShot()).isEmpty(); }, kBound);
}

bool TestAppRunning::windowDrawn()
{
    return QTest::qWaitFor(
            [&] {
                m_window = drawnRect(screenShot());
                return m_window.height() > 800;
            },
            kBound);
}

bool TestAppRunning::ended(QProcess *app)
{
    return QTest::qWaitFor([app] { return app->state() == QProcess::NotRunning; }, kBound);
}

bool TestAppRunning::signedInAndSynchronised()
{
    return windowDrawn() && QTest::qWaitFor([&] { return navigationShown(); }, kBound)
            && QTest::qWaitFor(
                    [&] {
                        return !m_jira.requestsTo("GET", "/rest/api/2/worklog/updated").isEmpty()
                                && !m_jira.requestsTo("GET", "/rest/api/2/worklog/deleted")
                                            .isEmpty();
                    },
                    kBound);
}

QStringList TestAppRunning::ownDocumentLines(const QString &output)
{
    // The documents' names as the engine gives them: a resource path, or a file of the tree.
    QStringList names;
    for (const char *folder : { "app/qml", "sdk/qml" }) {
        QDirIterator it(QStringLiteral(ZOLU_SOURCE_DIR "/") + QLatin1String(folder),
                        { "*.qml", "*.js" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName() + QLatin1Char(':');
    }
    const QRegularExpression ownResource(QStringLiteral("qrc:/(?!qt-project\\.org/)"));
    QStringList found;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        bool own = line.contains(ownResource) || line.contains(QLatin1String(ZOLU_SOURCE_DIR));
        for (int i = 0; !own && i < names.size(); ++i)
            own = line.contains(names[i]);
        if (own)
            found << line;
    }
    return found;
}

void TestAppRunning::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the test command runs under xvfb-run)");
    if (!qEnvironmentVariableIsSet("SARVO_TEST_KEYRING"))
        QSKIP("a stored sign-in keeps its password in the secure store");

    QVERIFY(m_jira.start());
    m_jira.addUser({ { "name", "anna" }, { "password", "secret" }, { "key", "anna" },
                     { "displayName", "Anna Example" } });
    m_jira.addIssue({ { "id", "10001" }, { "key", "PRJ-1" }, { "summary", "Login" } });
    m_jira.addIssue({ { "id", "10002" }, { "key", "PRJ-2" }, { "summary", "Reports" } });
    // More rows than the window holds, so that the list scrolls.
    for (int i = 0; i < 40; ++i) {
        m_jira.addWorklog({ { "issueId", i % 2 ? "10001" : "10002" }, { "author", "anna" },
                            { "timeSpentSeconds", 600 + 60 * i },
                            { "comment", QStringLiteral("Work %1").arg(i) } });
    }

    // A new user signs in through the server form, as a person would.
    QVERIFY(screenEmpty());
    QProcess *app = launch();
    QVERIFY(app);
    QVERIFY(windowDrawn());
    QVERIFY(signInThroughServerForm(m_jira, m_window, QStringLiteral("anna"),
                                    QStringLiteral("secret")));
    app->terminate();
    QVERIFY(ended(app));
    m_signInOutput = QString::fromLocal8Bit(app->readAll());
}

void TestAppRunning::cleanup()
{
    for (const auto &app : m_apps) {
        if (app->state() == QProcess::NotRunning)
            continue;
        ::kill(pid_t(app->processId()), SIGCONT);
        app->terminate();
        if (!app->waitForFinished(kBound))
            app->kill();
        app->waitForFinished(kBound);
    }
    m_apps.clear();
}

// A start with the stored session, its worklogs synchronised and drawn, prints no warning
// about one of the project's documents; neither did the start that signed in.
void TestAppRunning::signedInStartWarnsOfNoOwnDocument()
{
    QVERIFY(screenEmpty());
    m_jira.clearRequests();
    QProcess *app = launch();
    QVERIFY(app);
    QVERIFY(signedInAndSynchronised());
    app->terminate();
    QVERIFY(ended(app));
    const QString output = QString::fromLocal8Bit(app->readAll());
    const QStringList own = ownDocumentLines(output) + ownDocumentLines(m_signInOutput);
    QVERIFY2(own.isEmpty(), qPrintable(own.join(QLatin1Char('\n'))));
}

void TestAppRunning::secondStartBringsTheWindowForward()
{
    QVERIFY(screenEmpty());
    m_jira.clearRequests();
    QProcess *first = launch();
    QVERIFY(first);
    QVERIFY(signedInAndSynchronised());
    // The lock names this machine and the owner's process: the user's alone, like the stores.
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(lockPath()).permissions() & everyone,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    Cover cover;
    cover.setFlag(Qt::FramelessWindowHint);
    cover.setGeometry(m_window);
    cover.show();
    QVERIFY(QTest::qWaitFor(
            [&] { return screenShot().pixelColor(m_window.center()) == kCover; }, kBound));

    QVERIFY(ageLock());
    QProcess *second = launch();
    QVERIFY(second);
    QVERIFY(ended(second));
    const QString output = QString::fromLocal8Bit(second->readAll());
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QVERIFY2(second->exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("already running")), qPrintable(output));
    // The running window lies above the cover again.
    QVERIFY(QTest::qWaitFor([&] { return navigationShown(); }, kBound));
    QCOMPARE(first->state(), QProcess::Running);
}

// The running process is held still while the second starts, so that whatever changes in the
// profile meanwhile is the second's doing. It waits for an answer in vain and says so.
void TestAppRunning::secondStartWritesNothing()
{
    QVERIFY(screenEmpty());
    m_jira.clearRequests();
    QProcess *first = launch();
    QVERIFY(first);
    QVERIFY(signedInAndSynchronised());
    QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);
    QVERIFY(ageLock());
    const QMap<QString, QByteArray> before = profileFiles();
    QVERIFY(!before.isEmpty());
    m_jira.clearRequests();

    QProcess *second = launch();
    QVERIFY(second);
    QVERIFY(ended(second));
    const QString output = QString::fromLocal8Bit(second->readAll());
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QVERIFY2(output.contains(QLatin1String("already running")), qPrintable(output));
    const QMap<QString, QByteArray> after = profileFiles();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        QVERIFY2(before.contains(it.key()), qPrintable("made: " + it.key()));
        QVERIFY2(before.value(it.key()) == it.value(), qPrintable("changed: " + it.key()));
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.contains(it.key()), qPrintable("removed: " + it.key()));
    QVERIFY(m_jira.requests().isEmpty());

    // Let go, the first answers the next start.
    QCOMPARE(::kill(pid_t(first->processId()), SIGCONT), 0);
    QProcess *third = launch();
    QVERIFY(third);
    QVERIFY(ended(third));
    QVERIFY2(third->exitCode() == 0, qPrintable(QString::fromLocal8Bit(third->readAll())));
    QCOMPARE(first->state(), QProcess::Running);
}

void TestAppRunning::killedOwnerLeavesNoLock()
{
    QVERIFY(screenEmpty());
    m_jira.clearRequests();
    QProcess *killed = launch();
    QVERIFY(killed);
    QVERIFY(signedInAndSynchronised());
    killed->kill();
    QVERIFY(ended(killed));
    QVERIFY2(QFile::exists(lockPath()), "the killed process left no lock to take over");

    QVERIFY(screenEmpty());
    m_jira.clearRequests();
    QProcess *next = launch();
    QVERIFY(next);
    QVERIFY(signedInAndSynchronised());
    QCOMPARE(next->state(), QProcess::Running);
    // And it listens where the killed one did.
    QProcess *another = launch();
    QVERIFY(another);
    QVERIFY(ended(another));
    QVERIFY2(another->exitCode() == 0, qPrintable(QString::fromLocal8Bit(another->readAll())));
    QCOMPARE(next->state(), QProcess::Running);
}

void TestAppRunning::simultaneousStartsLeaveOne()
{
    QVERIFY(screenEmpty());
    m_jira.clearRequests();
    QProcess *one = launch();
    QProcess *other = launch();
    QVERIFY(one && other);
    QVERIFY(QTest::qWaitFor(
            [&] {
                return one->state() == QProcess::NotRunning
                        || other->state() == QProcess::NotRunning;
            },
            kBound));
    QProcess *ended = one->state() == QProcess::NotRunning ? one : other;
    QProcess *running = ended == one ? other : one;
    const QString output = QString::fromLocal8Bit(ended->readAll());
    QVERIFY2(output.contains(QLatin1String("already running")), qPrintable(output));
    QVERIFY(signedInAndSynchronised());
    QCOMPARE(running->state(), QProcess::Running);
}

QTEST_MAIN(TestAppRunning)
#include "tst_apprunning.moc"
