// Network service discovery through NativeUtils, against a responder of the test's own on
// 127.0.0.1 that the browser reaches by unicast (SARVO_DNSSD_RESPONDER). Nothing is sent to
// the multicast group or to any other host.
#include "dnssdresponder.h"
#include "linux/dnsmessage.h"
#include "linux/servicebrowser.h"
#include "nativeutils.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// Qt Test runs init() and cleanup() around each test and each data row, so a test starts with a
// responder that has no services and no known asker, and with a NativeUtils that is not searching.
// Slots ending in _data supply the rows for the test of the same name.
class TestServiceDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startTwiceWarnsOnce();
    void stopWhileIdleWarns();
    void stopEndsAtOnceAndConfirmsLater();
    void resolvesServices_data();
    void resolvesServices();
    void serviceWithoutTxtRecord();
    void unresolvableService();
    void removal();
    void announcementWithoutQuery();
    void refusedSearch_data();
    void refusedSearch();
    void failureAnnouncedByQmlEndsSearch();
    void malformedMessagesAreIgnored_data();
    void malformedMessagesAreIgnored();
    void otherTypesAreIgnored();
    void destroyedWhileSearching();
    void burstOfForeignRecords_data();
    void burstOfForeignRecords();
    void recordsExpireByTheirTimeToLive();
    void fullTableAdmitsALaterService_data();
    void fullTableAdmitsALaterService();
    void addressesPerHostAreCapped();
    void nameHelpers();

private:
    static QVariantMap findByName(const QList<QList<QVariant>> &spy, const QString &name);
    static int countByName(const QList<QList<QVariant>> &spy, const QString &name);
    void startSearch(const QString &type = QStringLiteral("_sarvotest._tcp"));
    ServiceBrowser *browser() const;

    DnssdResponder *m_responder = nullptr;
    NativeUtils *m_nativeUtils = nullptr;
};

// The variable is set again for each test, so a value left by refusedSearch does not reach the
// next one. Port 0 would mean that the responder could not bind.
void TestServiceDiscovery::init()
{
    m_responder = new DnssdResponder(this);
    QVERIFY(m_responder->port() != 0);
    qputenv("SARVO_DNSSD_RESPONDER", m_responder->endpoint());
    m_nativeUtils = new NativeUtils(nullptr);
}

// NativeUtils goes first, so that a search still running ends while its responder exists. It may
// already be null after destroyedWhileSearching, which delete accepts.
void TestServiceDiscovery::cleanup()
{
    delete m_nativeUtils;
    m_nativeUtils = nullptr;
    delete m_responder;
    m_responder = nullptr;
}

// Returns the first report with this name, or an empty map when there is none. A service reported
// several times therefore needs a list cut to the new reports, as burstOfForeignRecords does with
// mid().
QVariantMap TestServiceDiscovery::findByName(const QList<QList<QVariant>> &spy,
                                             const QString &name)
{
    for (const QList<QVariant> &arguments : spy) {
        const QVariantMap data = arguments.first().toMap();
        if (data.value(QStringLiteral("name")).toString() == name)
            return data;
    }
    return QVariantMap();
}

int TestServiceDiscovery::countByName(const QList<QList<QVariant>> &spy, const QString &name)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy) {
        if (arguments.first().toMap().value(QStringLiteral("name")).toString() == name)
            ++count;
    }
    return count;
}

// Pins down the two steps of a start: the property is true as soon as the call returns, while the
// signal comes later from the event loop. The wait succeeds on a signal that arrives during it, so
// one emitted inside the call would not satisfy it.
void TestServiceDiscovery::startSearch(const QString &type)
{
    QSignalSpy active(m_nativeUtils, &NativeUtils::networkServiceDiscoveryActiveChanged);
    m_nativeUtils->startNetworkServiceDiscovery(type);
    QVERIFY(m_nativeUtils->networkServiceDiscoveryActive());
    QVERIFY(active.wait());
}

