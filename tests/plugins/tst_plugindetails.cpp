/*
 * Exercises C++ helpers of several plugin items directly, without a QML engine: maps become
 * profiles and notification times, names become enum values, and results become signals. Most
 * tests build their object on the stack and compare its answers at once; only the session state
 * test has to run the event loop. The Graph URL setting and the authentication instance are shared
 * across the process, so the tests that touch them leave them unset again.
 */
#include "chartboostitem.h"
#include "facebookitem.h"
#include "firebaseauthitem.h"
#include "notificationitem.h"
#include "notificationmanageritem.h"

#include <QDateTime>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// The parts of the inert plugin items that their platform layers would call.
class tst_PluginDetails : public QObject
{
    Q_OBJECT

private slots:
    void profileFromMap();
    void pictureUrl();
    void graphResultSignals_data();
    void graphResultSignals();
    void sessionStateIsAnnouncedLater();
    void locations_data();
    void locations();
    void notificationTimes_data();
    void notificationTimes();
    void authenticationInstance();
};

void tst_PluginDetails::profileFromMap()
{
    // An unknown timezone is -1, because 0 would be a real offset.
    FacebookProfile empty;
    QCOMPARE(empty.timezone(), -1);
    QCOMPARE(empty.verified(), false);
    QVERIFY(empty.pictureUrl().isEmpty());

    // Keys missing from the map keep their defaults, and values are converted to the field's type:
    // the number 7 becomes the text "7", and below the text "2" becomes the number 2.
    FacebookProfile partial(QVariantMap { { "first_name", "Ada" }, { "id", 7 } });
    QCOMPARE(partial.firstName(), QStringLiteral("Ada"));
    QCOMPARE(partial.userId(), QStringLiteral("7"));
    QCOMPARE(partial.timezone(), -1);
    QCOMPARE(partial.verified(), false);

    FacebookProfile full(QVariantMap { { "timezone", "2" }, { "verified", true },
                                       { "locale", "de_DE" }, { "gender", "f" } });
    QCOMPARE(full.timezone(), 2);
    QCOMPARE(full.verified(), true);
    full.clear();
    QCOMPARE(full.locale(), QString());
    QCOMPARE(full.timezone(), -1);
}

void tst_PluginDetails::pictureUrl()
{
    FacebookProfile profile(QVariantMap { { "id", "123" } });
    const QUrl url = profile.pictureUrl();
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.path(), QStringLiteral("/123/picture"));
    QCOMPARE(url.query(), QStringLiteral("type=large&return_ssl_resources=0"));

    // The same profile object is asked again: the base URL is looked up on each call, so a changed
    // setting shows without building a new profile.
    QSettings().setValue(QStringLiteral("Services/facebookGraphUrl"),
                         QStringLiteral("http://127.0.0.1:9"));
    QCOMPARE(profile.pictureUrl().toString(),
             QStringLiteral("http://127.0.0.1:9/123/picture?type=large&return_ssl_resources=0"));
    // Removed so that later tests get the default base again.
    QSettings().remove(QStringLiteral("Services/facebookGraphUrl"));
}

void tst_PluginDetails::graphResultSignals_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("post");
    // The match is exact and case-sensitive: "POST" alone leads to the post signal, and other
    // text, even "post", to the get signal.
    QTest::newRow("POST") << "POST" << true;
    QTest::newRow("post") << "post" << false;
    QTest::newRow("GET") << "GET" << false;
}

void tst_PluginDetails::graphResultSignals()
{
    QFETCH(QString, method);
    QFETCH(bool, post);
    FacebookItem item;
    // Both signals are watched, so a result announced through both, or through neither, fails as
    // well.
    QSignalSpy posts(&item, &FacebookItem::postGraphRequestFinished);
    QSignalSpy gets(&item, &FacebookItem::getGraphRequestFinished);
    item.emitGraphRequestFinished(method, QStringLiteral("me"), FacebookItem::ResultOk,
                                  QStringLiteral("{}"));
    QCOMPARE(posts.count(), post ? 1 : 0);
    QCOMPARE(gets.count(), post ? 0 : 1);
}

