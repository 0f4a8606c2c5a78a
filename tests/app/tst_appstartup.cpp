// Starts the real application under the test's X server and looks at what it draws.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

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

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(ZOLU_PATH, {});
    QVERIFY(app.waitForStarted());

    // The window is white on the server's black root window; wait until it shows.
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
            (shot = screen->grabWindow(0).toImage(), shot.pixelColor(20, 20) == QColor(Qt::white)),
            20000);
    QVERIFY(before.pixelColor(20, 20) != QColor(Qt::white));
    QCOMPARE(app.state(), QProcess::Running);

    // Something other than the background is drawn in the middle: the welcome text.
    bool drawn = false;
    for (int x = 312; x < 712 && !drawn; ++x)
        drawn = shot.pixelColor(x, 384) != QColor(Qt::white);
    QVERIFY(drawn);
    shot.save(QDir::current().filePath("appstartup.png"));

    app.terminate();
    QVERIFY(app.waitForFinished(10000));
}

QTEST_MAIN(TestAppStartup)
#include "tst_appstartup.moc"