// The second start must change nothing: the search goes on for the first type, and one activity
// signal is seen in total.
void TestServiceDiscovery::startTwiceWarnsOnce()
{
    DnssdResponder::Service service;
    service.instance = "First";
    m_responder->addService(service);
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    QSignalSpy active(m_nativeUtils, &NativeUtils::networkServiceDiscoveryActiveChanged);

    m_nativeUtils->startNetworkServiceDiscovery(QStringLiteral("_sarvotest._tcp"));
    // The test fails if this exact warning does not appear, so the text has to follow the one in
    // NativeUtils.
    QTest::ignoreMessage(QtWarningMsg,
                         "NativeUtils: network service discovery already active. Use "
                         "stopServiceDiscovery() before starting another search.");
    m_nativeUtils->startNetworkServiceDiscovery(QStringLiteral("_other._tcp"));
    QVERIFY(m_nativeUtils->networkServiceDiscoveryActive());
    QTRY_COMPARE(discovered.count(), 1);
    // The type comes back with a trailing dot although the search was started without one.
    QCOMPARE(discovered.first().first().toMap().value("type").toString(), "_sarvotest._tcp.");
    QCOMPARE(active.count(), 1);
}

void TestServiceDiscovery::stopWhileIdleWarns()
{
    QSignalSpy active(m_nativeUtils, &NativeUtils::networkServiceDiscoveryActiveChanged);
    QTest::ignoreMessage(QtWarningMsg,
                         "NativeUtils: network service discovery not active. Use "
                         "startServiceDiscovery() to start searching.");
    m_nativeUtils->stopNetworkServiceDiscovery();
    QVERIFY(!m_nativeUtils->networkServiceDiscoveryActive());
    // Gives a signal sent late from the event loop time to show up before the count is checked.
    QTest::qWait(50);
    QCOMPARE(active.count(), 0);
}

void TestServiceDiscovery::stopEndsAtOnceAndConfirmsLater()
{
    startSearch();
    // Created after startSearch() has consumed the signal of the start, so what it counts belongs
    // to the stop.
    QSignalSpy active(m_nativeUtils, &NativeUtils::networkServiceDiscoveryActiveChanged);
    m_nativeUtils->stopNetworkServiceDiscovery();
    QVERIFY(!m_nativeUtils->networkServiceDiscoveryActive());
    // The property has already changed here but the signal has not been emitted; the wait below
    // catches it.
    QCOMPARE(active.count(), 0);
    QVERIFY(active.wait());
    QCOMPARE(active.count(), 1);

    // A new search can start at once.
    startSearch();
    QVERIFY(m_nativeUtils->networkServiceDiscoveryActive());
}

// The two rows take the responder's two ways of answering: SRV, TXT and addresses on separate
// questions, or all of them in the reply to the pointer question.
void TestServiceDiscovery::resolvesServices_data()
{
    QTest::addColumn<bool>("inlineRecords");
    QTest::newRow("asked step by step") << false;
    QTest::newRow("all records with the pointer") << true;
}

void TestServiceDiscovery::resolvesServices()
{
    QFETCH(bool, inlineRecords);
    DnssdResponder::Service printer;
    printer.instance = "Office Printer";
    printer.host = "printer.local";
    printer.port = 631;
    // One text for each parsing rule: a plain pair, a value beyond ASCII, a key without a value, a
    // value that is not UTF-8, a repeated key and an empty key.
    printer.texts = { "path=/ipp", "note=Grüße", "flag", "bad=\xff\xfe", "path=/second",
                      "=nokey" };
    printer.addresses = { QHostAddress::LocalHost, QHostAddress(QStringLiteral("::1")) };
    printer.inlineRecords = inlineRecords;
    m_responder->addService(printer);
    DnssdResponder::Service dotted;
    // The dot belongs to the name. The responder sends it as one label, and the browser must
    // report it unescaped and unsplit.
    dotted.instance = "Living.Room";
    dotted.host = "speaker.local";
    dotted.port = 7000;
    dotted.inlineRecords = inlineRecords;
    m_responder->addService(dotted);

    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    QTRY_COMPARE(discovered.count(), 2);

    const QVariantMap first = findByName(discovered, QStringLiteral("Office Printer"));
    QCOMPARE(first.value("resolved").toBool(), true);
    QCOMPARE(first.value("domain").toString(), "local.");
    QCOMPARE(first.value("type").toString(), "_sarvotest._tcp.");
    QCOMPARE(first.value("hostName").toString(), "printer.local.");
    // The type of the variant is part of the contract, not just the number, so a port stored as a
    // plain int would fail here.
    QCOMPARE(first.value("port").metaType().id(), QMetaType::LongLong);
    QCOMPARE(first.value("port").toLongLong(), 631);
    QCOMPARE(first.value("addresses").toStringList(), QStringList({ "127.0.0.1", "::1" }));
    // The first "path" wins over the second, the lone "flag" and the undecodable "bad" stay with
    // empty values, and the text without a key is dropped.
    const QVariantMap expected { { "path", "/ipp" }, { "note", QStringLiteral("Grüße") },
                                 { "flag", "" }, { "bad", "" } };
    QCOMPARE(first.value("attributes").toMap(), expected);

    const QVariantMap second = findByName(discovered, QStringLiteral("Living.Room"));
    QCOMPARE(second.value("resolved").toBool(), true);
    QCOMPARE(second.value("port").toLongLong(), 7000);
    QCOMPARE(second.value("addresses").toStringList(), QStringList({ "127.0.0.1" }));
    // This service has a TXT record with a single empty string, which must yield no attribute at
    // all.
    QCOMPARE(second.value("attributes").toMap(), QVariantMap());

    // Each service is reported once, however often the browser asks again.
    QTest::qWait(1500);
    QCOMPARE(discovered.count(), 2);
}

