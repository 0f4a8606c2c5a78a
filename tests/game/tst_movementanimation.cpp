/*
 * Checks MovementAnimation in small QML scenes where the test drives time itself: each
 * scheduleUpdates(0.1) call stands for one frame, after which the target's property is compared
 * with a worked value and spies count the signals. The data tables cover bounds, wrapping,
 * acceleration and step caps; the other tests cover scheduling, signals and a lost or changed
 * target. All but the test without a scheduler share one engine and scheduler, so a test that
 * changes the scheduler must put it back.
 */
#include "gamefixture.h"
#include "movementanimation.h"
#include "tundotask.h"

#include <QSignalSpy>

namespace {

using Doubles = QList<double>;

// x, y and rotation all get the same start value, so a row may name any of them. declarations goes
// last inside the animation and may hold several bindings separated by semicolons.
QByteArray numberScene(double start, const QByteArray &property, const QByteArray &declarations)
{
    return "Item {\n"
           "  Item { id: mover; objectName: 'mover'; x: "
        + QByteArray::number(start) + "; y: " + QByteArray::number(start)
        + "; rotation: " + QByteArray::number(start)
        + " }\n"
          "  MovementAnimation { objectName: 'anim'; target: mover; property: '"
        + property + "'; running: true; " + declarations + " }\n}\n";
}

} // namespace

class TestMovementAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void numberMode_data();
    void numberMode();
    void propertySystemPathWarnsOnEveryRead();
    void pointMode_data();
    void pointMode();
    void pointPropertyKeepsItsOwnValue();
    void runningAtCompletionSchedulesWithoutStarted();
    void startAndStopSignals();
    void stoppedKeepsVelocity();
    void withoutTargetOrPropertyNothingMoves_data();
    void withoutTargetOrPropertyNothingMoves();
    void withoutSchedulerWarns();
    void updateIntervalGivesTheStep_data();
    void updateIntervalGivesTheStep();
    void destroyingUnschedulesAndOthersGoOn();
    void targetGoneWhileRunning();
    void targetChangeRedirects();

private:
    GameFixture *m_fixture = nullptr;
};

// By now Qt Test has its message handler in place, which GameFixture keeps; the expected warnings
// below depend on it. Without a scheduler the check fails here and Qt Test skips the other
// functions.
void TestMovementAnimation::initTestCase()
{
    m_fixture = new GameFixture;
    QVERIFY(m_fixture->scheduler());
}

void TestMovementAnimation::cleanupTestCase() { delete m_fixture; }

