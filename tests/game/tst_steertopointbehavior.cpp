/*
 * Checks the steering arithmetic of AIOperations alone, then the behavior built on it in small QML
 * scenes. The geometry tests set a start and an end, call updateInformations() and only then read
 * results. The steering tests build a scene, choose a target by point or by object and call
 * update() themselves instead of waiting for the timer, so outputs can be compared right after the
 * call. One fixture serves the whole run, while scenes are built anew for each test or table row.
 */
#include "aioperations.h"
#include "gamefixture.h"
#include "steertopointbehavior.h"

#include <QSignalSpy>
#include <QTimer>

#include <cmath>

// Qt Test runs initTestCase() first and cleanupTestCase() last. A slot ending in _data fills a
// table, and the slot of the same name without the ending runs once per row.
class TestSteerToPointBehavior : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void geometry_data();
    void geometry();
    void geometryKeepsResultsUntilSomethingMoves();
    void squareAndPythagoras();
    void steering_data();
    void steering();
    void behindKeepsDriveWithoutBackward();
    void reachedOnceAndSignalOrder();
    void ownerOnTarget();
    void itemWinsOverPointAndClearingResets();
    void destroyedTargetItem();
    void noTargetReturnsEarly();
    void timerFollowsEnabled();
    void withoutOwnerWarns();
    void ownerGoneDoesNothing();

private:
    std::unique_ptr<QObject> scene(const QByteArray &declarations);
    // Made in initTestCase() and deleted in cleanupTestCase(), so scene() can be used only between
    // the two.
    GameFixture *m_fixture = nullptr;
};

void TestSteerToPointBehavior::initTestCase() { m_fixture = new GameFixture; }

void TestSteerToPointBehavior::cleanupTestCase() { delete m_fixture; }

// Returns a root that owns the 'owner' item, which holds the behavior, and its sibling 'goal',
// both at the origin. The declarations land inside the behavior's braces, so they may name the ids
// owner and goal. Pointers found with findChild() die with the returned root.
std::unique_ptr<QObject> TestSteerToPointBehavior::scene(const QByteArray &declarations)
{
    return std::unique_ptr<QObject>(
        m_fixture->create("Item {\n Item { id: owner; objectName: 'owner'\n"
                          "  MoveToPointHelper { objectName: 'steer'; "
                          + declarations
                          + " } }\n"
                            " Item { id: goal; objectName: 'goal' } }"));
}

void TestSteerToPointBehavior::geometry_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<float>("rotation");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("difference");
    QTest::addColumn<bool>("behind");
    QTest::addColumn<bool>("right");

    // The frame of the geometry has its y axis pointing up.
    QTest::newRow("ahead") << QPointF(0, 0) << 0.0f << QPointF(100, 0) << 100.0f << 0.0f << false
                           << true;
    // Exactly 90 degrees already counts as behind, while the rows with 45 and 53.13 degrees stay
    // in front.
    QTest::newRow("up: sideways counts as behind")
        << QPointF(0, 0) << 0.0f << QPointF(0, 100) << 100.0f << 90.0f << true << true;
    QTest::newRow("down") << QPointF(0, 0) << 0.0f << QPointF(0, -100) << 100.0f << 90.0f << true
                          << false;
    // At 180 degrees both ways round are equally long; the expected choice is true.
    QTest::newRow("straight behind")
        << QPointF(0, 0) << 0.0f << QPointF(-100, 0) << 100.0f << 180.0f << true << true;
    // A rotation of 90 faces down here, so rotation runs clockwise although y points up. From (10,
    // 10) to (10, -30) is then 40 straight ahead.
    QTest::newRow("heading down, goal down")
        << QPointF(10, 10) << 90.0f << QPointF(10, -30) << 40.0f << 0.0f << false << true;
    QTest::newRow("45 degrees") << QPointF(0, 0) << 0.0f << QPointF(30, 30) << 42.426407f << 45.0f
                                << false << true;
    // The offset is (3, 4), not the end point itself: length 5, and atan2(4, 3) is about 53.13
    // degrees.
    QTest::newRow("3-4-5") << QPointF(1, 1) << 0.0f << QPointF(4, 5) << 5.0f << 53.130102f << false
                           << true;
}

void TestSteerToPointBehavior::geometry()
{
    QFETCH(QPointF, start);
    QFETCH(float, rotation);
    QFETCH(QPointF, end);
    QFETCH(float, distance);
    QFETCH(float, difference);
    QFETCH(bool, behind);
    QFETCH(bool, right);

    AIOperations geometry;
    geometry.setStartPosition(float(start.x()), float(start.y()), rotation);
    geometry.setEndPosition(float(end.x()), float(end.y()), 0);
    geometry.updateInformations();
    QCOMPARE(geometry.getDistanceBetween2Points(), distance);
    // The tolerance is absolute because a relative comparison would reject a tiny rounding error
    // where 0 is expected.
    QVERIFY2(std::abs(geometry.getRotationDifferenceBetween2Points() - difference) < 1e-3f,
             qPrintable(QString::number(geometry.getRotationDifferenceBetween2Points())));
    QCOMPARE(geometry.hasDifferentDirections(), behind);
    QCOMPARE(geometry.shouldAttackerRotateRight(), right);
}

