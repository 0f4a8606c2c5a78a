// The worklog view with a year of stored worklogs: sign-in, refreshes, a burst of edits and
// timer stops against the fake Jira, with the time each takes and what the store wrote
// meanwhile.
//
// Run from the source folder (the sign-in keeps its secret in a keyring, so under a private
// one; the debug lines of a large store are many), as one command:
//   QT_LOGGING_RULES="*.debug=false" dbus-run-session -- tools/with-keyring.sh
//       build/bench/worklogs/bench_worklogs -input bench/worklogs/bench_worklogs.qml
//       -maxwarnings 0
// BENCH_SIZES (default "1000,20000") picks the stored worklog counts, BENCH_BURST_MAX (default
// 20000) the largest count that also gets the burst of edits, BENCH_TEXT ("ascii": ASCII text
// alone, and no pass to compare) the comments, BENCH_ASCII_PASS ("0": none) the pass with
// ASCII text alone at the largest count, BENCH_STEP_LIMIT (seconds, default none) the
// time after which a step is reported as taking longer and the rest of its count left out.
// The last table sets each goal's two figures and their ratio side by side.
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