// values holds the property after each update, so its length is also the number of updates. limits
// and velocityChanges count signals over the whole row, and velocity is the value left at the end.
void TestMovementAnimation::numberMode_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<double>("start");
    QTest::addColumn<Doubles>("values");
    QTest::addColumn<int>("limits");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("velocityChanges");

    // Every update is a frame of 0.1 s.
    QTest::newRow("wraps above max, overshoot dropped")
        << QByteArray("x")
        << QByteArray("velocity: 80; minPropertyValue: 0; "
                      "maxPropertyValue: 100; wrapping: true")
        << 95.0 << Doubles { 0 } << 1 << 80.0 << 0;
    // The mirror of the row above, where 95 + 8 = 103 gives 0 and not 3: here 5 - 8 = -3 gives 100
    // and not 97.
    QTest::newRow("wraps below min") << QByteArray("x")
                                     << QByteArray("velocity: -80; minPropertyValue: 0; "
                                                   "maxPropertyValue: 100; wrapping: true")
                                     << 5.0 << Doubles { 100 } << 1 << -80.0 << 0;
    // Wrapping needs both bounds. With just the upper one, 103 is clamped to 100, and the limit is
    // still reported.
    QTest::newRow("wrapping with only max clamps")
        << QByteArray("y") << QByteArray("velocity: 80; maxPropertyValue: 100; wrapping: true")
        << 95.0 << Doubles { 100 } << 1 << 80.0 << 0;
    // After the first update each one tries 100 + 8, is clamped and reports again; the velocity
    // stays 80 instead of dropping to 0.
    QTest::newRow("held at bound reports every update")
        << QByteArray("x") << QByteArray("velocity: 80; maxPropertyValue: 100") << 95.0
        << Doubles { 100, 100, 100 } << 3 << 80.0 << 0;
    // The step of -7 is cut to -5, which does not count as reaching a limit and leaves the
    // velocity alone.
    QTest::newRow("negative step capped to -5")
        << QByteArray("x") << QByteArray("velocity: -70; maxPropertyValueDifference: 5") << 50.0
        << Doubles { 45 } << 0 << -70.0 << 0;
    QTest::newRow("small step stays")
        << QByteArray("x") << QByteArray("velocity: 30; maxPropertyValueDifference: 5") << 50.0
        << Doubles { 53 } << 0 << 30.0 << 0;
    QTest::newRow("negative cap counts by its size")
        << QByteArray("x") << QByteArray("velocity: 70; maxPropertyValueDifference: -5") << 50.0
        << Doubles { 55 } << 0 << 70.0 << 0;
    // The velocity grows before the step is taken: 10, 20, then 30 held at 25, and 25 again,
    // giving steps of 1, 2, 2.5 and 2.5. The fourth update leaves the velocity unchanged, so it is
    // signalled three times.
    QTest::newRow("acceleration up to maxVelocity")
        << QByteArray("x") << QByteArray("acceleration: 100; maxVelocity: 25") << 0.0
        << Doubles { 1, 3, 5.5, 8 } << 0 << 25.0 << 3;
    // The upper bound has the last word: 0 would be lifted to 100 but ends at 50, a step of 5. The
    // change is signalled once, without the 100 in between.
    QTest::newRow("crossed velocity bounds: upper wins")
        << QByteArray("x") << QByteArray("minVelocity: 100; maxVelocity: 50") << 0.0
        << Doubles { 5 } << 0 << 50.0 << 1;
    QTest::newRow("minVelocity lifts")
        << QByteArray("rotation") << QByteArray("velocity: 10; minVelocity: 20") << 0.0
        << Doubles { 2, 4 } << 0 << 20.0 << 1;
    // 300 + 90 passes 360 and lands on 0, not 30; the next update goes on from there to 90.
    QTest::newRow("rotation wraps") << QByteArray("rotation")
                                    << QByteArray("velocity: 900; minPropertyValue: 0; "
                                                  "maxPropertyValue: 360; wrapping: true")
                                    << 300.0 << Doubles { 0, 90 } << 1 << 900.0 << 0;
}

void TestMovementAnimation::numberMode()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, declarations);
    QFETCH(double, start);
    QFETCH(Doubles, values);
    QFETCH(int, limits);
    QFETCH(double, velocity);
    QFETCH(int, velocityChanges);

    std::unique_ptr<QObject> scene(m_fixture->create(numberScene(start, property, declarations)));
    QVERIFY(scene);
    auto *mover = scene->findChild<QQuickItem *>("mover");
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QVERIFY(!anim->isPointMode());
    QVERIFY(m_fixture->scheduler()->isScheduled(anim));
    // Attached after the scene is complete, so setting the declared velocity does not count among
    // the changes.
    QSignalSpy limitSpy(anim, &MovementAnimation::limitReached);
    QSignalSpy velocitySpy(anim, &MovementAnimation::velocityChanged);

    for (double expected : values) {
        m_fixture->scheduler()->scheduleUpdates(0.1);
        QCOMPARE(mover->property(property.constData()).toDouble(), expected);
    }
    QCOMPARE(limitSpy.size(), limits);
    QCOMPARE(anim->velocity().toDouble(), velocity);
    QCOMPARE(velocitySpy.size(), velocityChanges);
}

