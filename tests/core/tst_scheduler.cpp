/*
 * Feeds frame lengths in seconds to TundoScheduler and checks which dt values reach the objects
 * registered with it. Tests build a local scheduler, register Recorder objects and compare what
 * these logged after scheduleUpdates(). By default the frame time is passed on, capped at 0.1 s;
 * Accumulated mode saves it up and pays it out in fixed steps. Further tests cover warnings,
 * pausing, changes to the task list during a pass, and TDStepDriver, which turns an animation's
 * clock into frames.
 */
#include "ischedulable.h"
#include "tdstepdriver.h"
#include "tundoscheduler.h"
#include "tundotask.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Divided in float and then widened, which gives about 0.0166666675, slightly more than 1/60. Six
// such steps exceed 0.1 s, so a capped frame holds five.
const double kSingleStep = double(1.0f / 60.0f);

// Logs the dt of each update in call order and can run a hook from inside the update, which lets a
// test change the scheduler in the middle of a pass.
struct Recorder : ISchedulable
{
    void scheduledUpdate(double dt) override
    {
        calls.append(dt);
        // An empty std::function must be skipped, because calling it throws.
        if (onUpdate)
            onUpdate();
    }
    QList<double> calls;
    std::function<void()> onUpdate;
};

} // namespace

class TestScheduler : public QObject
{
    Q_OBJECT

private slots:
    void frameTimeIsCapped_data();
    void frameTimeIsCapped();
    void accumulatedSteps();
    void accumulatedExactStepGivesNoCall();
    void nonPositiveStepDoesNotHang_data();
    void nonPositiveStepDoesNotHang();
    void misuseWarnings();
    void silentWhileEmpty();
    void methodSwitchesEveryTask();
    void pausedTaskKeepsRemainder();
    void rescheduleStartsFresh();
    void unscheduleDuringPass();
    void scheduleDuringPassWaitsForNextPass();
    void driverTicksWithElapsedTime();
};

void TestScheduler::frameTimeIsCapped_data()
{
    QTest::addColumn<double>("frame");
    QTest::addColumn<double>("expected");
    QTest::newRow("16 ms") << 0.016 << 0.016;
    QTest::newRow("stall of 500 ms") << 0.5 << 0.1;
}

void TestScheduler::frameTimeIsCapped()
{
    QFETCH(double, frame);
    QFETCH(double, expected);
    TundoScheduler scheduler;
    Recorder item;
    scheduler.schedule(&item, kSingleStep);
    scheduler.scheduleUpdates(frame);
    QCOMPARE(item.calls, QList<double> { expected });
}

void TestScheduler::accumulatedSteps()
{
    TundoScheduler scheduler;
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    Recorder item;
    scheduler.schedule(&item, kSingleStep);

    scheduler.scheduleUpdates(0.016);
    // 0.016 is below the step of about 0.01667, so the time is only saved.
    QVERIFY(item.calls.isEmpty());

    // With the frame above, 101 frames of 0.016 s make 1.616 s, which holds 96 full steps. That
    // leaves 4 of these 100 frames without a call.
    int framesWithoutCall = 0;
    for (int frame = 0; frame < 100; ++frame) {
        const qsizetype before = item.calls.size();
        scheduler.scheduleUpdates(0.016);
        const qsizetype made = item.calls.size() - before;
        // At most one step is left over and a frame adds less than one, so two calls in a frame
        // can't be due.
        QVERIFY(made <= 1);
        if (made == 0)
            ++framesWithoutCall;
    }
    // 16 ms frames against a 16.67 ms step: about one frame in 25 has no step.
    QVERIFY2(framesWithoutCall >= 3 && framesWithoutCall <= 5,
             qPrintable(QString::number(framesWithoutCall)));
    for (double dt : std::as_const(item.calls))
        QCOMPARE(dt, kSingleStep);

    // A stall after an empty remainder: the capped 0.1 s gives five steps.
    TundoScheduler fresh;
    fresh.setSchedulingMethod(TundoScheduler::Accumulated);
    Recorder other;
    fresh.schedule(&other, kSingleStep);
    fresh.scheduleUpdates(0.5);
    QCOMPARE(other.calls.size(), 5);
    // Five steps use about 0.0833 s of the 0.1 s. The rest is only just under one step, hence the
    // upper bound.
    const double remainder = fresh.task(&other)->accumulated();
    QVERIFY(remainder > 0 && remainder <= kSingleStep);
}

