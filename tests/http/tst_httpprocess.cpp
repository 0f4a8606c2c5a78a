/*
 * Runs QML scripts one after another in processes of their own against a single server in this
 * process, and checks what passes from one script to the next. Each test starts a script through
 * runScript(), then compares the RESULT line it printed with what the server recorded and with the
 * cookie file on disk. Both sides find the same files only because initTestCase() sets the names
 * that the standard paths are built from. init() empties the server's record and removes the
 * cookie file, so a test sees only what its own scripts left.
 */
#include "testhttpserver.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// What the client keeps across processes: cookies in their file, options read once.
class TestHttpProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cookiesSurviveRestart();
    void sessionCookiesPersistWhenAsked();
    void cookieFileForOwnerOnly();
    void cache_data();
    void cache();
    void cookieJarSwitchedOff();
    void customCookieLocation();
    void brokenCookieFileLinesAreSkipped();

private:
    // Runs a script in a new process while this one keeps serving; returns its RESULT line.
    QString runScript(const QString &script, const QString &suffix = QString());
    QString cookieFile() const;

    // Serves every script of the run. It answers from this process's event loop, so the loop has
    // to keep turning while a script is running.
    TestHttpServer m_server;
};

void TestHttpProcess::initTestCase()
{
    // The scripts' process shares the private data directory that isolated.sh made.
    QCoreApplication::setOrganizationName(QStringLiteral("Sarvo Tests"));
    // These names become part of the paths in cookieFile() and cache(). With others, the tests
    // would look in a directory that the scripts don't use.
    QCoreApplication::setApplicationName(QStringLiteral("httpscript"));
    QVERIFY(m_server.start());
}

// Qt Test calls this before each test function and also before each data row, so the hit counts in
// cache() start afresh for every row.
void TestHttpProcess::init()
{
    m_server.clear();
    QFile::remove(cookieFile());
}

QString TestHttpProcess::cookieFile() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/plumeagent_cookies.txt");
}

// Gives the script the server's base URL with the suffix appended, as its one argument. A null
// string means a timeout or no RESULT line, while an empty string means that the line was there
// with nothing after the marker. A nonzero exit code only adds a warning; the output is still
// searched.
QString TestHttpProcess::runScript(const QString &script, const QString &suffix)
{
    QProcess process;
    // With both channels merged, the RESULT line is found whether the script writes it to standard
    // output or to standard error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(HTTPSCRIPT_PATH),
                  { QStringLiteral(SCRIPTS_DIR "/") + script, m_server.baseUrl() + suffix });
    // The spy waits in a nested event loop, in which m_server goes on answering. A blocking
    // waitForFinished() here would stall the server and the script with it.
    if (!finished.wait(20000)) {
        process.kill();
        process.waitForFinished();
        qWarning("script %s did not finish", qPrintable(script));
        return QString();
    }
    const QString output = QString::fromUtf8(process.readAll());
    if (process.exitCode() != 0)
        qWarning("script %s ended with %d: %s", qPrintable(script), process.exitCode(),
                 qPrintable(output));
    const int at = output.indexOf(QLatin1String("RESULT "));
    // Skips the 7 characters of the marker and keeps the rest of that line: "note\nRESULT
    // status=200\nend" gives "status=200".
    return at < 0 ? QString() : output.mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The Cookie header of the latest request, or an empty string where there was no such header.
QString sentCookies(const TestHttpServer &server)
{
    return server.lastRequest()
            .value(QStringLiteral("headers"))
            .toMap()
            .value(QStringLiteral("cookie"))
            .toString();
}

void TestHttpProcess::cookiesSurviveRestart()
{
    const QString seen = runScript(QStringLiteral("setcookies.qml"));
    QVERIFY2(seen.startsWith(QStringLiteral("status=200 cookie=")), qPrintable(seen));
    QVERIFY2(seen.contains(QStringLiteral("session=s1")), qPrintable(seen));
    QVERIFY2(seen.contains(QStringLiteral("persistent=p1")), qPrintable(seen));
    QVERIFY2(!seen.contains(QStringLiteral("hidden")), "HttpOnly cookies are not shown");

    // Drops the requests of the first process, so that the count below is that of the second one
    // alone.
    m_server.clear();
    const QString next = runScript(QStringLiteral("echo.qml"));
    QCOMPARE(m_server.count(), 1);
    const QStringList sent = sentCookies(m_server).split(QStringLiteral("; "));
    // Compared as sets, because the order of the cookies in the header doesn't matter here. The
    // hidden cookie is sent although the script couldn't see it.
    QCOMPARE(QSet<QString>(sent.begin(), sent.end()),
             QSet<QString>({ QStringLiteral("persistent=p1"), QStringLiteral("hidden=h1") }));
    QVERIFY2(next.contains(QStringLiteral("persistent=p1")), qPrintable(next));
    QVERIFY2(!next.contains(QStringLiteral("session")), "session cookies end with the process");
}

