// Runner of the Qt Quick Test suites: prepares each test engine the way the application
// prepares its own, so that the documents see the same types, singletons and context
// properties.
#include "sarvoapplication.h"
#include "storecommits.h"

#include <QApplication>
#include <QQmlEngine>
#include <QtQuickTest>

namespace {

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // One application object per process, as in the application; the suites run one
        // test file per process.
        if (!m_application) {
            m_application = new SarvoApplication(this);
            m_application->setPreservePlatformFonts(true);
            m_application->initialize(engine);
            StoreCommits::registerType();
        }
    }

private:
    SarvoApplication *m_application = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, SARVO_QUICK_TEST_NAME, nullptr, &setup);
}

#include "quicktestmain.moc"
