/*
 * Creates analytics items and checks the hits they post to a local HTTP server. The service URL
 * setting is pointed at that server once; a test then creates an item, triggers hits, fetches a
 * request by its index and splits the form body into ordered pairs. The server's list is emptied
 * before each test and the items are destroyed after it, so indexes start again from 0. Where a
 * test has to show that a hit was not sent, it waits for the item's network replies to finish and
 * then counts the requests.
 */
#include "googleanalyticsitem.h"
#include "loopbackserver.h"
#include "platformutils.h"
#include "pluginregistration.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <memory>
#include <utility>

using Pairs = QList<QPair<QString, QString>>;

class tst_GoogleAnalytics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_server->clear(); }
    void cleanup() { m_items.clear(); }

    void hitPairs_data();
    void hitPairs();
    void commonPairsAndHeaders();
    void userIdAndLanguage();
    void customValues();
    void customIndexWarnings_data();
    void customIndexWarnings();
    void encoding();
    void sessions();
    void applicationState();
    void gateClosedBeforeStartUp();
    // Kept last: QTest runs the slots in the order of declaration, and the trust this one adds to
    // the process is not taken back here.
    void untrustedCertificateFails();

private:
    GoogleAnalyticsItem *create(const QByteArray &properties = QByteArray());
    QVariantMap waitForHit(int index);
    static bool waitUntilAnswered(QObject *item);
    static Pairs pairs(const QVariantMap &request);
    static QStringList keys(const Pairs &pairs);
    static QString value(const Pairs &pairs, const QString &key);

    // Declared before m_items, so on destruction the items go first, while their engine still
    // exists.
    QQmlEngine m_engine;
    LoopbackServer *m_server = nullptr;
    // Owns what create makes; the raw pointers a test holds stay valid until cleanup empties this.
    std::vector<std::unique_ptr<QObject>> m_items;
};

void tst_GoogleAnalytics::initTestCase()
{
    registerPluginTypes();
    // One server serves the whole run, because the URL stored in the settings has to stay valid
    // from test to test.
    m_server = new LoopbackServer(this);
    QSettings().setValue(QStringLiteral("Services/googleAnalyticsUrl"), m_server->url("/collect"));
}

GoogleAnalyticsItem *tst_GoogleAnalytics::create(const QByteArray &properties)
{
    QQmlComponent component(&m_engine);
    // The properties text goes into the object body after propertyId, so a caller can pass several
    // bindings parted by semicolons or line breaks, or a whole function as hitPairs does.
    component.setData("import Sarvo 4.0\nGoogleAnalytics { propertyId: 'UA-1'\n" + properties
                              + " }",
                      QUrl());
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errorString();
    // A failed creation stores a null entry and returns null, which the callers catch with
    // QVERIFY.
    m_items.emplace_back(object);
    return qobject_cast<GoogleAnalyticsItem *>(object);
}

QVariantMap tst_GoogleAnalytics::waitForHit(int index)
{
    // Index 0 needs a count of at least 1. After 20 seconds without it the empty map goes on
    // through pairs, and value then answers "<missing>" for the key looked up.
    if (!QTest::qWaitFor([&] { return m_server->count() > index; }, 20000))
        return {};
    return m_server->request(index);
}

// Every hit an item sends is a reply of its network access manager, created when the hit is
// sent; once none of them is still under way, the server has seen all the item sent.
bool tst_GoogleAnalytics::waitUntilAnswered(QObject *item)
{
    return QTest::qWaitFor(
            [item] {
                // An empty list counts as finished, because all_of is true for it. Call this only
                // after the hits were triggered, or it returns before there is anything to wait
                // for.
                const auto replies = item->findChildren<QNetworkReply *>();
                return std::all_of(replies.cbegin(), replies.cend(),
                                   [](const QNetworkReply *reply) { return reply->isFinished(); });
            },
            20000);
}

// Keeps order and duplicates, since tests compare positions as well as values. Values stay
// percent-encoded as they were sent, so a caller that wants the plain text has to decode them. An
// empty body gives one pair with an empty key.
Pairs tst_GoogleAnalytics::pairs(const QVariantMap &request)
{
    Pairs result;
    const QStringList parts = request.value("body").toString().split(QLatin1Char('&'));
    for (const QString &part : parts) {
        // An empty value is rendered as the key alone.
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            result.append({ part, QString() });
        else
            result.append({ part.left(equals), part.mid(equals + 1) });
    }
    return result;
}