void TestHttpProcess::sessionCookiesPersistWhenAsked()
{
    // A result that isn't null shows that the first script got as far as its RESULT line, so the
    // cookie below can be put down to it.
    QVERIFY(!runScript(QStringLiteral("setcookies_persistsessions.qml")).isNull());
    m_server.clear();
    runScript(QStringLiteral("echo.qml"));
    QCOMPARE(m_server.count(), 1);
    QCOMPARE(sentCookies(m_server), QStringLiteral("session=s2"));
}

void TestHttpProcess::cookieFileForOwnerOnly()
{
    runScript(QStringLiteral("setcookies.qml"));
    const QFileInfo info(cookieFile());
    QVERIFY(info.exists());
    // The user bits are masked out along with the owner bits, since Qt also reports the rights of
    // the current user. Whatever remains would be a right for the group or for others.
    QCOMPARE(info.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                    | QFile::WriteUser),
             QFile::Permissions());

    // A file that existed with wider permissions is narrowed at the next write.
    QFile::setPermissions(cookieFile(), QFile::Permissions(0x6644));
    // The 0x6644 set before this run is read and write for owner and user, plus read for group and
    // others. Those last two must be gone afterwards.
    runScript(QStringLiteral("setcookies.qml"));
    QCOMPARE(QFileInfo(cookieFile()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

void TestHttpProcess::cache_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("hits");
    QTest::newRow("enabled") << QString() << QStringLiteral("first=false second=true hits=1") << 1;
    QTest::newRow("switched off") << QStringLiteral("off")
                                  << QStringLiteral("first=false second=false hits=2") << 2;
    // Expects the same as the "enabled" row: switching the cache off has no effect once the
    // process has read the option.
    QTest::newRow("switched off too late")
            << QStringLiteral("late") << QStringLiteral("first=false second=true hits=1") << 1;
}

void TestHttpProcess::cache()
{
    QFETCH(QString, mode);
    QFETCH(QString, result);
    QFETCH(int, hits);
    // Each process starts with an empty cache of its own.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
         + QStringLiteral("/Sarvo Tests/httpscript/plumeagent")).removeRecursively();
    // The mode travels as the URL's fragment, so the first row passes a bare "#".
    QCOMPARE(runScript(QStringLiteral("cache.qml"), QLatin1Char('#') + mode), result);
    // The server's own count confirms what the script reports: a second answer from the cache
    // never reaches the server.
    QCOMPARE(m_server.hits(QStringLiteral("/cached")), hits);
}

void TestHttpProcess::cookieJarSwitchedOff()
{
    QCOMPARE(runScript(QStringLiteral("nojar.qml")), QStringLiteral("cookie=[][]"));
    // init() removed the file, so finding none now means that the script wrote none.
    QVERIFY(!QFileInfo::exists(cookieFile()));
}

void TestHttpProcess::customCookieLocation()
{
    QTemporaryDir dir;
    // The two directories in between don't exist yet, so the client has to create them before it
    // can write the file.
    const QString location = dir.filePath(QStringLiteral("deeper/still/jar.txt"));
    QVERIFY(runScript(QStringLiteral("customjar.qml"), QLatin1Char('#') + location)
                    .startsWith(QStringLiteral("cookie=custom=1; expires=")));
    QFile file(location);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("custom=1; expires="));
    QVERIFY(!QFileInfo::exists(cookieFile()));
}

void TestHttpProcess::brokenCookieFileLinesAreSkipped()
{
    // The directory may be missing when this test runs alone, and open() wouldn't create it.
    QDir().mkpath(QFileInfo(cookieFile()).absolutePath());
    QFile file(cookieFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty line and one of bare separators come before the good line, so the cookie arrives
    // only if reading goes on past them.
    file.write("\n;;;\nkept=1; expires=Wed, 01-Jan-2031 00:00:00 GMT; domain=127.0.0.1; path=/\n");
    // Closing flushes the lines to disk before the script's process reads them.
    file.close();
    runScript(QStringLiteral("echo.qml"));
    QCOMPARE(sentCookies(m_server), QStringLiteral("kept=1"));
}

QTEST_GUILESS_MAIN(TestHttpProcess)

#include "tst_httpprocess.moc"
