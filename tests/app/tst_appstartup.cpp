// Starts the real application under the test's X server and looks at what it draws.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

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
};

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
            20000);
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

QTEST_MAIN(TestAppStartup)
#include "tst_appstartup.moc"