QStringList tst_GoogleAnalytics::keys(const Pairs &pairs)
{
    QStringList result;
    for (const auto &pair : pairs)
        result.append(pair.first);
    return result;
}

// Returns the first match. An absent key gives a marker text rather than an empty string, so it
// cannot be mistaken for a key that was sent with an empty value.
QString tst_GoogleAnalytics::value(const Pairs &pairs, const QString &key)
{
    for (const auto &pair : pairs) {
        if (pair.first == key)
            return pair.second;
    }
    return QStringLiteral("<missing>");
}

// Each row lists the pairs that must lead the hit, in order. An empty label and a value of -1
// leave no pair at all, while a value of 0 is sent as ev=0. Category and action are sent even when
// they are empty.
void tst_GoogleAnalytics::hitPairs_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("specific");
    QTest::addColumn<QString>("type");

    QTest::newRow("screen") << "logScreen('Home')" << QStringList { "cd=Home" } << "screenview";
    QTest::newRow("event, two arguments")
            << "logEvent('c', 'a')" << QStringList { "ec=c", "ea=a" } << "event";
    QTest::newRow("event with label")
            << "logEvent('c', 'a', 'l')" << QStringList { "ec=c", "ea=a", "el=l" } << "event";
    QTest::newRow("empty label, value 0")
            << "logEvent('c', 'a', '', 0)" << QStringList { "ec=c", "ea=a", "ev=0" } << "event";
    QTest::newRow("value -1") << "logEvent('c', 'a', 'l', -1)"
                              << QStringList { "ec=c", "ea=a", "el=l" } << "event";
    QTest::newRow("value 42") << "logEvent('c', 'a', 'l', 42)"
                              << QStringList { "ec=c", "ea=a", "el=l", "ev=42" } << "event";
    QTest::newRow("empty category") << "logEvent('', '')" << QStringList { "ec=", "ea=" }
                                    << "event";
}

void tst_GoogleAnalytics::hitPairs()
{
    QFETCH(QString, call);
    QFETCH(QStringList, specific);
    QFETCH(QString, type);

    // The call is compiled into a function of the item, so omitted arguments are resolved as for a
    // QML caller. Automatic sessions are off, otherwise the session start could be hit 0.
    GoogleAnalyticsItem *item = create("autoStartSession: false\n"
                                       "function run() { " + call.toUtf8() + " }");
    QVERIFY(item);
    QMetaObject::invokeMethod(item, "run");
    const Pairs hit = pairs(waitForHit(0));
    QStringList expectedKeys;
    for (const QString &pair : specific)
        expectedKeys.append(pair.section(QLatin1Char('='), 0, 0));
    // The common keys follow the specific ones in a fixed order, 14 of them, so a screen hit has
    // 15 keys. Comparing the complete list also catches an extra or repeated key, such as a uid
    // although no user is set.
    expectedKeys << "v" << "tid" << "aip" << "ds" << "qt" << "cid" << "sr" << "sd" << "ul" << "an"
                 << "aid" << "av" << "t" << "z";
    QCOMPARE(keys(hit), expectedKeys);
    // Joining with "=" again makes an empty value match its row: the key ec with no value becomes
    // "ec=".
    for (int i = 0; i < specific.size(); ++i)
        QCOMPARE(hit.at(i).first + "=" + hit.at(i).second, specific.at(i));
    QCOMPARE(value(hit, "t"), type);
    // A missing or non-numeric z converts to 0, which the lower bound rejects.
    const int z = value(hit, "z").toInt();
    QVERIFY(z >= 1 && z <= 100000);
}

