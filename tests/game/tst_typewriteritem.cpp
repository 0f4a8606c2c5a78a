/*
 * Steps TypeWriterItem by hand and compares its text, flags, signals and timer along the way.
 * tick() calls the item's update slot, so typing needs no waiting, and timerOf() gives access to
 * the timer. Setting properties before the item is complete prints a warning, which the tests must
 * announce with ignoreMessage() beforehand. Typing ends one tick after the last unit, so 'Hello'
 * takes six ticks in all.
 */
#include "gamefixture.h"
#include "typewriteritem.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

// Must match the printed warning exactly, since ignoreMessage() compares the whole text when given
// a plain string.
const char *const kTimerWarning = "TypeWriterItem: The timer of this item was not available. The "
                                  "function completed() may not be called before from the system.";

// The slot is called by name through the meta-object. The item lives in the calling thread, so the
// call is direct and needs no event loop.
void tick(TypeWriterItem *item, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(item, "updateTypeWriter");
}

QTimer *timerOf(TypeWriterItem *item) { return item->findChild<QTimer *>(); }

} // namespace

class TestTypeWriterItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typesOneUnitPerTick_data();
    void typesOneUnitPerTick();
    void emptyTextFinishesOnFirstTick();
    void zeroDelayTypesAtOnce();
    void pauseAndContinue();
    void stopAndRestart();
    void delayChangeKeepsTyping();
    void delayToZeroShowsEverything();
    void newTextWaitsForStart();
    void beforeCompletionOnlyWarns();

private:
    std::unique_ptr<TypeWriterItem> typewriter(const QByteArray &declarations);
    GameFixture *m_fixture = nullptr;
};

void TestTypeWriterItem::initTestCase() { m_fixture = new GameFixture; }

void TestTypeWriterItem::cleanupTestCase() { delete m_fixture; }

// The caller owns the item. The result is null when the created object is not a TypeWriterItem.
std::unique_ptr<TypeWriterItem> TestTypeWriterItem::typewriter(const QByteArray &declarations)
{
    QObject *object = m_fixture->create("TypeWriterItem { " + declarations + " }");
    return std::unique_ptr<TypeWriterItem>(qobject_cast<TypeWriterItem *>(object));
}

void TestTypeWriterItem::typesOneUnitPerTick_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Hello") << "Hello" << QStringList { "H", "He", "Hel", "Hell", "Hello" };
    // A four-byte UTF-8 sequence becomes two UTF-16 units, so the text has three units and the
    // second step ends in half of a surrogate pair.
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80");
    QTest::newRow("emoji takes two ticks") << emoji << QStringList { "a", emoji.left(2), emoji };
}

void TestTypeWriterItem::typesOneUnitPerTick()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    // The textSource assignment comes before the item is complete and costs one warning.
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    auto item = typewriter("textSource: '" + text.toUtf8() + "'");
    QVERIFY(item);
    QVERIFY(item->running());
    QVERIFY(!item->finished());
    QCOMPARE(timerOf(item.get())->interval(), 100);
    QVERIFY(timerOf(item.get())->isActive());

    QSignalSpy textChanged(item.get(), &TypeWriterItem::typeWriterTextChanged);
    QSignalSpy finished(item.get(), &TypeWriterItem::typeWriterFinished);
    QStringList seen;
    connect(item.get(), &TypeWriterItem::typeWriterTextChanged, this,
            [&] { seen.append(item->typeWriterText()); });
    tick(item.get(), steps.size());
    QCOMPARE(seen, steps);
    QCOMPARE(finished.size(), 0);

    // For 'Hello' this is the sixth tick. It finds nothing left, finishes and stops the timer, but
    // sends no further text change.
    tick(item.get());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(textChanged.size(), steps.size());
    QVERIFY(item->finished());
    QVERIFY(!item->running());
    QVERIFY(!timerOf(item.get())->isActive());
    // A fresh read after the end is empty; bound displays keep the last notified text.
    QCOMPARE(item->typeWriterText(), QString());
}

void TestTypeWriterItem::emptyTextFinishesOnFirstTick()
{
    // No property is set, so no warning is expected, and the first tick already finds nothing to
    // type.
    auto item = typewriter(QByteArray());
    QSignalSpy finished(item.get(), &TypeWriterItem::typeWriterFinished);
    QSignalSpy finishedChanged(item.get(), &TypeWriterItem::finishedChanged);
    tick(item.get());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finishedChanged.size(), 1);
}

void TestTypeWriterItem::zeroDelayTypesAtOnce()
{
    QQmlComponent component(m_fixture->engine());
    component.setData("import Sarvo\nTypeWriterItem { typeDelay: 0; textSource: 'Hi' }",
                      QUrl("qrc:/zero.qml"));
    // One warning for each of the two properties set before completion.
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    // Creation is split in two so that the spy exists before completeCreate(), during which the
    // whole text appears and the signal is sent. After a plain create() the spy would come too
    // late.
    std::unique_ptr<QObject> object(component.beginCreate(m_fixture->engine()->rootContext()));
    auto *item = qobject_cast<TypeWriterItem *>(object.get());
    QSignalSpy finished(item, &TypeWriterItem::typeWriterFinished);
    component.completeCreate();
    QCOMPARE(item->typeWriterText(), QStringLiteral("Hi"));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!item->running());
    // On this path the signal is sent while the finished flag stays false, and each further
    // start() is expected to send it again.
    QVERIFY(!item->finished());

    item->start();
    QCOMPARE(finished.size(), 2);
    QVERIFY(!timerOf(item)->isActive());
}