void TestMovementAnimation::propertySystemPathWarnsOnEveryRead()
{
    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item { id: root; property real value: 10\n"
        "  MovementAnimation { objectName: 'anim'; target: root; property: 'value'; "
        "running: true; velocity: 20; maxPropertyValue: 13 } }"));
    QVERIFY(scene);
    // A property declared in QML is read anew, with a warning, on each update. One message is
    // registered per update, since Qt Test fails the test when an expected one does not arrive.
    // The values are 10 + 2 = 12, then 14 clamped to 13.
    for (double expected : { 12.0, 13.0 }) {
        QTest::ignoreMessage(QtWarningMsg,
                             "WARNING: MovementAnimation: reading this property value is slow!");
        m_fixture->scheduler()->scheduleUpdates(0.1);
        QCOMPARE(scene->property("value").toDouble(), expected);
    }
    // A change from outside is read back on the next update.
    scene->setProperty("value", 0.0);
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: MovementAnimation: reading this property value is slow!");
    m_fixture->scheduler()->scheduleUpdates(0.1);
    // 0 + 2; continuing from the last written 13 would have left it at the bound.
    QCOMPARE(scene->property("value").toDouble(), 2.0);
}

void TestMovementAnimation::pointMode_data()
{
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QList<QPointF>>("values");
    QTest::addColumn<int>("limits");

    QTest::newRow("moves both axes") << QByteArray("velocity: Qt.point(100, -50)") << QPointF(0, 0)
                                     << QList<QPointF> { { 10, -5 }, { 20, -10 } } << 0;
    // x is held at 15 in the second and third update, each reporting once, while y goes on to 20
    // and 30.
    QTest::newRow("point bound per component")
        << QByteArray("velocity: Qt.point(100, 100); maxPropertyValue: Qt.point(15, 100)")
        << QPointF(0, 0) << QList<QPointF> { { 10, 10 }, { 15, 20 }, { 15, 30 } } << 2;
    // A plain number reads as the point (0, 0), so the step to (10, 10) is pulled back to the
    // origin. Both components hit the bound, yet the signal comes once for the update.
    QTest::newRow("number bound reads as origin")
        << QByteArray("velocity: Qt.point(100, 100); maxPropertyValue: 50") << QPointF(0, 0)
        << QList<QPointF> { { 0, 0 } } << 1;
    QTest::newRow("wrap per component")
        << QByteArray("velocity: Qt.point(100, 0); minPropertyValue: Qt.point(0, 0); "
                      "maxPropertyValue: Qt.point(25, 25); wrapping: true")
        << QPointF(10, 10) << QList<QPointF> { { 20, 10 }, { 0, 10 } } << 1;
    // The velocity becomes (10, 20), then (20, 40), so the steps would be (1, 2) and (2, 4). The
    // cap works per component and cuts only y to 1: (1, 1), then (3, 2).
    QTest::newRow("acceleration and capped step")
        << QByteArray("acceleration: Qt.point(100, 200); maxPropertyValueDifference: "
                      "Qt.point(5, 1)")
        << QPointF(0, 0) << QList<QPointF> { { 1, 1 }, { 3, 2 } } << 0;
}

void TestMovementAnimation::pointMode()
{
    QFETCH(QByteArray, declarations);
    QFETCH(QPointF, start);
    QFETCH(QList<QPointF>, values);
    QFETCH(int, limits);

    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item {\n  Item { id: mover; objectName: 'mover'; x: " + QByteArray::number(start.x())
        + "; y: " + QByteArray::number(start.y())
        + " }\n  MovementAnimation { objectName: 'anim'; target: mover; property: 'pos'; "
          "running: true; "
        + declarations + " }\n}\n"));
    QVERIFY(scene);
    auto *mover = scene->findChild<QQuickItem *>("mover");
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QVERIFY(anim->isPointMode());
    QSignalSpy limitSpy(anim, &MovementAnimation::limitReached);
    for (const QPointF &expected : values) {
        m_fixture->scheduler()->scheduleUpdates(0.1);
        QCOMPARE(mover->position(), expected);
    }
    QCOMPARE(limitSpy.size(), limits);
}

