// Starts the real application under the test's X server and looks at what it draws.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "storedamage.h"

namespace {

// How long a start may take before the test gives up: a bound for failure, not a pace. The
// application brings up a browser engine, and on a loaded machine its first whole frame has
// taken more than twenty seconds.
constexpr int kStartBound = 90000;

// The module's default tint, which must never be seen.
const QColor kDefaultTint(0x1c, 0x77, 0xc3);

// The window's extent on the black root window of the X server.
QRect windowRect(const QImage &shot)
{
    const QColor black(Qt::black);
    QRect found;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (shot.pixelColor(x, y) != black)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

class TestAppStartup : public QObject
{
    Q_OBJECT

private slots:
    void windowAppears();
    void germanInterface();
    void damagedStoreIsToldOnce_data();
    void damagedStoreIsToldOnce();

private:
    // Starts the application with the given locale and waits until its window is drawn whole;
    // leaves the process running.
    bool start(QProcess &app, const QString &locale, QImage &shot, QRect &rect);

    QTemporaryDir m_config;
};

bool TestAppStartup::start(QProcess &app, const QString &locale, QImage &shot, QRect &rect)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // The previous window is gone before the next one starts.
    if (!QTest::qWaitFor([&] { return windowRect(screen->grabWindow(0).toImage()).isEmpty(); },
                         10000))
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A first start: the language chosen on an earlier start is kept in the settings store.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path() + QLatin1Char('/') + locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(ZOLU_PATH, {});
    if (!app.waitForStarted())
        return false;
    return QTest::qWaitFor(
            [&] {
                shot = screen->grabWindow(0).toImage();
                rect = windowRect(shot);
                return !rect.isEmpty() && rect.height() > 800;
            },
            kStartBound);
}

void TestAppStartup::windowAppears()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the test command runs under xvfb-run)");

    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage before = screen->grabWindow(0).toImage();
    QVERIFY(windowRect(before).isEmpty());

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(ZOLU_PATH, {});
    QVERIFY(app.waitForStarted());

    // Every frame grabbed from the first on shows the application's theme, never the module's
    // default tint.
    QImage shot;
    QRect rect;
    int frames = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
            (shot = screen->grabWindow(0).toImage(), rect = windowRect(shot), ++frames,
             QTest::qVerify(shot.pixelColor(rect.topLeft() + QPoint(20, 20)) != kDefaultTint,
                            "default tint", "the first frame shows the default theme",
                            __FILE__, __LINE__),
             !rect.isEmpty() && rect.height() > 800),
            kStartBound);
    QCOMPARE(app.state(), QProcess::Running);
    shot.save(QDir::current().filePath("appstartup.png"));

    // The default size of the window; no menu bar in a publish build.
    QCOMPARE(rect.width() + 1, 480);
    QCOMPARE(rect.height() + 1, 854);
    // Nobody is signed in: the sign-in page fills the window, its selected "Jira Cloud" tab in
    // the application's tint.
    QCOMPARE(shot.pixelColor(rect.topLeft() + QPoint(60, 20)), QColor(0x00, 0x52, 0xcc));
    QCOMPARE(shot.pixelColor(rect.bottomLeft() + QPoint(2, -2)), QColor(Qt::white));

    app.terminate();
    QVERIFY(app.waitForFinished(10000));
}

// Started with a German system language, the application speaks German from its first frame:
// the sign-in page's greeting is drawn in another width than the English one.
void TestAppStartup::germanInterface()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the test command runs under xvfb-run)");

    QImage shots[2];
    const QString locales[2] = { QStringLiteral("en_US.UTF-8"), QStringLiteral("de_DE.UTF-8") };
    for (int i = 0; i < 2; ++i) {
        QProcess app;
        QRect rect;
        QVERIFY(start(app, locales[i], shots[i], rect));
        // The server tab shows the greeting and the form's labels.
        const QPoint serverTab = rect.topLeft() + QPoint(rect.width() - 40, 20);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   { QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                     QString::number(serverTab.x()),
                                     QString::number(serverTab.y()), QStringLiteral("click"),
                                     QStringLiteral("1") }),
                 0);
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(QTest::qWaitFor([&] {
            shots[i] = screen->grabWindow(0).toImage();
            return shots[i].pixelColor(serverTab) == QColor(0x00, 0x52, 0xcc);
        }, 10000));
        // The page has come to rest: two frames in a row are the same.
        QImage previous;
        QVERIFY(QTest::qWaitFor([&] {
            previous = shots[i];
            shots[i] = screen->grabWindow(0).toImage();
            return shots[i] == previous;
        }, 10000));
        shots[i] = shots[i].copy(rect);
        shots[i].save(QDir::current().filePath(i ? QStringLiteral("appstartup-de.png")
                                                 : QStringLiteral("appstartup-en.png")));
        app.terminate();
        QVERIFY(app.waitForFinished(10000));
    }
    QCOMPARE(shots[0].size(), shots[1].size());
    QVERIFY2(shots[0] != shots[1], "the German window looks like the English one");
}

