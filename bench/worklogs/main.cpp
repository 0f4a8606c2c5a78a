// The worklog view with a year of stored worklogs: sign-in, refreshes and a burst of edits
// against the fake Jira, with the time each takes and what the store wrote meanwhile.
//
// Run from the source folder (the sign-in keeps its secret in a keyring, so under a private
// one; the debug lines of a large store are many), as one command:
//   QT_LOGGING_RULES="*.debug=false" dbus-run-session -- tools/with-keyring.sh
//       build/bench/worklogs/bench_worklogs -input bench/worklogs/bench_worklogs.qml
//       -maxwarnings 0
// BENCH_SIZES (default "1000,5000,10000,20000") picks the stored worklog counts,
// BENCH_BURST_MAX (default 20000) the largest count that also gets the burst of edits.
#include "storemeter.h"
#include "zoluquicktest.h"

#include <QQmlContext>
#include <QQmlEngine>

int main(int argc, char **argv)
{
    StoreMeter::install();
    ZoluQuickTest::isolateSecureStore();
    StoreMeter meter;
    const auto publishMeter = [&meter](QQmlEngine *engine) {
        engine->rootContext()->setContextProperty(QStringLiteral("storeMeter"), &meter);
    };
    return ZoluQuickTest::runQuickTests(argc, argv, "bench_worklogs", publishMeter);
}