void TestMovementAnimation::pointPropertyKeepsItsOwnValue()
{
    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item { id: root; property point spot: Qt.point(1, 2)\n"
        "  MovementAnimation { objectName: 'anim'; target: root; property: 'spot'; "
        "running: true; velocity: Qt.point(10, 20) } }"));
    QVERIFY(scene);
    m_fixture->scheduler()->scheduleUpdates(0.1);
    QCOMPARE(scene->property("spot").toPointF(), QPointF(2, 4));
    // The point path continues from what it wrote, not from what others wrote since.
    scene->setProperty("spot", QPointF(100, 100));
    // (2, 4) + (1, 2) gives (3, 6); reading the property back, as the number test above does,
    // would give (101, 102).
    m_fixture->scheduler()->scheduleUpdates(0.1);
    QCOMPARE(scene->property("spot").toPointF(), QPointF(3, 6));
}

void TestMovementAnimation::runningAtCompletionSchedulesWithoutStarted()
{
    QQmlComponent component(m_fixture->engine());
    component.setData("import QtQuick\nimport Sarvo\nItem { Item { id: mover }\n"
                      "MovementAnimation { objectName: 'anim'; target: mover; property: 'x'; "
                      "running: true } }",
                      QUrl("qrc:/scene.qml"));
    // beginCreate sets the declared properties but holds back completion, which leaves room to
    // attach the spies before the animation is scheduled.
    std::unique_ptr<QObject> scene(component.beginCreate(m_fixture->engine()->rootContext()));
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QSignalSpy started(anim, &MovementAnimation::started);
    QSignalSpy stopped(anim, &MovementAnimation::stopped);
    QSignalSpy runningChanged(anim, &MovementAnimation::runningChanged);
    component.completeCreate();
    QVERIFY(m_fixture->scheduler()->isScheduled(anim));
    QCOMPARE(started.size(), 0);

    anim->stop();
    QVERIFY(!m_fixture->scheduler()->isScheduled(anim));
    QCOMPARE(stopped.size(), 1);
    // The one change comes from stop(), so completing with running already true emitted neither
    // started nor runningChanged.
    QCOMPARE(runningChanged.size(), 1);
    QCOMPARE(runningChanged.first().first().toBool(), false);
}

void TestMovementAnimation::startAndStopSignals()
{
    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item { Item { id: mover }\n MovementAnimation { objectName: 'anim'; target: mover; "
        "property: 'x' } }"));
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QSignalSpy started(anim, &MovementAnimation::started);
    QSignalSpy runningChanged(anim, &MovementAnimation::runningChanged);
    QVERIFY(!m_fixture->scheduler()->isScheduled(anim));

    anim->start();
    QVERIFY(m_fixture->scheduler()->isScheduled(anim));
    QCOMPARE(started.size(), 1);
    QCOMPARE(runningChanged.size(), 1);
    // Starting again while running is silent, as is the second stop() below; the total is one
    // change for each real switch.
    anim->start();
    QCOMPARE(started.size(), 1);
    QCOMPARE(runningChanged.size(), 1);
    anim->stop();
    anim->stop();
    QCOMPARE(runningChanged.size(), 2);
}

void TestMovementAnimation::stoppedKeepsVelocity()
{
    std::unique_ptr<QObject> scene(m_fixture->create(numberScene(0, "x", "acceleration: 100")));
    auto *mover = scene->findChild<QQuickItem *>("mover");
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    m_fixture->scheduler()->scheduleUpdates(0.1);
    QCOMPARE(mover->x(), 1.0);
    anim->stop();
    m_fixture->scheduler()->scheduleUpdates(0.1);
    QCOMPARE(mover->x(), 1.0);
    // Moved while stopped to tell the cases apart: the velocity rises from 10 to 20 and the item
    // goes from 50 to 52. A velocity reset by stop() would give 51, a remembered position 3.
    mover->setX(50);
    anim->start();
    m_fixture->scheduler()->scheduleUpdates(0.1);
    // The velocity of 10 went on growing from where it stood.
    QCOMPARE(mover->x(), 52.0);
}

