/*
 * Pauses and resumes object trees through System and checks what stops: timers, animations and the
 * step driver that ticks the scheduler. One SarvoApplication and one prepared QML engine serve all
 * cases, so a paused state would carry over; cleanup() therefore resumes the game after each case.
 * init() turns warnings into failures, so a case must announce an expected one with
 * QTest::ignoreMessage() before the call that emits it. System finds the driver through the QML
 * context of the object passed, while timers and animations are found through its QObject
 * children.
 */
#include "ischedulable.h"
#include "sarvoapplication.h"
#include "system.h"
#include "tdstepdriver.h"
#include "tundoscheduler.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A scheduler task that counts its updates: as long as the number stands still, no frame has been
// delivered.
struct FrameCounter : ISchedulable
{
    void scheduledUpdate(double) override { ++frames; }
    int frames = 0;
};

// A QObject with a name whose class chain is QTimer, QObject.
QTimer *namedTimer(const QString &name, QObject *parent)
{
    // Never started, since only its class and its place in the tree matter; the parent deletes it.
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    return timer;
}

QStringList names(const QObjectList &objects)
{
    QStringList result;
    for (const QObject *object : objects)
        result.append(object->objectName());
    return result;
}

// ignoreMessage() compares these texts letter by letter, so they must follow System's wording. The
// first is expected when an object has no QML context, the second when it has one in which no step
// driver is found.
const char kContextWarning[] = "Sarvo [ERROR]: System: Context was not found in Context Property!";
const char kDriverWarning[]
    = "Sarvo [ERROR]: System: Sarvo Scheduler was not found in Context Property!";

} // namespace

class TestSystemPausing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void childrenInheritingType_data();
    void childrenInheritingType();
    void inheritsClassName_data();
    void inheritsClassName();
    void timersAndAnimationsAmongDescendants();
    void objectWithoutContext();
    void nullObject();
    void engineWithoutStepDriver();
    void driverStopsTickingTheScheduler();
    void recreateSpriteWithoutSlot();

private:
    std::unique_ptr<QObject> createItem();

    // Both are set once in initTestCase() and are not reset between cases.
    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
};

void TestSystemPausing::initTestCase()
{
    m_application = new SarvoApplication(this);
    m_engine = new QQmlEngine(this);
    // System puts Qt's default message handler back in the test stage; keep QTest's.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    // The handler can be read only by replacing it, so QTest's goes back at once and is installed
    // again after initialize().
    qInstallMessageHandler(testHandler);
    // Prepares the engine so that objects created in it lead System to the step driver;
    // engineWithoutStepDriver() shows what happens without this call.
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
}

void TestSystemPausing::init()
{
    // Only the warnings a case expects may appear.
    QTest::failOnWarning(QRegularExpression(".*"));
}

// Runs after a failed case too. A new item from the prepared engine has a context in which the
// driver is found, so resuming it undoes a pause left behind without causing a warning.
void TestSystemPausing::cleanup()
{
    std::unique_ptr<QObject> item = createItem();
    m_application->system()->resumeGameForObject(item.get());
}

std::unique_ptr<QObject> TestSystemPausing::createItem()
{
    QQmlComponent component(m_engine);
    // The URL only gives the inline text a base address; no such file is loaded.
    component.setData("import QtQuick\nItem {}", QUrl("qrc:/pausing/Scene.qml"));
    std::unique_ptr<QObject> item(component.create());
    // A null item is returned as it is. The warning carries the reason and also fails a case that
    // runs under failOnWarning().
    if (!item)
        qWarning() << component.errorString();
    return item;
}

void TestSystemPausing::childrenInheritingType_data()
{
    QTest::addColumn<QStringList>("classNames");
    QTest::addColumn<QStringList>("expected");

    // Tree: root (QObject) > [a (QTimer) > [a1 (QTimer)], b (QObject) > [b1 (QTimer)]]
    QTest::newRow("pre-order, root excluded by class")
        << QStringList { "QTimer" } << QStringList { "a", "a1", "b1" };
    QTest::newRow("root included when it matches")
        << QStringList { "QObject" } << QStringList { "root", "a", "a1", "b", "b1" };
    // Each object is tested against all the names before the walk goes on, so a, which is both a
    // QTimer and a QObject, stands twice in a row. One walk per name would list the whole tree
    // twice instead.
    QTest::newRow("two matching names append twice")
        << QStringList { "QTimer", "QObject" }
        << QStringList { "root", "a", "a", "a1", "a1", "b", "b1", "b1" };
    QTest::newRow("no match") << QStringList { "QQuickAbstractAnimation" } << QStringList();
    QTest::newRow("no names") << QStringList() << QStringList();
}

