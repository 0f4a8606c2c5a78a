// Runner of the application's Qt Quick Test suites.
#include "zoluquicktest.h"

#include <QApplication>
#include <QQmlEngine>
#include <QtQuickTest>
#include <QtWebView>

#include <unistd.h>

namespace {

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { ZoluQuickTest::prepareEngine(engine); }
};

} // namespace

int main(int argc, char **argv)
{
    ZoluQuickTest::isolateSecureStore();
    // The window's sign-in page embeds a browser engine. It is set up before the application
    // object as the application does, cannot use its sandbox when the tests run as root, and
    // must never reach the real authorisation server.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("ZOLU_OAUTH_AUTH_SERVER"))
        qputenv("ZOLU_OAUTH_AUTH_SERVER", "http://127.0.0.1:9");
    QtWebView::initialize();
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, ZOLU_QUICK_TEST_NAME, nullptr, &setup);
}

#include "zoluquicktestmain.moc"