void TestScheduler::accumulatedExactStepGivesNoCall()
{
    TundoScheduler scheduler;
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    Recorder item;
    scheduler.schedule(&item, 0.05);
    // Saved time must exceed the step; equality isn't enough. At 0.05 nothing runs, and 0.01 more
    // makes 0.06, which pays one step of 0.05.
    scheduler.scheduleUpdates(0.05);
    QVERIFY(item.calls.isEmpty());
    scheduler.scheduleUpdates(0.01);
    QCOMPARE(item.calls, QList<double> { 0.05 });
}

void TestScheduler::nonPositiveStepDoesNotHang_data()
{
    QTest::addColumn<double>("step");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -0.01;
}

void TestScheduler::nonPositiveStepDoesNotHang()
{
    QFETCH(double, step);
    TundoScheduler scheduler;
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    Recorder item;
    // Subtracting a step of zero or less would never use up the saved time, so such a task gets
    // one call with the whole frame time, even in Accumulated mode.
    scheduler.schedule(&item, step);
    scheduler.scheduleUpdates(0.016);
    QCOMPARE(item.calls, QList<double> { 0.016 });

    Recorder changed;
    scheduler.schedule(&changed, kSingleStep);
    // The same holds for a step changed later, and the cap still applies: 0.5 s arrives as 0.1.
    scheduler.setUpdateRate(&changed, step);
    scheduler.scheduleUpdates(0.5);
    QCOMPARE(changed.calls, QList<double> { 0.1 });
}

void TestScheduler::misuseWarnings()
{
    TundoScheduler scheduler;
    Recorder item;
    Recorder stranger;
    // ignoreMessage() has to come before the call that warns. It matches the full text, spelling
    // included, and the test fails if the message doesn't appear.
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: No schedulable element found! Schedulable element not added!");
    scheduler.schedule(nullptr, kSingleStep);

    scheduler.schedule(&item, 0.5);
    QTest::ignoreMessage(QtWarningMsg, "WARNING: Schedulable element already sheduling! "
                                       "Schedulable element not added!");
    // The second schedule() is refused as a whole, so the task keeps its step of 0.5.
    scheduler.schedule(&item, 0.25);
    QCOMPARE(scheduler.task(&item)->step(), 0.5);

    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: No shedulable element found! Schedulable element not removed!");
    // item is still scheduled here, which matters: an empty scheduler stays silent, as
    // silentWhileEmpty() checks.
    scheduler.unschedule(nullptr);
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: Schedulable element not found! Schedulable element not removed!");
    scheduler.unschedule(&stranger);
    QTest::ignoreMessage(QtWarningMsg, "WARNING: No shedulable element found! UpdateRate of "
                                       "Schedulable element not removed!");
    scheduler.setUpdateRate(&stranger, 1);
    QTest::ignoreMessage(QtWarningMsg, "WARNING: No shedulable element found! Pause state of "
                                       "Schedulable element not changed!");
    scheduler.setPauseState(nullptr, true);

    QTest::ignoreMessage(QtWarningMsg,
                         "SchedulableTask: WARNING: No schedulable found, task will not run!");
    TundoTask orphan;
    QVERIFY(orphan.paused());
    orphan.run(1); // nothing to run, nothing to crash
}

void TestScheduler::silentWhileEmpty()
{
    TundoScheduler scheduler;
    Recorder item;
    // From here on any warning fails the test.
    QTest::failOnWarning(QRegularExpression(".*"));
    scheduler.unschedule(&item);
    scheduler.setPauseState(&item, true);
    scheduler.setUpdateRate(nullptr, 1);
    scheduler.scheduleUpdates(0.016);
}

void TestScheduler::methodSwitchesEveryTask()
{
    TundoScheduler scheduler;
    QSignalSpy changed(&scheduler, &TundoScheduler::schedulingMethodChanged);
    Recorder a;
    scheduler.schedule(&a, kSingleStep);
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    // Setting the current method again must not emit the signal, so the spy counts one change for
    // two calls.
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(scheduler.task(&a)->schedulingMethod(), int(TundoScheduler::Accumulated));
    // A task added after the switch takes the scheduler's current method too.
    Recorder b;
    scheduler.schedule(&b, kSingleStep);
    QCOMPARE(scheduler.task(&b)->schedulingMethod(), int(TundoScheduler::Accumulated));
}