void TestSystemPausing::childrenInheritingType()
{
    QFETCH(QStringList, classNames);
    QFETCH(QStringList, expected);
    QObject root;
    root.setObjectName("root");
    QTimer *a = namedTimer("a", &root);
    namedTimer("a1", a);
    auto *b = new QObject(&root);
    b->setObjectName("b");
    namedTimer("b1", b);

    const System *system = m_application->system();
    QCOMPARE(names(system->getAllChildrenInheritingType(classNames, &root)), expected);
    // A null object gives an empty list whatever names are asked for.
    QVERIFY(system->getAllChildrenInheritingType(classNames, nullptr).isEmpty());
}

void TestSystemPausing::inheritsClassName_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("expected");
    // The name is compared exactly with each class in the chain, from QPropertyAnimation through
    // QAbstractAnimation up to QObject.
    QTest::newRow("own class") << "QPropertyAnimation" << true;
    QTest::newRow("base class") << "QAbstractAnimation" << true;
    QTest::newRow("QObject") << "QObject" << true;
    QTest::newRow("other class") << "QTimer" << false;
    QTest::newRow("case matters") << "qpropertyanimation" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSystemPausing::inheritsClassName()
{
    QFETCH(QString, className);
    QFETCH(bool, expected);
    QPropertyAnimation animation;
    QCOMPARE(m_application->system()->objectInheritsClassName(className, &animation), expected);
    // Null inherits nothing, so this is false even in the rows where the animation matches.
    QVERIFY(!m_application->system()->objectInheritsClassName(className, nullptr));
}

// Native timers and animations are looked for among the descendants only; the object
// passed is not examined for them.
void TestSystemPausing::timersAndAnimationsAmongDescendants()
{
    System *system = m_application->system();
    std::unique_ptr<QObject> scene = createItem();
    QVERIFY(scene);
    auto *child = new QTimer(scene.get());
    child->start(100000);
    auto *grandChild = new QTimer(child);
    grandChild->start(100000);
    // Never started, so it has to be inactive at the end as well: resuming may bring back only the
    // timers that the pause stopped.
    auto *idle = new QTimer(scene.get());
    idle->setInterval(100000);
    auto *animation = new QPropertyAnimation(scene.get(), "opacity", scene.get());
    // Long enough not to run out during the case; a finished animation would be Stopped, neither
    // Paused nor Running.
    animation->setDuration(100000);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start();

    // A timer made in C++ has no QML context of its own.
    QTest::ignoreMessage(QtWarningMsg, kContextWarning);
    system->pauseGameForObject(child);
    QVERIFY(child->isActive());
    QVERIFY(!grandChild->isActive());
    QTest::ignoreMessage(QtWarningMsg, kContextWarning);
    system->resumeGameForObject(child);
    QVERIFY(grandChild->isActive());

    // Created after the first pause and resume, so that it counts only the two changes made
    // through the scene.
    QSignalSpy spy(system, &System::gamePausedChanged);
    system->pauseGameForObject(scene.get());
    QCOMPARE(spy.count(), 1);
    QVERIFY(system->gamePaused());
    QVERIFY(!child->isActive());
    QVERIFY(!grandChild->isActive());
    // Paused and not stopped, so the animation keeps its position and goes on from there.
    QCOMPARE(animation->state(), QAbstractAnimation::Paused);

    system->resumeGameForObject(scene.get());
    QCOMPARE(spy.count(), 2);
    QVERIFY(!system->gamePaused());
    QVERIFY(child->isActive());
    QVERIFY(grandChild->isActive());
    QVERIFY(!idle->isActive());
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
}

// A tree built outside any QML context is still paused; only the step driver cannot be
// found.
void TestSystemPausing::objectWithoutContext()
{
    System *system = m_application->system();
    QObject root;
    auto *timer = new QTimer(&root);
    timer->start(100000);
    QSignalSpy spy(system, &System::gamePausedChanged);

    QTest::ignoreMessage(QtWarningMsg, kContextWarning);
    system->pauseGameForObject(&root);
    QVERIFY(!timer->isActive());
    // The state and its signal follow the call and not the driver: the game counts as paused, with
    // one signal, although no driver was found.
    QVERIFY(system->gamePaused());
    QCOMPARE(spy.count(), 1);

    QTest::ignoreMessage(QtWarningMsg, kContextWarning);
    system->resumeGameForObject(&root);
    QVERIFY(timer->isActive());
    QVERIFY(!system->gamePaused());
    QCOMPARE(spy.count(), 2);
}

