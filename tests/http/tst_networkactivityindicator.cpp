/*
 * Drives the one indicator of the process through its activity count and watches enabledChanged to
 * see when it switches on and off. Most tests call the increment and decrement methods by hand,
 * and the last one lets QML requests to a local server do it. Since the tests share the instance,
 * cleanup() puts the delays and the enabled state back after each of them. The activity count
 * isn't reset there, so every test has to balance its increments with decrements.
 */
#include "networkactivityindicator.h"
#include "registertundotypes.h"
#include "testhttpserver.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using com::mossgrove::plumeagent::NetworkActivityIndicator;

// The indicator's debounce (1000 ms on, 170 ms off), observed with real timers. Times are
// checked as lower bounds only, with the debounce as the margin.
class TestNetworkActivityIndicator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shortActivityNeverShows();
    void longActivityShowsAndHides();
    void overlappingActivity();
    void delaySetters();
    void negativeActivationDelayNeverShows();
    void negativeCompletionDelayNeverHides();
    void realRequests();

private:
    // The shared instance, fetched once in initTestCase() and not owned by this class.
    NetworkActivityIndicator *m_indicator = nullptr;
};

// The defaults can be checked only here, before a test has touched the shared instance.
void TestNetworkActivityIndicator::initTestCase()
{
    m_indicator = NetworkActivityIndicator::instance();
    QCOMPARE(m_indicator->enabled(), false);
    QCOMPARE(m_indicator->activationDelay(), 1000);
    QCOMPARE(m_indicator->completionDelay(), 170);
    QCOMPARE(m_indicator->enableNativeIndicator(), false);
}

// Runs after every test, failed ones included. Switching off matters after
// negativeCompletionDelayNeverHides(), which ends with the indicator still shown. The native
// setting isn't covered, so delaySetters() resets it itself.
void TestNetworkActivityIndicator::cleanup()
{
    m_indicator->setActivationDelay(1000);
    m_indicator->setCompletionDelay(170);
    m_indicator->setEnabled(false);
}

void TestNetworkActivityIndicator::shortActivityNeverShows()
{
    QSignalSpy spy(m_indicator, &NetworkActivityIndicator::enabledChanged);
    m_indicator->incrementActivityCount();
    QTest::qWait(300);
    m_indicator->decrementActivityCount();
    // Waits until about 1800 ms after the start, well past the 1000 ms at which an activation that
    // wasn't cancelled would show.
    QVERIFY(!spy.wait(1500));
    QCOMPARE(m_indicator->enabled(), false);
}

void TestNetworkActivityIndicator::longActivityShowsAndHides()
{
    QSignalSpy spy(m_indicator, &NetworkActivityIndicator::enabledChanged);
    QElapsedTimer clock;
    clock.start();
    m_indicator->incrementActivityCount();
    m_indicator->incrementActivityCount(); // a second request starts no second timer
    QVERIFY(spy.wait(3000));
    QVERIFY(clock.elapsed() >= 1000);
    // Taking the entry out leaves the spy empty, so the next takeFirst() reads the change to
    // hidden.
    QCOMPARE(spy.takeFirst().value(0).toBool(), true);
    QCOMPARE(m_indicator->enabled(), true);

    QTest::qWait(300);
    m_indicator->decrementActivityCount();
    QVERIFY(!spy.wait(400)); // one request still runs
    // Restarted just before the count falls to zero, so that the 170 ms are measured from the last
    // decrement and not from the first.
    clock.restart();
    m_indicator->decrementActivityCount();
    QVERIFY(spy.wait(2000));
    QVERIFY(clock.elapsed() >= 170);
    QCOMPARE(spy.takeFirst().value(0).toBool(), false);
    QVERIFY(!spy.wait(500));
}

// Requests from 0 to 2000 ms and from 500 to 2500 ms, then one from 2600 to 2800 ms: shown at
// 1000 ms, hidden at 2970 ms, nothing in between.
void TestNetworkActivityIndicator::overlappingActivity()
{
    QList<QPair<bool, qint64>> changes;
    QElapsedTimer clock;
    // The lambda refers to locals of this function, so the connection has to be cut before they go
    // out of scope. Using this as the context lets the disconnect below do that without touching
    // other receivers.
    connect(m_indicator, &NetworkActivityIndicator::enabledChanged, this,
            [&](bool enabled) { changes.append({ enabled, clock.elapsed() }); });
    // Schedules one count change at an offset from now. The precise timer matters because the
    // pause from 2500 to 2600 ms has to stay under the 170 ms completion delay. The inner lambda
    // copies step, as it runs after at() has returned.
    auto at = [this](int ms, void (NetworkActivityIndicator::*step)()) {
        QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, step] { (m_indicator->*step)(); });
    };
    clock.start();
    m_indicator->incrementActivityCount();
    at(500, &NetworkActivityIndicator::incrementActivityCount);
    at(2000, &NetworkActivityIndicator::decrementActivityCount);
    at(2500, &NetworkActivityIndicator::decrementActivityCount);
    // The count reached zero at 2500 ms, which would hide the indicator at 2670 ms. This increment
    // comes 70 ms earlier and keeps it shown; the decrement at 2800 ms starts a new delay, and
    // 2800 + 170 gives 2970.
    at(2600, &NetworkActivityIndicator::incrementActivityCount);
    at(2800, &NetworkActivityIndicator::decrementActivityCount);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 6000);
    // The check above returns as soon as two changes are in. The extra wait gives an unwanted
    // third one time to arrive before the size is compared again.
    QTest::qWait(500);
    disconnect(m_indicator, nullptr, this, nullptr);

    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).first, true);
    QVERIFY(changes.at(0).second >= 1000);
    QCOMPARE(changes.at(1).first, false);
    QVERIFY2(changes.at(1).second >= 2970, qPrintable(QString::number(changes.at(1).second)));
}