// The responder stays silent on the TXT question. The service must still count as resolved, and
// the attributes key must be present with an empty map.
void TestServiceDiscovery::serviceWithoutTxtRecord()
{
    DnssdResponder::Service service;
    service.instance = "Bare";
    service.hasTxt = false;
    m_responder->addService(service);
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    QTRY_COMPARE(discovered.count(), 1);
    const QVariantMap data = discovered.first().first().toMap();
    QCOMPARE(data.value("resolved").toBool(), true);
    QVERIFY(data.contains("attributes"));
    QCOMPARE(data.value("attributes").toMap(), QVariantMap());
}

// The responder confirms that the service exists but gives no SRV, TXT or address. The browser has
// to give up on its own and report the service once as unresolved, with an error in place of the
// connection data.
void TestServiceDiscovery::unresolvableService()
{
    DnssdResponder::Service service;
    service.instance = "Silent";
    service.answersResolution = false;
    m_responder->addService(service);
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    // The report comes only after the browser's own timeout, hence the long limit.
    QTRY_COMPARE_WITH_TIMEOUT(discovered.count(), 1, 30000);
    const QVariantMap data = discovered.first().first().toMap();
    QCOMPARE(data.value("resolved").toBool(), false);
    QCOMPARE(data.value("name").toString(), "Silent");
    QCOMPARE(data.value("type").toString(), "_sarvotest._tcp.");
    QCOMPARE(data.value("domain").toString(), "local.");
    const QVariantMap error = data.value("errorData").toMap();
    QCOMPARE(error.value("code").toInt(), int(ServiceBrowser::ErrorTimeout));
    QVERIFY(!error.value("message").toString().isEmpty());
    // Keys that could not be filled must be absent, so that a receiver cannot take an empty host
    // or a port of 0 for a result.
    for (const char *key : { "hostName", "port", "addresses", "attributes" })
        QVERIFY2(!data.contains(key), key);
    // The browser did ask for the service's records.
    bool askedForSrv = false;
    for (const DnssdResponder::Query &query : m_responder->queries())
        askedForSrv = askedForSrv || query.type == DnsMessage::Srv;
    QVERIFY(askedForSrv);
}

void TestServiceDiscovery::removal()
{
    DnssdResponder::Service service;
    service.instance = "Leaving";
    m_responder->addService(service);
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    QSignalSpy removed(m_nativeUtils, &NativeUtils::networkServiceRemoved);
    startSearch();
    QTRY_COMPARE(discovered.count(), 1);

    // The goodbye for the unknown service is sent first. If it were reported, it would be the
    // first removal and fail the comparison of names below.
    DnssdResponder::Service stranger;
    stranger.instance = "Never Seen";
    m_responder->sendGoodbye(stranger);
    m_responder->sendGoodbye(service);
    QTRY_COMPARE(removed.count(), 1);
    const QVariantMap expected { { "domain", "local." }, { "name", "Leaving" },
                                 { "type", "_sarvotest._tcp." } };
    QCOMPARE(removed.first().first().toMap(), expected);
    // Nothing of it stays behind, the addresses of its host included.
    QCOMPARE(browser()->cachedRecordCount(), 0);
    QTest::qWait(100);
    QCOMPARE(removed.count(), 1);
}