// A store damaged between two starts: the window and its sign-in page appear all the same, and
// the user is told once that the local data was reset, however many stores were damaged.
void TestAppStartup::damagedStoreIsToldOnce_data()
{
    QTest::addColumn<QStringList>("stores");
    // What the message says happened; the sign-in, lost with the data model's store, is asked
    // for again and nothing is fetched until then.
    QTest::addColumn<QStringList>("told");
    const QStringList settings{ "Zolu could not read its settings." };
    const QStringList data{ "Zolu could not read its local data.",
                            "A running timer or a worklog not yet sent to Jira that could not "
                            "be read is not restored: it is only in that file.",
                            "Sign in again to fetch your worklogs from Jira." };
    QTest::newRow("settings") << QStringList{ "net.zolu.timetracker-settings" } << settings;
    QTest::newRow("data model") << QStringList{ "net.zolu.timetracker-" } << data;
    QTest::newRow("both") << QStringList{ "net.zolu.timetracker-settings",
                                          "net.zolu.timetracker-" } << data;
}

void TestAppStartup::damagedStoreIsToldOnce()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the test command runs under xvfb-run)");
    QFETCH(QStringList, stores);
    QFETCH(QStringList, told);
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    QScreen *screen = QGuiApplication::primaryScreen();
    const auto startAndWait = [&](QProcess &app, QImage &shot, QRect &rect) {
        if (!QTest::qWaitFor([&] { return windowRect(screen->grabWindow(0).toImage()).isEmpty(); },
                             10000))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(ZOLU_PATH, {});
        return app.waitForStarted() && QTest::qWaitFor([&] {
            shot = screen->grabWindow(0).toImage();
            rect = windowRect(shot);
            return !rect.isEmpty() && rect.height() > 800
                    && shot.pixelColor(rect.topLeft() + QPoint(60, 20))
                    == QColor(0x00, 0x52, 0xcc);
        }, kStartBound);
    };

    QImage shot;
    QRect rect;
    {
        QProcess first;
        QVERIFY(startAndWait(first, shot, rect));
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
    for (const QString &store : std::as_const(stores)) {
        const QString base = StoreDamage::findBase(dataHome.path(), store);
        QVERIFY2(!base.isEmpty(), qPrintable(store));
        QVERIFY(StoreDamage::apply(QStringLiteral("cut"), base));
    }

    QProcess next;
    // The sign-in page, its selected tab in the application's tint.
    QVERIFY(startAndWait(next, shot, rect));
    QByteArray log;
    QVERIFY(QTest::qWaitFor([&] {
        log += next.readAll();
        return log.contains("Local data was reset");
    }, kStartBound));
    for (const QString &sentence : std::as_const(told))
        QVERIFY2(log.contains(sentence.toUtf8()), qPrintable(sentence));
    QVERIFY(!log.contains("being fetched again"));
    // The message drawn over the window.
    const QImage before = shot;
    QVERIFY(QTest::qWaitFor([&] {
        shot = screen->grabWindow(0).toImage();
        return shot != before;
    }, kStartBound));
    shot.save(QDir::current().filePath(QStringLiteral("appstartup-reset-%1.png")
                                               .arg(QTest::currentDataTag())
                                               .replace(' ', '-')));
    next.terminate();
    QVERIFY(next.waitForFinished(10000));
    log += next.readAll();
    QCOMPARE(log.count("Local data was reset"), 1);
    QCOMPARE(log.count("could not be read; it was moved"), stores.size());
}

QTEST_MAIN(TestAppStartup)
#include "tst_appstartup.moc"
