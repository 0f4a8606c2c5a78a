// Runner of the application's Qt Quick Test suites.
#include "zoluquicktest.h"

#include <QApplication>
#include <QQmlEngine>
#include <QtQuickTest>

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
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, ZOLU_QUICK_TEST_NAME, nullptr, &setup);
}

#include "zoluquicktestmain.moc"