void TestSteerToPointBehavior::geometryKeepsResultsUntilSomethingMoves()
{
    AIOperations geometry;
    geometry.setStartPosition(0, 0, 0);
    geometry.setEndPosition(3, 4, 0);
    geometry.updateInformations();
    QCOMPARE(geometry.getDistanceBetween2Points(), 5.0f);
    // Setting equal positions again must leave the distance at 5. The later move to (6, 8) must
    // give 10, so a stale result would show.
    geometry.setStartPosition(0, 0, 0);
    geometry.setEndPosition(3, 4, 0);
    geometry.updateInformations();
    QCOMPARE(geometry.getDistanceBetween2Points(), 5.0f);
    geometry.setEndPosition(6, 8, 0);
    geometry.updateInformations();
    QCOMPARE(geometry.getDistanceBetween2Points(), 10.0f);
}

void TestSteerToPointBehavior::squareAndPythagoras()
{
    QCOMPARE(AIOperations::getPythagoras(3, 4), 5.0f);
    // This is the sum of the squares without the root: 9 + 16 = 25, and below 4 + 0.25 = 4.25.
    QCOMPARE(AIOperations::getSquare(3, 4), 25.0f);
    QCOMPARE(AIOperations::getSquare(-2, 0.5f), 4.25f);
}

void TestSteerToPointBehavior::steering_data()
{
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<double>("ownerRotation");
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("drive");

    // Screen coordinates: y grows downwards, rotation turns clockwise.
    QTest::newRow("ahead") << QByteArray() << 0.0 << QPointF(100, 0) << 100.0 << 0.0 << 0.0 << 1.0;
    // A negative y is up on the screen, so this matches the "up" row of the geometry: true there
    // goes with a turn of -1 here. The drive is -1 because 90 degrees counts as behind and
    // backward driving is not switched off.
    QTest::newRow("above on screen")
        << QByteArray() << 0.0 << QPointF(0, -100) << 100.0 << 90.0 << -1.0 << -1.0;
    QTest::newRow("below on screen")
        << QByteArray() << 0.0 << QPointF(0, 100) << 100.0 << 90.0 << 1.0 << -1.0;
    QTest::newRow("straight behind")
        << QByteArray() << 0.0 << QPointF(-100, 0) << 100.0 << 180.0 << -1.0 << -1.0;
    QTest::newRow("facing down, goal below")
        << QByteArray() << 90.0 << QPointF(0, 50) << 50.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("forward not allowed") << QByteArray("allowSteerForward: false") << 0.0
                                         << QPointF(100, 0) << 100.0 << 0.0 << 0.0 << 0.0;
    // Only the drive stops; the owner still turns toward the goal.
    QTest::newRow("behind, stop instead of backward")
        << QByteArray("allowSteerBackward: false; stopForwardMovementAtDifferentDirections: "
                      "true")
        << 0.0 << QPointF(-100, 0) << 100.0 << 180.0 << -1.0 << 0.0;
    // A difference of 90 with a threshold of 90 gives no turn. The drive is still -1, as the
    // threshold does not change what counts as behind.
    QTest::newRow("threshold is inclusive for turning")
        << QByteArray("rotationThreshold: 90") << 0.0 << QPointF(0, 100) << 100.0 << 90.0 << 0.0
        << -1.0;
    QTest::newRow("distance equal to threshold is not reached")
        << QByteArray() << 0.0 << QPointF(20, 0) << 20.0 << 0.0 << 0.0 << 1.0;
    // 19 lies below the threshold of 20, so the drive is 0 although the target is straight ahead.
    QTest::newRow("inside threshold")
        << QByteArray() << 0.0 << QPointF(19, 0) << 19.0 << 0.0 << 0.0 << 0.0;
}

void TestSteerToPointBehavior::steering()
{
    QFETCH(QByteArray, declarations);
    QFETCH(double, ownerRotation);
    QFETCH(QPointF, target);
    QFETCH(double, distance);
    QFETCH(double, difference);
    QFETCH(double, turn);
    QFETCH(double, drive);

    auto root = scene(declarations);
    QVERIFY(root);
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    root->findChild<QQuickItem *>("owner")->setRotation(ownerRotation);
    steer->setTargetPoint(target);
    steer->update();
    QCOMPARE(steer->distanceToTarget(), distance);
    QVERIFY2(std::abs(steer->absoluteRotationDifference() - difference) < 1e-3,
             qPrintable(QString::number(steer->absoluteRotationDifference())));
    QCOMPARE(steer->outputXAxis(), turn);
    QCOMPARE(steer->outputYAxis(), drive);
}

