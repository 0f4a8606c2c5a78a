// Runner of the application's page tests: the engine is prepared as the application prepares
// its own, the tests can answer the native dialogs the pages open, and the links the pages hand
// to the desktop are recorded instead of opened.
#include "datafolder.h"
#include "dialoganswerer.h"
#include "urlrecorder.h"
#include "zoluquicktest.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QTimeZone>

namespace {

void registerUiTypes(QQmlEngine *)
{
    qmlRegisterSingletonType<DialogAnswerer>("ZoluUiTest", 1, 0, "DialogAnswerer",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                 return new DialogAnswerer;
                                             });
    qmlRegisterSingletonType<DataFolder>("ZoluUiTest", 1, 0, "DataFolder",
                                         [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                             return new DataFolder(engine);
                                         });
    qmlRegisterSingletonType<UrlRecorder>("ZoluUiTest", 1, 0, "UrlRecorder",
                                          [](QQmlEngine *, QJSEngine *) -> QObject * {
                                              return new UrlRecorder;
                                          });
}

// A suite whose fixture places worklogs at hours of today (and expects a timer started now to
// be the newest row) runs in the first of the listed time zones where the local time is well
// away from midnight, so that it means the same at whatever hour it is run.
void chooseDaytimeZone()
{
    const QStringList zones = qEnvironmentVariable("ZOLU_TEST_DAYTIME_ZONES").split(
            QLatin1Char(' '), Qt::SkipEmptyParts);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &zone : zones) {
        const int hour = now.toTimeZone(QTimeZone(zone.toLatin1())).time().hour();
        if (hour >= 3 && hour < 21) {
            qputenv("TZ", zone.toLatin1());
            return;
        }
    }
}

// A suite that sees the application in a language of its own names the locale a user's
// environment would give (the runner's isolation sets the C locale); it is set before the
// application object reads it.
void chooseLocale()
{
    const QByteArray locale = qgetenv("ZOLU_TEST_LOCALE");
    if (locale.isEmpty())
        return;
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
}

} // namespace

int main(int argc, char **argv)
{
    chooseDaytimeZone();
    chooseLocale();
    return ZoluQuickTest::runQuickTests(argc, argv, "tst_zolu_ui", registerUiTypes);
}