// The responder has no service added, so it leaves the query unanswered and the discovery can come
// from the announcement alone.
void TestServiceDiscovery::announcementWithoutQuery()
{
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    // Needed before an announcement: the responder learns the browser's address from its first
    // query and drops messages until then.
    QTRY_VERIFY(m_responder->hasBeenAsked());
    DnssdResponder::Service service;
    service.instance = "Newcomer";
    service.port = 4242;
    m_responder->sendAnnouncement(service);
    QTRY_COMPARE(discovered.count(), 1);
    QCOMPARE(discovered.first().first().toMap().value("port").toLongLong(), 4242);
}

// Each row breaks one rule of the arguments. An empty responder value keeps the working endpoint
// from init().
void TestServiceDiscovery::refusedSearch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QByteArray>("responder");
    QTest::newRow("no protocol") << "_http" << "" << QByteArray();
    QTest::newRow("no underscore") << "http._tcp" << "" << QByteArray();
    QTest::newRow("other protocol") << "_http._sctp" << "" << QByteArray();
    QTest::newRow("empty") << "" << "" << QByteArray();
    // A DNS label holds at most 63 bytes, so 64 letters are just one too many.
    QTest::newRow("label too long") << "_http._tcp" << QString(64, QLatin1Char('a'))
                                    << QByteArray();
    QTest::newRow("unusable responder") << "_http._tcp" << "" << QByteArray("nowhere");
}

void TestServiceDiscovery::refusedSearch()
{
    QFETCH(QString, type);
    QFETCH(QString, domain);
    QFETCH(QByteArray, responder);
    // Set after NativeUtils was created and still expected to count, so the variable has to be
    // read when a search starts.
    if (!responder.isEmpty())
        qputenv("SARVO_DNSSD_RESPONDER", responder);
    QSignalSpy failed(m_nativeUtils, &NativeUtils::networkServiceDiscoveryFailed);
    QSignalSpy active(m_nativeUtils, &NativeUtils::networkServiceDiscoveryActiveChanged);
    m_nativeUtils->startNetworkServiceDiscovery(type, domain);
    // Like the activity signal, the failure arrives from the event loop, after the call has
    // returned.
    QVERIFY(failed.wait());
    const QVariantMap error = failed.first().first().toMap();
    QCOMPARE(error.value("code").toInt(), int(ServiceBrowser::ErrorBadArgument));
    QVERIFY(!error.value("message").toString().isEmpty());
    QVERIFY(!m_nativeUtils->networkServiceDiscoveryActive());
    // Neither an activity signal nor a second failure may follow; the wait gives both time to
    // arrive.
    QTest::qWait(50);
    QCOMPARE(active.count(), 0);
    QCOMPARE(failed.count(), 1);

    // A refused search must leave the object usable, so the same one now starts a proper search.
    qputenv("SARVO_DNSSD_RESPONDER", m_responder->endpoint());
    startSearch();
    QVERIFY(m_nativeUtils->networkServiceDiscoveryActive());
}

// The failure signal is emitted from outside, with an empty map, and must end the search before
// emit returns. The second startSearch() then proves that a new search is possible and signals its
// start again.
void TestServiceDiscovery::failureAnnouncedByQmlEndsSearch()
{
    startSearch();
    emit m_nativeUtils->networkServiceDiscoveryFailed(QVariantMap());
    QVERIFY(!m_nativeUtils->networkServiceDiscoveryActive());
    startSearch();
}

