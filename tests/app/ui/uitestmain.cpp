// Runner of the application's page tests: the engine is prepared as the application prepares
// its own, and the tests can answer the native dialogs the pages open.
#include "dialoganswerer.h"
#include "zoluquicktest.h"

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
        ZoluQuickTest::prepareEngine(engine);
        qmlRegisterSingletonType<DialogAnswerer>("ZoluUiTest", 1, 0, "DialogAnswerer",
                                                 [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                     return new DialogAnswerer;
                                                 });
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_zolu_ui", nullptr, &setup);
}

#include "uitestmain.moc"
