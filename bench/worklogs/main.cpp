// The worklog view with a year of stored worklogs: sign-in, refreshes, a burst of edits and
// timer stops against the fake Jira, with the time each takes and what the store wrote
// meanwhile; the application's window drawing during a stop and a refresh; and a first sign-in on a Jira
// whose last two weeks hold many worklogs of others. Ends with each goal's two figures and
// their ratio.
//
// Run from the source folder (the sign-in keeps its secret in a keyring, so under a private
// one; the debug lines of a large store are many; the window draws on an X server of its
// own; the stores of a run, some hundred MiB, go to a home of its own that is removed after
// it), as one command:
//   QT_LOGGING_RULES="*.debug=false" SARVO_TEST_PLATFORM=xcb
//       dbus-run-session -- tools/with-keyring.sh sh tests/isolated.sh
//       build/bench/worklogs/bench_worklogs -input bench/worklogs/bench_worklogs.qml
//       -maxwarnings 0
// BENCH_SIZES (default "1000,5000,10000,20000") picks the stored worklog counts,
// BENCH_BURST_MAX (default 20000) the largest count that also gets the burst of edits,
// BENCH_BUSY_WORKLOGS (default 20000, 0 for none) the worklogs of the busy Jira,
// BENCH_ASCII_PASS ("0" for none) the sign-in and stops again at the largest count with ASCII
// comments alone, BENCH_STEP_LIMIT (seconds, default none) the time after which a step is
// reported as taking longer and the counts after it are left out.
#include "eventloopwait.h"
#include "framemeter.h"
#include "storemeter.h"
#include "zoluquicktest.h"

#include <QQmlContext>
#include <QQmlEngine>

int main(int argc, char **argv)
{
    StoreMeter::install();
    ZoluQuickTest::isolateSecureStore();
    StoreMeter meter;
    FrameMeter frames;
    EventLoopWait eventLoop;
    const auto publishMeter = [&meter, &frames, &eventLoop](QQmlEngine *engine) {
        engine->rootContext()->setContextProperty(QStringLiteral("storeMeter"), &meter);
        engine->rootContext()->setContextProperty(QStringLiteral("frameMeter"), &frames);
        engine->rootContext()->setContextProperty(QStringLiteral("eventLoop"), &eventLoop);
    };
    return ZoluQuickTest::runQuickTests(argc, argv, "bench_worklogs", publishMeter);
}