void TestMovementAnimation::withoutTargetOrPropertyNothingMoves_data()
{
    QTest::addColumn<QByteArray>("declarations");
    QTest::newRow("no target") << QByteArray("property: 'x'");
    QTest::newRow("no property") << QByteArray("target: mover");
    QTest::newRow("null target") << QByteArray("target: null; property: 'x'");
}

void TestMovementAnimation::withoutTargetOrPropertyNothingMoves()
{
    QFETCH(QByteArray, declarations);
    // Registered before the scene is built, so that the message is accepted whether it comes at
    // creation or from start().
    QTest::ignoreMessage(
        QtWarningMsg, "WARNING: MovementAnimation: no property or target defined, nothing to do");
    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item { Item { id: mover }\n MovementAnimation { objectName: 'anim'; velocity: 10; "
        + declarations + " } }"));
    QVERIFY(scene);
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QSignalSpy started(anim, &MovementAnimation::started);
    QSignalSpy stopped(anim, &MovementAnimation::stopped);
    anim->start();
    // started is emitted although nothing gets scheduled, so the signal alone does not mean that
    // the target will move.
    QCOMPARE(started.size(), 1);
    QVERIFY(!m_fixture->scheduler()->isScheduled(anim));
    anim->scheduledUpdate(0.1);
    QCOMPARE(scene->findChild<QQuickItem *>()->x(), 0.0);
    anim->stop();
    QCOMPARE(stopped.size(), 1);
}

void TestMovementAnimation::withoutSchedulerWarns()
{
    // A bare engine knows the type but has no scheduler in its root context.
    QQmlEngine bare;
    QQmlComponent component(&bare);
    component.setData("import QtQuick\nimport Sarvo\nItem { Item { id: mover }\n"
                      "MovementAnimation { objectName: 'anim'; target: mover; property: 'x'; "
                      "running: true; velocity: 10 } }",
                      QUrl("qrc:/bare.qml"));
    QTest::ignoreMessage(QtWarningMsg,
                         "MovementAnimation: WARNING: Tundo Scheduler was not "
                         "found in Context Property!");
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: No scheduler found! MovementAnimation will not work correctly!");
    std::unique_ptr<QObject> scene(component.create());
    QVERIFY(scene);
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QVERIFY(anim->running());
    QVERIFY(!anim->scheduler());
    // Each of these calls would normally involve the scheduler; with a null one they need only
    // return, so nothing is compared after them.
    anim->setUpdateInterval(30);
    anim->stop();
    anim->start();
}

void TestMovementAnimation::updateIntervalGivesTheStep_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<double>("step");
    // Worked out in float and widened, since the task's step has only float precision. The
    // interval is a number of updates per second: 30 gives 1/30 s.
    QTest::newRow("default 60") << 60 << double(1.0f / 60.0f);
    QTest::newRow("30") << 30 << double(1.0f / 30.0f);
    QTest::newRow("0 means every frame") << 0 << 0.0;
    QTest::newRow("negative means every frame") << -5 << 0.0;
}

void TestMovementAnimation::updateIntervalGivesTheStep()
{
    QFETCH(int, interval);
    QFETCH(double, step);
    std::unique_ptr<QObject> scene(m_fixture->create(numberScene(0, "x", "velocity: 60")));
    auto *mover = scene->findChild<QQuickItem *>("mover");
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    QSignalSpy changed(anim, &MovementAnimation::updateIntervalChanged);
    anim->setUpdateInterval(interval);
    // 60 is the default, so setting it changes nothing and emits nothing.
    QCOMPARE(changed.size(), interval == 60 ? 0 : 1);
    QCOMPARE(m_fixture->scheduler()->task(anim)->step(), step);

    // In fixed steps the item still moves the whole frame's way, never hanging on a step of 0.
    m_fixture->scheduler()->setSchedulingMethod(TundoScheduler::Accumulated);
    m_fixture->scheduler()->scheduleUpdates(0.1);
    // Put back before the check, because a failing QVERIFY2 returns at once and the shared
    // scheduler would stay in fixed steps for the tests after this one.
    m_fixture->scheduler()->setSchedulingMethod(TundoScheduler::None);
    // The whole way is 60 * 0.1 = 6. Rounding may leave the last fixed step untaken, worth 1 at 60
    // and 2 at 30, so 4 is the least to expect; a step of 0 must take the frame in one go.
    QVERIFY2(mover->x() > 3.9 && mover->x() <= 6.0, qPrintable(QString::number(mover->x())));
}

