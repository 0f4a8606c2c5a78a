// Runner of the application's page tests: the engine is prepared as the application prepares
// its own, the tests can answer the native dialogs the pages open, and the links the pages hand
// to the desktop are recorded instead of opened.
#include "dialoganswerer.h"
#include "urlrecorder.h"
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
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        ZoluQuickTest::prepareEngine(engine);
        qmlRegisterSingletonType<DialogAnswerer>("ZoluUiTest", 1, 0, "DialogAnswerer",
                                                 [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                     return new DialogAnswerer;
                                                 });
        qmlRegisterSingletonType<UrlRecorder>("ZoluUiTest", 1, 0, "UrlRecorder",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                  return new UrlRecorder;
                                              });
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The cloud sign-in page embeds a browser engine: set up before the application object as
    // the application does, without its sandbox when the tests run as root, and never towards
    // the real authorisation server.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("ZOLU_OAUTH_AUTH_SERVER"))
        qputenv("ZOLU_OAUTH_AUTH_SERVER", "http://127.0.0.1:9");
    QtWebView::initialize();
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_zolu_ui", nullptr, &setup);
}

#include "uitestmain.moc"