void tst_GoogleAnalytics::commonPairsAndHeaders()
{
    GoogleAnalyticsItem *item = create("autoStartSession: false; anonymizeIp: true");
    QVERIFY(item);
    item->logScreen(QStringLiteral("s"));
    const QVariantMap request = waitForHit(0);
    QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(request.value("path").toString(), QStringLiteral("/collect"));
    const QVariantMap headers = request.value("headers").toMap();
    QCOMPARE(headers.value("content-type").toString(),
             QStringLiteral("application/x-www-form-urlencoded"));
    PlatformUtils *platform = PlatformUtils::instance();
    QCOMPARE(headers.value("user-agent").toString(), platform->userAgent());
    const Pairs hit = pairs(request);
    QCOMPARE(value(hit, "v"), QStringLiteral("1"));
    QCOMPARE(value(hit, "tid"), QStringLiteral("UA-1"));
    QCOMPARE(value(hit, "aip"), QStringLiteral("1"));
    QCOMPARE(value(hit, "ds"), QStringLiteral("app"));
    QCOMPARE(value(hit, "qt"), QStringLiteral("0"));
    // cid and an are decoded before the comparison, because characters such as a space in the
    // title travel percent-encoded.
    QCOMPARE(QUrl::fromPercentEncoding(value(hit, "cid").toUtf8()), platform->deviceUuid());
    QCOMPARE(QUrl::fromPercentEncoding(value(hit, "an").toUtf8()), platform->appTitle());
    QCOMPARE(value(hit, "aid"), QStringLiteral("net.zolu.plugintests"));
    QCOMPARE(value(hit, "av"), QStringLiteral("1.2.3"));
}

void tst_GoogleAnalytics::userIdAndLanguage()
{
    GoogleAnalyticsItem *item = create("autoStartSession: false");
    QVERIFY(item);
    item->logScreen(QStringLiteral("a"));
    Pairs hit = pairs(waitForHit(0));
    QVERIFY(!keys(hit).contains("uid"));
    QCOMPARE(value(hit, "ul"), PlatformUtils::instance()->userLanguage());

    // Properties changed after start-up must show in the next hit. That hit has index 1, because
    // the server keeps the first one until the next test begins.
    item->setProperty("userId", QStringLiteral("u-7"));
    item->setProperty("userLanguage", QStringLiteral("de"));
    item->logScreen(QStringLiteral("b"));
    hit = pairs(waitForHit(1));
    QCOMPARE(value(hit, "uid"), QStringLiteral("u-7"));
    QCOMPARE(value(hit, "ul"), QStringLiteral("de"));
    // The user id has a fixed place directly after the application keys, which customValues relies
    // on to find the custom values.
    QCOMPARE(keys(hit).indexOf("uid"), keys(hit).indexOf("av") + 1);
}

void tst_GoogleAnalytics::customValues()
{
    GoogleAnalyticsItem *item = create("autoStartSession: false; userId: 'u'");
    QVERIFY(item);
    // Added out of order and with index 1 twice: the hit must list dimensions by rising index,
    // then metrics, and the later "uno" must replace "one".
    item->addCustomDimension(5, QStringLiteral("five"));
    item->addCustomDimension(1, QStringLiteral("one"));
    item->addCustomDimension(3, QStringLiteral("three"));
    item->addCustomDimension(1, QStringLiteral("uno"));
    item->addCustomMetric(2, QStringLiteral("20"));
    item->addCustomDimension(20, QStringLiteral("last"));
    // A removed entry must vanish from the next hit, and removing an index that was never added
    // must leave the others alone.
    item->removeCustomDimension(20);
    item->removeCustomMetric(99);
    item->logEvent(QStringLiteral("c"), QStringLiteral("a"));
    const Pairs hit = pairs(waitForHit(0));
    const QStringList all = keys(hit);
    const int uid = all.indexOf("uid");
    // Takes the five keys after uid. The slice ends in t, which directly follows the custom
    // values, so there is no room for a leftover cd20.
    QCOMPARE(all.mid(uid + 1, 5), QStringList({ "cd1", "cd3", "cd5", "cm2", "t" }));
    QCOMPARE(value(hit, "cd1"), QStringLiteral("uno"));
    QCOMPARE(value(hit, "cm2"), QStringLiteral("20"));
}

void tst_GoogleAnalytics::customIndexWarnings_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("stored");
    // 1 and 20 are the ends of the accepted range; 0 and 21 lie just outside it.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("21") << 21 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("20") << 20 << true;
}