void tst_PluginDetails::sessionStateIsAnnouncedLater()
{
    FacebookItem item;
    QSignalSpy changes(&item, &FacebookItem::sessionStateChanged);
    QSignalSpy profiles(&item, &FacebookItem::profileChanged);
    item.setSessionState(FacebookItem::SessionOpened);
    QCOMPARE(item.sessionState(), FacebookItem::SessionOpened);
    // The new state can be read at once, but its signal comes only from the event loop, which does
    // not run until wait is called.
    QCOMPARE(changes.count(), 0);
    QVERIFY(changes.wait());
    item.setProfileFromMap({ { "first_name", "Ada" } });
    QCOMPARE(item.profile()->firstName(), QStringLiteral("Ada"));
    item.clearProfile();
    // Clearing empties the profile but keeps an object there, so whoever reads through it does not
    // meet null. Setting and clearing each announce a change, hence the count of 2.
    QVERIFY(item.profile());
    QCOMPARE(item.profile()->firstName(), QString());
    QCOMPARE(profiles.count(), 2);
}

// Location 0 is both the real "Default" and the answer for a name that is unknown or differs in
// case.
void tst_PluginDetails::locations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("location");
    QTest::newRow("default") << "Default" << 0;
    QTest::newRow("item store") << "GItem Store" << 12;
    QTest::newRow("quit") << "Quit" << 16;
    QTest::newRow("lower case") << "home screen" << 0;
    QTest::newRow("unknown") << "Lobby" << 0;
}

void tst_PluginDetails::locations()
{
    QFETCH(QString, name);
    QFETCH(int, location);
    QCOMPARE(int(ChartboostItem::getLocationFromString(name)), location);
    // Names that fell back to 0 cannot be turned back: "Lobby" gives 0, and 0 gives "Default".
    if (location != 0)
        QCOMPARE(ChartboostItem::getLocation(ChartboostItem::Location(location)), name);
    QCOMPARE(ChartboostItem::getLocation(ChartboostItem::Location(99)), QStringLiteral("Default"));
}

void tst_PluginDetails::notificationTimes_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<qint64>("expected"); // -2: now plus the interval
    QTest::newRow("interval only") << QVariantMap { { "timeInterval", 60 } } << qint64(-2);
    // A valid timestamp beats the interval. A 0 counts as not given for either of them, and with
    // neither the result is -1.
    QTest::newRow("timestamp wins") << QVariantMap { { "timestamp", 500 }, { "timeInterval", 60 } }
                                    << qint64(500);
    QTest::newRow("nothing valid") << QVariantMap { { "timestamp", 0 }, { "timeInterval", 0 } }
                                   << qint64(-1);
    QTest::newRow("defaults") << QVariantMap {} << qint64(-1);
    // 2100-01-01: past the end of 32-bit seconds in January 2038.
    QTest::newRow("timestamp after 2038")
            << QVariantMap { { "timestamp", qint64(4102444800) } } << qint64(4102444800);
    // 1 << 31 is 2147483648, one more than a signed 32-bit integer holds, so the interval itself
    // must be kept in 64 bits.
    QTest::newRow("interval reaching past 2038")
            << QVariantMap { { "timeInterval", qint64(1) << 31 } } << qint64(-2);
}

void tst_PluginDetails::notificationTimes()
{
    QFETCH(QVariantMap, params);
    QFETCH(qint64, expected);
    NotificationItem notification(params);
    if (expected == -2) {
        const qint64 interval = params.value("timeInterval").toLongLong();
        // The clock may tick during the call, so the result is held between two readings. With an
        // interval of 60, readings of 1000 and 1001 allow 1060 and 1061.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const qint64 at = notification.calculatedTimestamp();
        QVERIFY(at >= before + interval && at <= QDateTime::currentSecsSinceEpoch() + interval);
        // Calculating the time does not write it back: the timestamp stays at its default of -1.
        QCOMPARE(notification.timestamp(), qint64(-1));
        QCOMPARE(notification.number(), 0);
        QCOMPARE(notification.message(), QString());
    } else {
        QCOMPARE(notification.calculatedTimestamp(), expected);
    }
    NotificationManagerItem manager;
    // With no platform layer to take the notification, schedule returns an empty string for valid
    // and invalid times alike.
    QCOMPARE(manager.schedule(params), QString());
}

void tst_PluginDetails::authenticationInstance()
{
    // The instance is the item created last. Deleting an older one must not reset it, so the
    // destructor may clear the pointer only when it refers to the item being destroyed.
    QVERIFY(!FirebaseAuthItem::getInstance());
    auto *first = new FirebaseAuthItem;
    auto *second = new FirebaseAuthItem;
    QCOMPARE(FirebaseAuthItem::getInstance(), second);
    delete first;
    QCOMPARE(FirebaseAuthItem::getInstance(), second);
    delete second;
    QVERIFY(!FirebaseAuthItem::getInstance());
}

QTEST_MAIN(tst_PluginDetails)
#include "tst_plugindetails.moc"