void TestNetworkActivityIndicator::delaySetters()
{
    QSignalSpy activation(m_indicator, &NetworkActivityIndicator::activationDelayChanged);
    QSignalSpy completion(m_indicator, &NetworkActivityIndicator::completionDelayChanged);
    QSignalSpy native(m_indicator, &NetworkActivityIndicator::enableNativeIndicatorChanged);

    // These are the values already in force, and setting them again must emit nothing.
    m_indicator->setActivationDelay(1000);
    m_indicator->setCompletionDelay(170);
    m_indicator->setEnableNativeIndicator(false);
    QCOMPARE(activation.size(), 0);
    QCOMPARE(completion.size(), 0);
    QCOMPARE(native.size(), 0);

    m_indicator->setActivationDelay(50);
    m_indicator->setCompletionDelay(60);
    m_indicator->setEnableNativeIndicator(true);
    QCOMPARE(activation.takeFirst().value(0).toInt(), 50);
    QCOMPARE(completion.takeFirst().value(0).toInt(), 60);
    QCOMPARE(native.takeFirst().value(0).toBool(), true);
    // Put back by hand, because cleanup() leaves this setting alone.
    m_indicator->setEnableNativeIndicator(false);

    // The new delay applies to the next activation.
    QSignalSpy enabled(m_indicator, &NetworkActivityIndicator::enabledChanged);
    m_indicator->incrementActivityCount();
    // The limit of 900 ms lies below the default delay of 1000 ms, so the wait can succeed only if
    // the new 50 ms are in use.
    QVERIFY(enabled.wait(900));
    m_indicator->decrementActivityCount();
    QVERIFY(enabled.wait(900));
    QCOMPARE(enabled.size(), 2);
}

void TestNetworkActivityIndicator::negativeActivationDelayNeverShows()
{
    m_indicator->setActivationDelay(-1);
    QSignalSpy spy(m_indicator, &NetworkActivityIndicator::enabledChanged);
    m_indicator->incrementActivityCount();
    // Longer than the default 1000 ms, so falling back to that delay would be noticed too.
    QVERIFY(!spy.wait(1300));
    m_indicator->decrementActivityCount();
    QVERIFY(!spy.wait(400));
    QCOMPARE(m_indicator->enabled(), false);
}

void TestNetworkActivityIndicator::negativeCompletionDelayNeverHides()
{
    m_indicator->setActivationDelay(50);
    m_indicator->setCompletionDelay(-1);
    QSignalSpy spy(m_indicator, &NetworkActivityIndicator::enabledChanged);
    m_indicator->incrementActivityCount();
    QVERIFY(spy.wait(1000));
    // The count is zero from here on, yet the indicator has to stay on far beyond the default 170
    // ms.
    m_indicator->decrementActivityCount();
    QVERIFY(!spy.wait(600));
    QCOMPARE(m_indicator->enabled(), true);
}

void TestNetworkActivityIndicator::realRequests()
{
    TestHttpServer server;
    QVERIFY(server.start());
    com::mossgrove::plumeagent::registerTundoTypes("Sarvo", 4, 0);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("server"), &server);
    QQmlComponent component(&engine);
    // The shown property is bound to the indicator as QML sees it, and done counts the finished
    // requests. The data is given inline, so the component can be created at once.
    component.setData("import QtQml\n"
                      "import Sarvo 4.0\n"
                      "QtObject {\n"
                      "    property int done: 0\n"
                      "    property bool shown: HttpNetworkActivityIndicator.enabled\n"
                      "    function fetch(path) {\n"
                      "        HttpRequest.get(server.url(path), function() { ++done })\n"
                      "    }\n"
                      "}\n",
                      QUrl());
    // Declared after the component and the engine, so the object is destroyed before both.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));

    QSignalSpy spy(m_indicator, &NetworkActivityIndicator::enabledChanged);
    // An untyped parameter of a QML function takes a QVariant, and the call wouldn't match with
    // another argument type. The two paths, with 100 and 1400, lie on either side of the 1000 ms
    // activation delay.
    QMetaObject::invokeMethod(root.get(), "fetch", Q_ARG(QVariant, QStringLiteral("/slow/100")));
    QTRY_COMPARE_WITH_TIMEOUT(root->property("done").toInt(), 1, 5000);
    QVERIFY(!spy.wait(1200));

    QMetaObject::invokeMethod(root.get(), "fetch", Q_ARG(QVariant, QStringLiteral("/slow/1400")));
    QVERIFY(spy.wait(3000));
    QCOMPARE(root->property("shown").toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(root->property("done").toInt(), 2, 5000);
    // The request is already done, but the change to hidden follows only after the completion
    // delay.
    QVERIFY(spy.wait(2000));
    QCOMPARE(root->property("shown").toBool(), false);
    QCOMPARE(spy.size(), 2);
}

QTEST_MAIN(TestNetworkActivityIndicator)

#include "tst_networkactivityindicator.moc"