void tst_GoogleAnalytics::customIndexWarnings()
{
    QFETCH(int, id);
    QFETCH(bool, stored);
    GoogleAnalyticsItem *item = create("autoStartSession: false");
    QVERIFY(item);
    if (!stored) {
        // Announced before the calls that warn. QTest fails the test if an announced message does
        // not come, so these lines also prove that both warnings are given.
        QTest::ignoreMessage(QtWarningMsg, "Invalid custom dimension! Custom dimension IDs must "
                                           "be between 1 and 20.");
        QTest::ignoreMessage(QtWarningMsg,
                             "Invalid custom metric! Custom metric IDs must be between 1 and 20.");
    }
    item->addCustomDimension(id, QStringLiteral("x"));
    item->addCustomMetric(id, QStringLiteral("y"));
    item->logScreen(QStringLiteral("s"));
    const QStringList all = keys(pairs(waitForHit(0)));
    // A rejected index must be dropped, not only warned about: for 21 neither cd21 nor cm21 may
    // appear in the hit.
    QCOMPARE(all.contains(QStringLiteral("cd%1").arg(id)), stored);
    QCOMPARE(all.contains(QStringLiteral("cm%1").arg(id)), stored);
}

void tst_GoogleAnalytics::encoding()
{
    GoogleAnalyticsItem *item = create("autoStartSession: false");
    QVERIFY(item);
    // "%41" is plain text here and must not pass as already encoded, so its percent sign becomes
    // %25. The accented letter is sent as its two UTF-8 bytes, %C3%A9. A literal plus has to go
    // out as %2B, since a form decoder turns a bare one into a space.
    const QString screen = QString::fromUtf8("50%41 a b&c=d+\xc3\xa9#");
    item->logScreen(screen);
    QString sent = value(pairs(waitForHit(0)), "cd");
    QCOMPARE(sent, QStringLiteral("50%2541%20a%20b%26c%3Dd%2B%C3%A9%23"));
    // What a collector reading the form body gets back.
    sent.replace(QLatin1Char('+'), QLatin1Char(' '));
    QCOMPARE(QUrl::fromPercentEncoding(sent.toUtf8()), screen);
}

void tst_GoogleAnalytics::sessions()
{
    // With autoStartSession left at its default, the first hit is the session start, without any
    // call from here.
    GoogleAnalyticsItem *item = create();
    QVERIFY(item);
    QCOMPARE(value(pairs(waitForHit(0)), "sc"), QStringLiteral("start"));
    // The session is already open, so this start sends nothing, and neither does the second stop.
    // The total of 3 hits proves both.
    item->startSession();
    item->stopSession();
    item->stopSession();
    item->logScreen(QStringLiteral("marker"));
    // Waits for the replies instead of a count, so a superfluous hit would have arrived as well
    // and raised the count to 4.
    QVERIFY(waitUntilAnswered(item));
    // One end of the session and the screen, sent at once and so received in either order.
    QCOMPARE(m_server->count(), 3);
    Pairs end = pairs(m_server->request(1));
    Pairs marker = pairs(m_server->request(2));
    // The hit type tells the two apart: a session end is sent as an event, the marker as a
    // screenview.
    if (value(end, "t") != QStringLiteral("event"))
        std::swap(end, marker);
    QCOMPARE(value(end, "sc"), QStringLiteral("end"));
    QCOMPARE(value(end, "t"), QStringLiteral("event"));
    QCOMPARE(value(marker, "t"), QStringLiteral("screenview"));
    QCOMPARE(value(marker, "cd"), QStringLiteral("marker"));
    QVERIFY(!keys(marker).contains("sc"));
}