void TestServiceDiscovery::malformedMessagesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // A response header that promises one answer. The explicit sizes here and below are needed
    // because the data contains NUL bytes, at which a plain string literal would end.
    const QByteArray header("\x00\x00\x84\x00\x00\x00\x00\x01\x00\x00\x00\x00", 12);
    QTest::newRow("short") << QByteArray("\x00\x01", 2);
    QTest::newRow("record count without records") << header;
    // The name begins at offset 12, right behind the header, and C0 0C points to offset 12.
    QTest::newRow("pointer to itself") << header + QByteArray("\xC0\x0C", 2);
    // C0 20 points to offset 32, but the message is 14 bytes long.
    QTest::newRow("pointer forwards") << header + QByteArray("\xC0\x20", 2);
    // Announces 63 bytes and supplies three. The literal is split because a, b and c are hex
    // digits and would otherwise be read as part of the escape.
    QTest::newRow("label past the end") << header + QByteArray("\x3F" "abc", 4);
    // The top bits 10 are neither a plain label (00) nor a pointer (11).
    QTest::newRow("reserved label type") << header + QByteArray("\x80\x01", 2);
    // A root name, type A, class IN and a time-to-live of 16, then a data length of 65535 with
    // nothing behind it.
    QTest::newRow("data past the end")
            << header + QByteArray("\x00\x00\x01\x00\x01\x00\x00\x00\x10\xff\xff", 11);
    // An A record with three bytes of data, all of them present; an IPv4 address needs four, so
    // the length has to be checked against the type too.
    QTest::newRow("address of the wrong size")
            << header + QByteArray("\x00\x00\x01\x00\x01\x00\x00\x00\x10\x00\x03\x7f\x00\x00",
                                   14);
    // The label "a" stands at offset 12 and the pointer at 14 leads back to 12, so following it
    // without a limit would collect "a" forever.
    QByteArray loop = header;
    // Two labels pointing back and forth: "a" then a pointer to itself again via "b".
    loop += QByteArray("\x01" "a" "\xC0\x0C", 4);
    QTest::newRow("pointer loop") << loop;
}

// The parser has to reject the message as a whole, and a running search has to survive it. The
// proper announcement goes out after the bad datagram, so finding it shows that the browser kept
// reading.
void TestServiceDiscovery::malformedMessagesAreIgnored()
{
    QFETCH(QByteArray, datagram);
    QVERIFY(!DnsMessage::parse(datagram).has_value());

    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    QTRY_VERIFY(m_responder->hasBeenAsked());
    m_responder->sendRaw(datagram);
    DnssdResponder::Service service;
    service.instance = "After The Noise";
    m_responder->sendAnnouncement(service);
    QTRY_COMPARE(discovered.count(), 1);
    QCOMPARE(discovered.first().first().toMap().value("name").toString(), "After The Noise");
}

// The foreign type is announced first. Were it reported, it would be the first discovery and the
// name check would fail.
void TestServiceDiscovery::otherTypesAreIgnored()
{
    DnssdResponder::Service other;
    other.instance = "Elsewhere";
    other.type = "_other._tcp";
    DnssdResponder::Service wanted;
    wanted.instance = "Wanted";
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    QTRY_VERIFY(m_responder->hasBeenAsked());
    m_responder->sendAnnouncement(other);
    m_responder->sendAnnouncement(wanted);
    QTRY_COMPARE(discovered.count(), 1);
    QCOMPARE(discovered.first().first().toMap().value("name").toString(), "Wanted");
}

// NativeUtils is deleted in the middle of a search, with a service that gets no resolution. The
// announcement sent afterwards and the short run of the event loop give leftover timers or socket
// events the chance to reach a destroyed object.
void TestServiceDiscovery::destroyedWhileSearching()
{
    DnssdResponder::Service service;
    service.instance = "Late";
    service.answersResolution = false;
    m_responder->addService(service);
    startSearch();
    QTRY_VERIFY(m_responder->hasBeenAsked());
    delete m_nativeUtils;
    // Keeps cleanup() from deleting the object a second time.
    m_nativeUtils = nullptr;
    m_responder->sendAnnouncement(service);
    QTest::qWait(100);
}

// Finds the browser as a child of NativeUtils and returns null when there is none, so the tests
// that lean on it check it once the search runs.
ServiceBrowser *TestServiceDiscovery::browser() const
{
    return m_nativeUtils->findChild<ServiceBrowser *>();
}

void TestServiceDiscovery::burstOfForeignRecords_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("limit");
    // What the anchor service itself holds: its instance, SRV and TXT records and one address.
    QTest::newRow("names outside the browse") << QByteArray("_other._tcp") << 4;
    // The bound is the full table with four records for each instance: the instance itself, SRV,
    // TXT and one address.
    QTest::newRow("more instances of the browsed type than the cache holds")
            << QByteArray("_sarvotest._tcp") << 4 * ServiceBrowser::MaxCachedNames;
}