// With backward driving off and no stop requested, a goal behind leaves the drive at its previous
// value. The first update, with the goal ahead, sets it to 1 so that a kept value differs from a
// cleared one.
void TestSteerToPointBehavior::behindKeepsDriveWithoutBackward()
{
    auto root = scene("allowSteerBackward: false");
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    steer->setTargetPoint(QPointF(100, 0));
    steer->update();
    QCOMPARE(steer->outputYAxis(), 1.0);
    steer->setTargetPoint(QPointF(-100, 0));
    steer->update();
    QCOMPARE(steer->outputYAxis(), 1.0);
    QCOMPARE(steer->outputXAxis(), -1.0);
}

void TestSteerToPointBehavior::reachedOnceAndSignalOrder()
{
    auto root = scene(QByteArray());
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    auto *owner = root->findChild<QQuickItem *>("owner");
    steer->setTargetPoint(QPointF(100, 0));
    steer->update();

    QStringList order;
    // The name is copied into the returned slot because the parameter is gone once record()
    // returns.
    const auto record
        = [&](const char *name) { return [&order, name] { order.append(QLatin1String(name)); }; };
    connect(steer, &SteerToPointBehavior::outputYAxisChanged, this, record("drive"));
    connect(steer, &SteerToPointBehavior::targetReached, this, record("reached"));
    connect(steer, &SteerToPointBehavior::distanceToTargetChanged, this, record("distance"));
    connect(steer, &SteerToPointBehavior::outputXAxisChanged, this, record("turn"));
    connect(steer, &SteerToPointBehavior::absoluteRotationDifferenceChanged, this, record("angle"));

    // Move close, a little off the heading.
    owner->setPosition(QPointF(90, 10));
    steer->update();
    // From (90, 10) to (100, 0) the distance is about 14.1, below 20, and the angle is 45 degrees.
    // The drive falls from 1 to 0 and the turn leaves 0, so all five signals fire.
    QCOMPARE(order, (QStringList { "drive", "reached", "distance", "turn", "angle" }));
    QCOMPARE(steer->outputYAxis(), 0.0);

    // Staying inside, and even leaving again, does not report the same target twice.
    order.clear();
    owner->setPosition(QPointF(95, 0));
    steer->update();
    owner->setPosition(QPointF(0, 0));
    steer->update();
    QVERIFY(!order.contains("reached"));
    QCOMPARE(steer->outputYAxis(), 1.0);

    // A new point is a new target.
    steer->setTargetPoint(QPointF(5, 0));
    // Cleared after the setter, so that only signals sent by update() are counted.
    order.clear();
    steer->update();
    QVERIFY(order.contains("reached"));
}

void TestSteerToPointBehavior::ownerOnTarget()
{
    auto root = scene(QByteArray());
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    QSignalSpy reached(steer, &SteerToPointBehavior::targetReached);
    // A target half a unit away is reached first. The owner's exact position is then a different
    // target with a report of its own, which makes two.
    steer->setTargetPoint(QPointF(0, 0.5));
    steer->update();
    steer->setTargetPoint(QPointF(0, 0));
    QCOMPARE(steer->targetPoint(), QPointF(0, 0));
    steer->update();
    QCOMPARE(reached.size(), 2);
    QCOMPARE(steer->distanceToTarget(), 0.0);
    // At distance zero there is no direction, so the angle is NaN. The axes must not inherit it
    // and stay at 0.
    QVERIFY(std::isnan(steer->absoluteRotationDifference()));
    QCOMPARE(steer->outputXAxis(), 0.0);
    QCOMPARE(steer->outputYAxis(), 0.0);
}