void TestTypeWriterItem::pauseAndContinue()
{
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    auto item = typewriter("textSource: 'Hello'");
    tick(item.get(), 3);
    QSignalSpy running(item.get(), &TypeWriterItem::runningChanged);
    item->pause();
    QVERIFY(!item->running());
    QVERIFY(!timerOf(item.get())->isActive());
    QCOMPARE(item->typeWriterText(), QStringLiteral("Hel"));
    // A second pause must not notify again. The position survives, so the tick after start() adds
    // the fourth letter.
    item->pause();
    QCOMPARE(running.size(), 1);
    item->start();
    QVERIFY(item->running());
    tick(item.get());
    QCOMPARE(item->typeWriterText(), QStringLiteral("Hell"));
}

void TestTypeWriterItem::stopAndRestart()
{
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    auto item = typewriter("textSource: 'Hello'");
    tick(item.get(), 2);
    QSignalSpy textChanged(item.get(), &TypeWriterItem::typeWriterTextChanged);
    // Unlike pause(), stop() gives up the position and empties the text with one notification, so
    // typing restarts at 'H'.
    item->stop();
    QCOMPARE(textChanged.size(), 1);
    QCOMPARE(item->typeWriterText(), QString());
    QVERIFY(!item->running());
    item->start();
    tick(item.get());
    QCOMPARE(item->typeWriterText(), QStringLiteral("H"));

    // After the end, start() types from the first character again.
    tick(item.get(), 5);
    QVERIFY(item->finished());
    item->start();
    QVERIFY(!item->finished());
    tick(item.get());
    QCOMPARE(item->typeWriterText(), QStringLiteral("H"));
}

void TestTypeWriterItem::delayChangeKeepsTyping()
{
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    auto item = typewriter("textSource: 'Hello'");
    tick(item.get(), 2);
    QSignalSpy delayChanged(item.get(), &TypeWriterItem::typeDelayChanged);
    // Two letters are shown. The running timer takes the new interval, and the next tick goes on
    // with the third letter instead of starting over.
    item->setTypeDelay(50);
    QCOMPARE(delayChanged.size(), 1);
    QCOMPARE(timerOf(item.get())->interval(), 50);
    QVERIFY(timerOf(item.get())->isActive());
    QVERIFY(item->running());
    tick(item.get());
    QCOMPARE(item->typeWriterText(), QStringLiteral("Hel"));

    // A paused item takes the new pace without starting.
    item->pause();
    item->setTypeDelay(70);
    QVERIFY(!timerOf(item.get())->isActive());
    QCOMPARE(timerOf(item.get())->interval(), 70);
}

void TestTypeWriterItem::delayToZeroShowsEverything()
{
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    auto item = typewriter("textSource: 'Hello'");
    tick(item.get(), 2);
    QSignalSpy finished(item.get(), &TypeWriterItem::typeWriterFinished);
    // A negative delay acts like zero: the remaining text appears at once, the end is signalled
    // and the timer stops.
    item->setTypeDelay(-1);
    QCOMPARE(item->typeWriterText(), QStringLiteral("Hello"));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!item->running());
    QVERIFY(!timerOf(item.get())->isActive());
}

void TestTypeWriterItem::newTextWaitsForStart()
{
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    auto item = typewriter("textSource: 'Hello'");
    tick(item.get(), 6);
    QVERIFY(item->finished());
    QStringList order;
    connect(item.get(), &TypeWriterItem::typeWriterTextChanged, this,
            [&] { order.append("text"); });
    connect(item.get(), &TypeWriterItem::textSourceChanged, this, [&] { order.append("source"); });
    connect(item.get(), &TypeWriterItem::finishedChanged, this, [&] { order.append("finished"); });
    item->setTextSource("Bye");
    // The finished flag is reported first, then the emptied text and last the new source. Handlers
    // that rely on this order would notice a change.
    QCOMPARE(order, (QStringList { "finished", "text", "source" }));
    QVERIFY(!item->running());
    QVERIFY(!timerOf(item.get())->isActive());
    item->start();
    tick(item.get());
    QCOMPARE(item->typeWriterText(), QStringLiteral("B"));

    // Typing is interrupted by a new text too.
    item->setTextSource("Again");
    QVERIFY(!item->running());
    QCOMPARE(item->typeWriterText(), QString());
}

void TestTypeWriterItem::beforeCompletionOnlyWarns()
{
    // Built directly in C++, the item never gets the completion call of the QML engine, so
    // start(), pause() and stop() each only warn.
    TypeWriterItem item;
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    item.start();
    item.pause();
    item.stop();
    QVERIFY(!item.running());
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    item.setTextSource("later");
    QCOMPARE(item.textSource(), QStringLiteral("later"));
    // Without a delay no timer is needed at all.
    QTest::ignoreMessage(QtWarningMsg, kTimerWarning);
    // The setter still warns, but start() after it does not: it shows the whole text without
    // touching a timer.
    item.setTypeDelay(0);
    item.start();
    QCOMPARE(item.typeWriterText(), QStringLiteral("later"));
}

QTEST_MAIN(TestTypeWriterItem)
#include "tst_typewriteritem.moc"