void TestScheduler::pausedTaskKeepsRemainder()
{
    TundoScheduler scheduler;
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    Recorder item;
    scheduler.schedule(&item, 0.05);
    scheduler.scheduleUpdates(0.03);
    scheduler.setPauseState(&item, true);
    // Time that passes during a pause is dropped, so the task stays at 0.03. After resuming, 0.03
    // more makes 0.06 and pays one step.
    scheduler.scheduleUpdates(0.1);
    QVERIFY(item.calls.isEmpty());
    QCOMPARE(scheduler.task(&item)->accumulated(), 0.03);
    scheduler.setPauseState(&item, false);
    scheduler.scheduleUpdates(0.03);
    QCOMPARE(item.calls, QList<double> { 0.05 });
}

void TestScheduler::rescheduleStartsFresh()
{
    TundoScheduler scheduler;
    scheduler.setSchedulingMethod(TundoScheduler::Accumulated);
    Recorder item;
    scheduler.schedule(&item, 0.05);
    scheduler.scheduleUpdates(0.03);
    scheduler.setPauseState(&item, true);
    // The saved 0.03 s and the pause belong to the task, so removing and adding the item again has
    // to clear both.
    scheduler.unschedule(&item);
    QVERIFY(!scheduler.isScheduled(&item));
    scheduler.schedule(&item, 0.05);
    QCOMPARE(scheduler.task(&item)->accumulated(), 0.0);
    QVERIFY(!scheduler.task(&item)->paused());
}

void TestScheduler::unscheduleDuringPass()
{
    TundoScheduler scheduler;
    Recorder items[3];
    for (Recorder &item : items)
        scheduler.schedule(&item, kSingleStep);
    // Every item unschedules all three from its own update: the pass still finishes over
    // its snapshot, and the next pass runs nobody.
    for (Recorder &item : items)
        item.onUpdate = [&scheduler, &items] {
            // The callback that runs first removes all three; the check makes the later ones do
            // nothing.
            for (Recorder &other : items)
                if (scheduler.isScheduled(&other))
                    scheduler.unschedule(&other);
        };
    scheduler.scheduleUpdates(0.016);
    for (Recorder &item : items)
        QCOMPARE(item.calls.size(), 1);
    scheduler.scheduleUpdates(0.016);
    for (Recorder &item : items)
        QCOMPARE(item.calls.size(), 1);
}

void TestScheduler::scheduleDuringPassWaitsForNextPass()
{
    TundoScheduler scheduler;
    Recorder first;
    Recorder late;
    first.onUpdate = [&] {
        // The hook runs again in the second pass, where scheduling late twice would raise the
        // duplicate warning.
        if (!scheduler.isScheduled(&late))
            scheduler.schedule(&late, kSingleStep);
    };
    scheduler.schedule(&first, kSingleStep);
    scheduler.scheduleUpdates(0.016);
    QVERIFY(late.calls.isEmpty());
    scheduler.scheduleUpdates(0.016);
    QCOMPARE(late.calls.size(), 1);
}

void TestScheduler::driverTicksWithElapsedTime()
{
    TundoScheduler scheduler;
    // The scheduler becomes the driver's QObject parent and deletes it, so the test doesn't.
    auto *driver = new TDStepDriver(&scheduler);
    QCOMPARE(driver->parent(), &scheduler);
    QCOMPARE(driver->loopCount(), -1);
    QCOMPARE(driver->duration(), 1000);
    Recorder item;
    scheduler.schedule(&item, kSingleStep);

    // The animation's clock is injected by setting its current time, as Qt's animation
    // timer does on every frame.
    driver->setCurrentTime(16);
    QCOMPARE(item.calls, QList<double> { 0.016 });
    // The clock is back at 0 after a tick, so the next value counts from that tick: 33 arrives as
    // 0.033, not as the difference 0.017.
    QCOMPARE(driver->currentTime(), 0);
    driver->setCurrentTime(33);
    QCOMPARE(item.calls, (QList<double> { 0.016, 0.033 }));
    // Zero elapsed time must not reach the items as an update with dt 0.
    driver->setCurrentTime(0);
    QCOMPARE(item.calls.size(), 2);
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