void TestServiceDiscovery::burstOfForeignRecords()
{
    // Anyone on the link may answer; the cache must not grow with what they send.
    QFETCH(QByteArray, type);
    QFETCH(int, limit);
    DnssdResponder::Service anchor;
    anchor.instance = "Anchor";
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    QSignalSpy removed(m_nativeUtils, &NativeUtils::networkServiceRemoved);
    startSearch();
    QTRY_VERIFY(m_responder->hasBeenAsked());
    m_responder->sendAnnouncement(anchor);
    QTRY_COMPARE(discovered.count(), 1);
    QVERIFY(browser());

    // Small batches, each followed by a goodbye and a return of the anchor that the test waits
    // for: the loopback socket's buffer never overflows, and every batch has been read before
    // the next one goes out.
    const int batches = 40;
    // 40 batches of 20 make 800 foreign services, each with a name and a host of its own, so that
    // none of them can share a cache entry.
    const int batchSize = 20;
    int flooded = 0;
    for (int batch = 0; batch < batches; ++batch) {
        for (int i = 0; i < batchSize; ++i, ++flooded) {
            DnssdResponder::Service flood;
            flood.instance = "Flood " + QByteArray::number(flooded);
            flood.type = type;
            flood.host = "flood-" + QByteArray::number(flooded) + ".local";
            m_responder->sendAnnouncement(flood);
        }
        m_responder->sendGoodbye(anchor);
        // Floods beyond the table's size push older floods out, which are removed as well.
        QTRY_COMPARE(countByName(removed, QStringLiteral("Anchor")), batch + 1);
        // Taken once the goodbye has been handled: the batch was sent before it, and floods of the
        // browsed type raise the count as well.
        const int discoveredBefore = int(discovered.count());
        m_responder->sendAnnouncement(anchor);
        QTRY_COMPARE(discovered.count(), discoveredBefore + 1);
        // Looks just at what came after the goodbye, since older reports of the anchor have the
        // same name. It must be resolved again from its new records.
        QCOMPARE(findByName(discovered.mid(discoveredBefore), QStringLiteral("Anchor"))
                         .value("resolved")
                         .toBool(),
                 true);
    }
    QVERIFY2(browser()->cachedRecordCount() <= limit,
             qPrintable(QString::number(browser()->cachedRecordCount())));
}

void TestServiceDiscovery::recordsExpireByTheirTimeToLive()
{
    DnssdResponder::Service brief;
    brief.instance = "Brief";
    brief.port = 1111;
    // Applies to each record of the service, so pointer, SRV, TXT and address run out together
    // after one second.
    brief.ttl = 1;
    m_responder->addService(brief);
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    QSignalSpy removed(m_nativeUtils, &NativeUtils::networkServiceRemoved);
    startSearch();
    QTRY_COMPARE(discovered.count(), 1);
    QCOMPARE(discovered.first().first().toMap().value("port").toLongLong(), 1111);

    // The responder leaves without a goodbye: once its records have lived their second, the
    // browser's next query finds the service gone.
    m_responder->removeServices();
    // The removal depends on the browser's next query, which may come well after the second is
    // over, hence the long limit.
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 30000);
    QCOMPARE(removed.first().first().toMap().value("name").toString(), "Brief");

    // It comes back elsewhere: nothing of the old records may be used.
    DnssdResponder::Service back = brief;
    // Port and address differ from those of the first life, so a leftover record would show. A ttl
    // of 0 returns to the usual times, which keeps the service from expiring again during the
    // check.
    back.port = 2222;
    back.ttl = 0;
    back.addresses = { QHostAddress(QStringLiteral("::1")) };
    m_responder->addService(back);
    QTRY_COMPARE_WITH_TIMEOUT(discovered.count(), 2, 30000);
    const QVariantMap data = discovered.last().first().toMap();
    QCOMPARE(data.value("port").toLongLong(), 2222);
    QCOMPARE(data.value("addresses").toStringList(), QStringList({ "::1" }));
}

void TestServiceDiscovery::fullTableAdmitsALaterService_data()
{
    QTest::addColumn<bool>("forgedResolve");
    // Resolving services have been reported by the time they are pushed out, while bare pointers
    // fill the table with one record each.
    QTest::newRow("forged services that resolve") << true;
    QTest::newRow("forged pointers alone") << false;
}