void TestMovementAnimation::destroyingUnschedulesAndOthersGoOn()
{
    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item { Item { id: a; objectName: 'a' }\n Item { id: b; objectName: 'b' }\n"
        " MovementAnimation { objectName: 'first'; target: a; property: 'x'; running: true; "
        "velocity: 10 }\n"
        " MovementAnimation { objectName: 'second'; target: b; property: 'x'; running: true; "
        "velocity: 10 } }"));
    auto *first = scene->findChild<MovementAnimation *>("first");
    auto *second = scene->findChild<MovementAnimation *>("second");
    // Deleted while scheduled: it must come off the scheduler, or the next update would call a
    // dead object. Qt also removes it from its parent, so the scene does not delete it twice.
    delete first;
    QVERIFY(m_fixture->scheduler()->isScheduled(second));
    m_fixture->scheduler()->scheduleUpdates(0.1);
    QCOMPARE(scene->findChild<QQuickItem *>("b")->x(), 1.0);
    QCOMPARE(scene->findChild<QQuickItem *>("a")->x(), 0.0);
}

void TestMovementAnimation::targetGoneWhileRunning()
{
    std::unique_ptr<QObject> scene(m_fixture->create(
        "Item { id: root; property real value: 0\n Item { id: mover; objectName: 'mover' }\n"
        " MovementAnimation { objectName: 'fast'; target: mover; property: 'x'; "
        "running: true; velocity: 10 }\n"
        " MovementAnimation { objectName: 'slow'; target: root; property: 'value'; "
        "running: true; velocity: 10 } }"));
    auto *fast = scene->findChild<MovementAnimation *>("fast");
    auto *slow = scene->findChild<MovementAnimation *>("slow");
    // Two ways to lose a target: this item is deleted under 'fast', whose target then reads as
    // null, while 'slow' has its own set to null. The next update must cope with both, and 'fast'
    // still counts as running.
    delete scene->findChild<QQuickItem *>("mover");
    QCOMPARE(fast->target(), nullptr);
    slow->setTarget(nullptr);
    m_fixture->scheduler()->scheduleUpdates(0.1);
    QVERIFY(fast->running());
}

void TestMovementAnimation::targetChangeRedirects()
{
    std::unique_ptr<QObject> scene(
        m_fixture->create("Item { Item { id: mover; objectName: 'mover' }\n"
                          " Item { id: other; objectName: 'other'; x: 40 }\n"
                          " MovementAnimation { objectName: 'anim'; target: mover; property: 'x'; "
                          "running: true; velocity: 10 } }"));
    auto *anim = scene->findChild<MovementAnimation *>("anim");
    auto *other = scene->findChild<QQuickItem *>("other");
    QSignalSpy targetChanged(anim, &MovementAnimation::targetChanged);
    anim->setTarget(other);
    anim->setTarget(other);
    QCOMPARE(targetChanged.size(), 1);
    m_fixture->scheduler()->scheduleUpdates(0.1);
    // The new target goes on from its own 40 by 10 * 0.1, without a restart; the old target's
    // position is not carried over.
    QCOMPARE(other->x(), 41.0);
    QCOMPARE(scene->findChild<QQuickItem *>("mover")->x(), 0.0);
}

QTEST_MAIN(TestMovementAnimation)
#include "tst_movementanimation.moc"
