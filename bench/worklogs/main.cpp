// The worklog view with a year of stored worklogs, against the fake Jira, as the goals of the
// store and of the worklog rows ask for them, in one run: two passes, every comment not ASCII
// in the first and none in the second, each with 1,000 and then 20,000 stored worklogs
// (1,000, 20,000, 1,000, 20,000: a change of the machine's load between the sizes of a pass
// does not enter their ratio). At each size: a first sign-in to all rows built; 30 timer
// stops, with the bytes the first 20 wrote and the database file after them against the
// stored saved worklogs, and the resident size after them against that after the sign-in; a
// timer started, an edit and a read right after a stop's row and during the store's
// background write; then the application's window in a process of its own (apphost.cpp) on
// that store: its start to the first rows, and a close right after a stop to the process's
// end. Each pass ends with a busy Jira (the last two weeks hold 20,000 worklogs of others):
// a first sign-in in the window against fetching its pages alone, with the fake Jira in a
// process of its own (tests/fakejira/fakejiraserver), and the window's longest frame gap
// against that of a first sign-in at 1,000. Ends with each goal's two figures, their ratio and
// the ratio the goal asks for. Medians of several runs: tools/bench.sh --worklogs.
//
// Run from the source folder (the sign-in keeps its secret in a keyring, so under a private
// one; the debug lines of a large store are many; the window draws on an X server of its
// own; the stores of a run, some hundred MiB, go to a home of its own that is removed after
// it), as one command:
//   QT_LOGGING_RULES="*.debug=false" SARVO_TEST_PLATFORM=xcb
//       dbus-run-session -- tools/with-keyring.sh sh tests/isolated.sh
//       build/bench/worklogs/bench_worklogs -input bench/worklogs/bench_worklogs.qml
//       -maxwarnings 0
// BENCH_SIZES (default "1000,20000") picks the stored worklog counts of a pass,
// BENCH_TEXTS (default "not ASCII,ASCII") the passes, BENCH_BUSY_WORKLOGS (default 20000, 0
// for none) the worklogs of the busy Jira, BENCH_ACTION_SAMPLES (default 3) the actions timed
// at each moment after a stop, BENCH_EARLIER ("1") adds the refreshes, the burst of 200 edits
// and the window's frame gaps during a stop and a refresh, BENCH_STEP_LIMIT (seconds, default
// none) the time after which a step is reported as taking longer and the rest is left out.
#include "childprocess.h"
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
    ChildProcesses children;
    const auto publishMeter = [&meter, &frames, &eventLoop, &children](QQmlEngine *engine) {
        engine->rootContext()->setContextProperty(QStringLiteral("storeMeter"), &meter);
        engine->rootContext()->setContextProperty(QStringLiteral("childProcesses"), &children);
        // The host of the application's window and the fake Jira on its own, beside this
        // program; the host opens this engine's stores.
        engine->rootContext()->setContextProperty(QStringLiteral("appHostPath"),
                                                  QStringLiteral(BENCH_APP_HOST));
        engine->rootContext()->setContextProperty(QStringLiteral("fakeJiraPath"),
                                                  QStringLiteral(BENCH_FAKEJIRA_SERVER));
        engine->rootContext()->setContextProperty(QStringLiteral("offlineStoragePath"),
                                                  engine->offlineStoragePath());
        engine->rootContext()->setContextProperty(QStringLiteral("frameMeter"), &frames);
        engine->rootContext()->setContextProperty(QStringLiteral("eventLoop"), &eventLoop);
    };
    return ZoluQuickTest::runQuickTests(argc, argv, "bench_worklogs", publishMeter);
}