void tst_GoogleAnalytics::applicationState()
{
    GoogleAnalyticsItem *item = create();
    QVERIFY(item);
    QCOMPARE(value(pairs(waitForHit(0)), "sc"), QStringLiteral("start"));

    using Delivery = QWindowSystemInterface::SynchronousDelivery;
    // Synchronous delivery handles the change before the call returns. Becoming active while a
    // session is running sends nothing, so the next hit, index 1, is the end caused by becoming
    // inactive.
    QWindowSystemInterface::handleApplicationStateChanged<Delivery>(Qt::ApplicationActive);
    QWindowSystemInterface::handleApplicationStateChanged<Delivery>(Qt::ApplicationInactive);
    QCOMPARE(value(pairs(waitForHit(1)), "sc"), QStringLiteral("end"));
    // Hidden and suspended change nothing.
    QWindowSystemInterface::handleApplicationStateChanged<Delivery>(Qt::ApplicationHidden);
    QWindowSystemInterface::handleApplicationStateChanged<Delivery>(Qt::ApplicationActive);
    QCOMPARE(value(pairs(waitForHit(2)), "sc"), QStringLiteral("start"));

    // Emitted by hand, as this test opens no window. It must end the session that the return to
    // active has just started.
    emit qApp->lastWindowClosed();
    QCOMPARE(value(pairs(waitForHit(3)), "sc"), QStringLiteral("end"));
}

void tst_GoogleAnalytics::gateClosedBeforeStartUp()
{
    // Constructed directly, so no QML engine completes the item and its start-up does not run.
    GoogleAnalyticsItem notStarted;
    notStarted.setProperty("propertyId", QStringLiteral("gated"));
    notStarted.startSession();
    notStarted.logScreen(QStringLiteral("gated"));
    notStarted.logEvent(QStringLiteral("gated"), QStringLiteral("gated"));
    // A hit that was sent would leave a reply below the item, so an empty list shows the three
    // calls were dropped.
    QVERIFY(notStarted.findChildren<QNetworkReply *>().isEmpty());

    GoogleAnalyticsItem *item = create("autoStartSession: false");
    QVERIFY(item);
    item->logScreen(QStringLiteral("open"));
    QVERIFY(waitUntilAnswered(item));
    // Only the started item's screen arrived; nothing from the gated item was sent late.
    QCOMPARE(m_server->count(), 1);
    QCOMPARE(value(pairs(m_server->request(0)), "cd"), QStringLiteral("open"));
}

// A hit goes only over a connection whose certificate the client trusts: against a server
// whose certificate nobody vouches for it is dropped, and goes through once it is trusted.
void tst_GoogleAnalytics::untrustedCertificateFails()
{
    LoopbackServer secure;
    secure.setSecure(true);
    QSettings().setValue(QStringLiteral("Services/googleAnalyticsUrl"), secure.url("/collect"));
    // Puts the shared server's URL back on every way out, including the early return of a failed
    // QVERIFY, so other tests do not post to a server that is gone.
    const auto restore = qScopeGuard([this] {
        QSettings().setValue(QStringLiteral("Services/googleAnalyticsUrl"),
                             m_server->url("/collect"));
    });

    GoogleAnalyticsItem *item = create("autoStartSession: false");
    QVERIFY(item);
    QNetworkAccessManager *network = item->findChild<QNetworkAccessManager *>();
    QVERIFY(network);
    QList<QNetworkReply::NetworkError> errors;
    connect(network, &QNetworkAccessManager::finished, this,
            [&errors](QNetworkReply *reply) { errors.append(reply->error()); });
    item->logScreen(QStringLiteral("untrusted"));
    QVERIFY(waitUntilAnswered(item));
    QCOMPARE(errors, QList<QNetworkReply::NetworkError> { QNetworkReply::SslHandshakeFailedError });
    // A connection without a request shows that the client did reach the server and gave up during
    // the handshake.
    QVERIFY(secure.connections() >= 1);
    QCOMPARE(secure.count(), 0);

    // The same server, trusted: the hit arrives, so the refusal above was the certificate's.
    LoopbackServer::trustCertificate();
    // Drops the cached connections, so that the next hit makes a new handshake with the
    // certificate now trusted.
    network->clearConnectionCache();
    item->logScreen(QStringLiteral("trusted"));
    QVERIFY(waitUntilAnswered(item));
    QCOMPARE(secure.count(), 1);
    QCOMPARE(value(pairs(secure.request(0)), "cd"), QStringLiteral("trusted"));
    QCOMPARE(errors.last(), QNetworkReply::NoError);
}

QTEST_MAIN(tst_GoogleAnalytics)
#include "tst_googleanalytics.moc"