void TestSystemPausing::nullObject()
{
    System *system = m_application->system();
    QTest::ignoreMessage(QtWarningMsg, kContextWarning);
    // Null has neither children nor a context, so nothing is stopped, yet the paused state still
    // changes.
    system->pauseGameForObject(nullptr);
    QVERIFY(system->gamePaused());
    QTest::ignoreMessage(QtWarningMsg, kContextWarning);
    system->resumeGameForObject(nullptr);
    QVERIFY(!system->gamePaused());
    // QDebug prints a null QObject pointer as QObject(0x0).
    QTest::ignoreMessage(QtWarningMsg,
                         "Sarvo [WARNING]: The object QObject(0x0) does not have a "
                         "createEngine() slot");
    system->recreateSprite(nullptr);
}

// An engine that SarvoApplication did not prepare has no step driver to pause.
void TestSystemPausing::engineWithoutStepDriver()
{
    // Declared first and so destroyed last, after the component and the object that were made with
    // it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property Timer timer: Timer { interval: 100000; "
                      "running: true } }",
                      QUrl("qrc:/pausing/Bare.qml"));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *timer = object->property("timer").value<QObject *>();
    QVERIFY(timer);
    // Descendants are found through QObject parents, so this makes sure that the timer is a child
    // of the object passed.
    timer->setParent(object.get());

    System *system = m_application->system();
    QTest::ignoreMessage(QtWarningMsg, kDriverWarning);
    system->pauseGameForObject(object.get());
    // A QML Timer is not a QTimer and has no isActive(), so its state is read by property name. It
    // stops even though the driver was not found.
    QVERIFY(!timer->property("running").toBool());
    QVERIFY(system->gamePaused());
    QTest::ignoreMessage(QtWarningMsg, kDriverWarning);
    system->resumeGameForObject(object.get());
    QVERIFY(timer->property("running").toBool());
}

// Pausing the driver stops every per-frame update; the scheduler itself keeps its tasks.
void TestSystemPausing::driverStopsTickingTheScheduler()
{
    System *system = m_application->system();
    TDStepDriver *driver = m_application->stepDriver();
    TundoScheduler *scheduler = m_application->scheduler();
    FrameCounter counter;
    scheduler->schedule(&counter, 1.0 / 60);
    driver->start();
    // Runs the event loop until the first frame. Without it, a driver that never ticked would pass
    // the standstill check below.
    QTRY_VERIFY(counter.frames > 0);

    std::unique_ptr<QObject> scene = createItem();
    QVERIFY(scene);
    // The scene holds no timers or animations; it only supplies the context through which the
    // driver is found.
    system->pauseGameForObject(scene.get());
    QCOMPARE(driver->state(), QAbstractAnimation::Paused);
    // No event loop runs between the pause and this line, so no frame can slip in before the count
    // is taken.
    const int framesWhenPaused = counter.frames;
    // Several animation-timer intervals: a paused driver delivers none of them.
    QTest::qWait(100);
    QCOMPARE(counter.frames, framesWhenPaused);
    QVERIFY(scheduler->isScheduled(&counter));

    system->resumeGameForObject(scene.get());
    QCOMPARE(driver->state(), QAbstractAnimation::Running);
    QTRY_VERIFY(counter.frames > framesWhenPaused);
    // The counter lives on the stack, so it has to leave the scheduler before this function
    // returns. Stopping the driver keeps it from ticking through later cases.
    scheduler->unschedule(&counter);
    driver->stop();
}

void TestSystemPausing::recreateSpriteWithoutSlot()
{
    QObject object;
    object.setObjectName("plain");
    // The address differs from run to run, so a pattern takes the place of fixed text. Brackets
    // and parentheses are escaped to be read as characters, and ^ and $ tie the pattern to the
    // whole message.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("^Sarvo \\[WARNING\\]: The object QObject\\(0x[0-9a-f]+, "
                           "name = \"plain\"\\) does not have a createEngine\\(\\) "
                           "slot$"));
    m_application->system()->recreateSprite(&object);
}

// Creates a GUI application, which Qt Quick items need.
QTEST_MAIN(TestSystemPausing)
#include "tst_systempausing.moc"