// Anyone on the link can fill the browser's table of instances; a real service announced
// afterwards still gets in, and the table stays as large as it was.
void TestServiceDiscovery::fullTableAdmitsALaterService()
{
    QFETCH(bool, forgedResolve);
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    QSignalSpy removed(m_nativeUtils, &NativeUtils::networkServiceRemoved);
    startSearch();
    QTRY_VERIFY(m_responder->hasBeenAsked());
    QVERIFY(browser());
    // Each forged service holds its instance, and when it resolves its SRV and TXT records and
    // one address of a host of its own.
    const int recordsEach = forgedResolve ? 4 : 1;
    // MaxCachedNames has to be a multiple of this. Otherwise the last batch would run past the
    // table's size and the count expected after it could not be reached.
    const int batchSize = 16;
    int forged = 0;
    while (forged < ServiceBrowser::MaxCachedNames) {
        for (int i = 0; i < batchSize; ++i, ++forged) {
            DnssdResponder::Service service;
            service.instance = "Forged " + QByteArray::number(forged);
            service.host = "forged-" + QByteArray::number(forged) + ".local";
            service.answersResolution = forgedResolve;
            m_responder->sendAnnouncement(service);
        }
        // Every batch has been read before the next one goes out: the loopback socket's
        // buffer never overflows.
        QTRY_COMPARE(browser()->cachedRecordCount(), forged * recordsEach);
    }
    // Filling the table up to its limit must not push anything out yet.
    QCOMPARE(removed.count(), 0);

    DnssdResponder::Service real;
    real.instance = "Real";
    real.port = 4711;
    m_responder->sendAnnouncement(real);
    // Searched by name because the forged services that resolve are in the same list.
    QTRY_VERIFY(!findByName(discovered, QStringLiteral("Real")).isEmpty());
    const QVariantMap data = findByName(discovered, QStringLiteral("Real"));
    QCOMPARE(data.value("resolved").toBool(), true);
    QCOMPARE(data.value("port").toLongLong(), 4711);
    // One forged service gave way to the real one, with all of its records.
    QCOMPARE(browser()->cachedRecordCount(), (ServiceBrowser::MaxCachedNames - 1) * recordsEach + 4);
    if (forgedResolve) {
        // The forged service that gave way had been reported, so its leaving is too.
        QCOMPARE(removed.count(), 1);
        QVERIFY(removed.first().first().toMap().value("name").toString().startsWith("Forged "));
    }
}

// Two instances name the same host and offer different addresses for it. The limit must hold for
// the host as a whole, not for each instance or each message.
void TestServiceDiscovery::addressesPerHostAreCapped()
{
    QSignalSpy discovered(m_nativeUtils, &NativeUtils::networkServiceDiscovered);
    startSearch();
    QTRY_VERIFY(m_responder->hasBeenAsked());
    const int offered = 3 * ServiceBrowser::MaxAddressesPerHost;
    for (int round = 0; round < 2; ++round) {
        DnssdResponder::Service service;
        service.instance = "Crowded " + QByteArray::number(round);
        service.host = "crowded.local";
        // Removes the default loopback address, so that exactly the offered number is sent.
        service.addresses.clear();
        for (int i = 0; i < offered; ++i)
            service.addresses.append(QHostAddress(quint32(0x7f000000 + round * 256 + i + 1)));
        m_responder->sendAnnouncement(service);
        QTRY_COMPARE(discovered.count(), round + 1);
        const QStringList addresses = discovered.last().first().toMap().value("addresses")
                                              .toStringList();
        QCOMPARE(addresses.size(), int(ServiceBrowser::MaxAddressesPerHost));
    }
    // Two instances with their SRV and TXT records, and the one host's addresses.
    QCOMPARE(browser()->cachedRecordCount(), 2 * 3 + ServiceBrowser::MaxAddressesPerHost);
}

// A backslash marks a dot inside a label, and the final dot adds no empty label. nameKey() turns
// labels into lower case and escapes such dots, without which the one label "a.b" and the two
// labels "a" and "b" would share a key.
void TestServiceDiscovery::nameHelpers()
{
    QCOMPARE(DnsMessage::splitName(QStringLiteral("Living\\.Room._http._tcp.local.")),
             QByteArrayList({ "Living.Room", "_http", "_tcp", "local" }));
    QCOMPARE(DnsMessage::nameKey({ "Living.Room", "_HTTP" }), QByteArray("living\\.room._http."));
    QVERIFY(DnsMessage::nameKey({ "a.b" }) != DnsMessage::nameKey({ "a", "b" }));
}

// Supplies main() with an application object, whose event loop the waits above depend on. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestServiceDiscovery)

#include "tst_servicediscovery.moc"
