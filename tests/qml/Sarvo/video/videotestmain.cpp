// Runner of the video player's tests: the web view module is initialised before the
// application object, as the application's entry point does, and the page's requests to the
// video site reach a site played by the test on 127.0.0.1.
#include "fakevideosite.h"
#include "sarvoapplication.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <QtWebView>

namespace {

class Setup : public QObject
{
    Q_OBJECT

public:
    explicit Setup(FakeVideoSite *site)
        : m_site(site)
    { }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        if (!m_application) {
            m_application = new SarvoApplication(this);
            m_application->setPreservePlatformFonts(true);
            m_application->initialize(engine);
        }
        engine->rootContext()->setContextProperty("videoSite", m_site);
    }

private:
    FakeVideoSite *m_site = nullptr;
    SarvoApplication *m_application = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QtWebView::initialize();
    QApplication app(argc, argv);
    FakeVideoSite site;
    if (!site.start()) {
        qCritical("The video site could not be started");
        return 1;
    }
    // Read when the browser engine starts, which is when the first web view is created.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--proxy-server=http://127.0.0.1:" + QByteArray::number(site.serverPort())
                    + " --ignore-certificate-errors");
    Setup setup(&site);
    return quick_test_main_with_setup(argc, argv, "tst_qml_sarvo_video", nullptr, &setup);
}

#include "videotestmain.moc"