void TestSteerToPointBehavior::itemWinsOverPointAndClearingResets()
{
    auto root = scene(QByteArray());
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    auto *goal = root->findChild<QQuickItem *>("goal");
    QSignalSpy targetItemChanged(steer, &SteerToPointBehavior::targetItemChanged);
    QSignalSpy targetObjectChanged(steer, &SteerToPointBehavior::targetObjectChanged);
    goal->setPosition(QPointF(0, 100));
    steer->setTargetPoint(QPointF(100, 0));
    // The item at (0, 100) asks for a turn of 1 and the point (100, 0) for none, so the output
    // tells which one was used. Setting the same object twice notifies once.
    steer->setTargetObject(goal);
    steer->setTargetObject(goal);
    QCOMPARE(targetObjectChanged.size(), 1);
    QCOMPARE(targetItemChanged.size(), 1);
    steer->update();
    QCOMPARE(steer->outputXAxis(), 1.0);

    steer->setTargetObject(nullptr);
    QCOMPARE(targetItemChanged.size(), 2);
    QCOMPARE(steer->outputXAxis(), 0.0);
    QCOMPARE(steer->outputYAxis(), 0.0);
    // The reset dropped the point: the same point again changes nothing.
    steer->setTargetPoint(QPointF(100, 0));
    steer->update();
    QCOMPARE(steer->outputYAxis(), 0.0);
    steer->setTargetPoint(QPointF(100, 1));
    steer->update();
    QCOMPARE(steer->outputYAxis(), 1.0);

    // An object that is no item is no target item.
    QObject plain;
    // At the end of the scope plain is destroyed before root, so the behavior outlives this target
    // object too.
    steer->setTargetObject(&plain);
    QCOMPARE(steer->targetItem(), nullptr);
    QCOMPARE(steer->targetObject(), &plain);
}

void TestSteerToPointBehavior::destroyedTargetItem()
{
    auto root = scene(QByteArray());
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    auto *goal = root->findChild<QQuickItem *>("goal");
    goal->setPosition(QPointF(0, 100));
    steer->setTargetObject(goal);
    steer->update();
    QCOMPARE(steer->outputXAxis(), 1.0);
    QCOMPARE(steer->outputYAxis(), -1.0);
    QSignalSpy targetItemChanged(steer, &SteerToPointBehavior::targetItemChanged);
    // Deleting the item also takes it out of root's children, so root does not delete it again. No
    // update() comes before the next checks: the reset has to happen during the deletion.
    delete goal;
    QCOMPARE(targetItemChanged.size(), 1);
    QCOMPARE(steer->outputXAxis(), 0.0);
    QCOMPARE(steer->outputYAxis(), 0.0);
    QCOMPARE(steer->targetObject(), nullptr);
    QCOMPARE(steer->targetItem(), nullptr);
    steer->update();
    QCOMPARE(steer->outputYAxis(), 0.0);
}

void TestSteerToPointBehavior::noTargetReturnsEarly()
{
    auto root = scene(QByteArray());
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    QSignalSpy distance(steer, &SteerToPointBehavior::distanceToTargetChanged);
    steer->update();
    QCOMPARE(distance.size(), 0);
    QCOMPARE(steer->distanceToTarget(), 0.0);
}

void TestSteerToPointBehavior::timerFollowsEnabled()
{
    auto root = scene("updateInterval: 40");
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    auto *timer = steer->findChild<QTimer *>();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 40);
    steer->setEnabled(false);
    QVERIFY(!timer->isActive());
    steer->setTargetPoint(QPointF(100, 0));
    // A target straight ahead would give a drive of 1, so the 0 shows that a direct update() is
    // ignored while disabled.
    steer->update();
    QCOMPARE(steer->outputYAxis(), 0.0);
    steer->setEnabled(true);
    QVERIFY(timer->isActive());

    auto disabled = scene("enabled: false");
    QVERIFY(
        !disabled->findChild<SteerToPointBehavior *>("steer")->findChild<QTimer *>()->isActive());
}

void TestSteerToPointBehavior::withoutOwnerWarns()
{
    // The helper has no item around it and therefore no owner. The message must be announced
    // before the creation that prints it, and the test fails if it never appears.
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: SteerToPointBehavior: no owningEntity was set, but an owner is "
                         "required for retrieving the position! Thus it will not be activated!");
    std::unique_ptr<QObject> steerObject(m_fixture->create("MoveToPointHelper { }"));
    auto *steer = qobject_cast<SteerToPointBehavior *>(steerObject.get());
    QVERIFY(steer);
    QVERIFY(!steer->findChild<QTimer *>()->isActive());
    steer->setTargetPoint(QPointF(100, 0));
    steer->update();
    QCOMPARE(steer->outputYAxis(), 0.0);
}

void TestSteerToPointBehavior::ownerGoneDoesNothing()
{
    // The declared owner replaces the surrounding item. Once it is deleted the behavior must not
    // fall back to that item, which at the origin would give a drive of 1.
    auto root = scene("owningEntity: goal");
    auto *steer = root->findChild<SteerToPointBehavior *>("steer");
    QCOMPARE(steer->owningEntity(), root->findChild<QQuickItem *>("goal"));
    delete root->findChild<QQuickItem *>("goal");
    steer->setTargetPoint(QPointF(100, 0));
    steer->update();
    QCOMPARE(steer->outputYAxis(), 0.0);
}

QTEST_MAIN(TestSteerToPointBehavior)
#include "tst_steertopointbehavior.moc"
