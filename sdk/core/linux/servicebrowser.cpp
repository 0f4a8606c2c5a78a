/*
 * Sends repeated pointer queries for one service type and builds its picture of the network from
 * the answers. Incoming datagrams go through handleMessage(), which files records in four tables:
 * instances, services and texts keyed by instance name, addresses keyed by host name. An instance
 * is reported once a service record and at least one address are known, or when its timer runs out
 * first. A non-null m_socket marks a running search. Signals emitted midway can lead a slot to
 * call stop(), which empties the tables, so loops work on copies and the socket is checked again
 * after such calls.
 */
#include "servicebrowser.h"

#include <QNetworkDatagram>
#include <QSet>
#include <QStringDecoder>
#include <QUdpSocket>
#include <QUrl>

#include <memory>

namespace {

const QHostAddress MulticastGroup(QStringLiteral("224.0.0.251"));
constexpr quint16 MulticastPort = 5353;
constexpr int FirstQueryInterval = 1000;
constexpr int LongestQueryInterval = 60000;
constexpr int MaxDatagramSize = 9000;

// Expects two labels such as "_http" and "_tcp". The limit of 16 bytes includes the underscore,
// which leaves 1 to 15 for the name itself; the protocol is compared without regard to case.
bool isValidServiceType(const QByteArrayList &labels)
{
    if (labels.size() != 2)
        return false;
    const QByteArray protocol = labels.last().toLower();
    if (protocol != "_tcp" && protocol != "_udp")
        return false;
    const QByteArray &service = labels.first();
    return service.size() >= 2 && service.size() <= 16 && service.startsWith('_');
}

// DNS stores a label's length in six bits, hence the limit of 63, counted in UTF-8 bytes rather
// than characters.
bool isValidDomain(const QByteArrayList &labels)
{
    if (labels.isEmpty())
        return false;
    for (const QByteArray &label : labels) {
        if (label.size() > 63)
            return false;
    }
    return true;
}

// Ends every label with a dot, the last one included: "_http" and "_tcp" become "_http._tcp.".
QString dottedName(const QByteArrayList &labels)
{
    QString name;
    for (const QByteArray &label : labels)
        name += QString::fromUtf8(label) + QLatin1Char('.');
    return name;
}

// The TXT strings as a map of texts: the first occurrence of a key counts; a value that is not
// valid UTF-8 reads as an empty text, and so does a key without a value.
QVariantMap attributes(const QByteArrayList &texts)
{
    QVariantMap map;
    for (const QByteArray &text : texts) {
        // Only the first equals sign separates: "paper=A4=x" gives the key "paper" and the value
        // "A4=x", while "=x" has an empty key and is skipped.
        const int equals = text.indexOf('=');
        const QString key = QString::fromUtf8(equals < 0 ? text : text.left(equals));
        if (key.isEmpty() || map.contains(key))
            continue;
        QString value;
        if (equals >= 0) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            value = decoder(text.mid(equals + 1));
            if (decoder.hasError())
                value.clear();
        }
        map.insert(key, value);
    }
    return map;
}

} // namespace

ServiceBrowser::ServiceBrowser(QObject *parent)
    : QObject(parent)
{
    // Single shot, because sendBrowseQuery() starts the timer anew with a longer interval each
    // time.
    m_queryTimer.setSingleShot(true);
    connect(&m_queryTimer, &QTimer::timeout, this, &ServiceBrowser::sendBrowseQuery);
    // Started once and left running across searches, so that expiry times and seenAt share one
    // monotonic scale.
    m_clock.start();
}

// The socket and the instance timers are children of the browser and are deleted with it; a search
// still running ends without searchStopped().
ServiceBrowser::~ServiceBrowser() = default;

void ServiceBrowser::setResolveTimeout(int milliseconds)
{
    // Applies to instances found from now on; timers already running keep the time they were
    // started with.
    m_resolveTimeout = milliseconds > 0 ? milliseconds : DefaultResolveTimeout;
}

QVariantMap ServiceBrowser::errorData(Error code, const QString &message)
{
    return { { QStringLiteral("code"), int(code) }, { QStringLiteral("message"), message } };
}

// Queued so that the signal arrives after start() has returned. With this object as context, the
// call is dropped if the browser is destroyed first.
void ServiceBrowser::failLater(Error code, const QString &message)
{
    const QVariantMap data = errorData(code, message);
    QMetaObject::invokeMethod(
            this, [this, data]() { emit searchFailed(data); }, Qt::QueuedConnection);
}

// Does nothing, and emits nothing, while a search is running. Arguments are checked before any
// member changes, and the socket is opened before the first query because sendQuery() needs it.
void ServiceBrowser::start(const QString &serviceType, const QString &domain)
{
    if (m_socket)
        return;
    const QByteArrayList typeLabels = DnsMessage::splitName(serviceType);
    const QByteArrayList domainLabels = DnsMessage::splitName(
            domain.isEmpty() ? QStringLiteral("local.") : domain);
    if (!isValidServiceType(typeLabels)) {
        failLater(ErrorBadArgument,
                  QStringLiteral("Not a service type of the form _name._tcp or _name._udp: %1")
                          .arg(serviceType));
        return;
    }
    if (!isValidDomain(domainLabels)) {
        failLater(ErrorBadArgument, QStringLiteral("Not a domain name: %1").arg(domain));
        return;
    }
    m_type = dottedName(typeLabels);
    m_domain = dottedName(domainLabels);
    m_browseName = typeLabels + domainLabels;

    QString error;
    if (!openSocket(&error)) {
        // openSocket() fills in the text only for a malformed responder setting, which counts as a
        // bad argument; a failed bind leaves it empty and is reported as unknown.
        failLater(error.isEmpty() ? ErrorUnknown : ErrorBadArgument,
                  error.isEmpty() ? QStringLiteral("The search could not be started.") : error);
        return;
    }
    QMetaObject::invokeMethod(
            this,
            [this]() {
                if (m_socket)
                    emit searchStarted();
            },
            Qt::QueuedConnection);
    m_queryInterval = FirstQueryInterval;
    sendBrowseQuery();
}

// On success sets m_socket and the destination that sendQuery() uses. On failure m_socket stays
// null, and the unique_ptr deletes the half-prepared socket.
bool ServiceBrowser::openSocket(QString *error)
{
    auto socket = std::make_unique<QUdpSocket>();
    const QByteArray responder = qgetenv("SARVO_DNSSD_RESPONDER");
    if (!responder.isEmpty()) {
        const QUrl url(QStringLiteral("udp://") + QString::fromUtf8(responder));
        const QHostAddress address(url.host());
        if (address.isNull() || url.port() <= 0) {
            *error = QStringLiteral("SARVO_DNSSD_RESPONDER is not an address:port: %1")
                             .arg(QString::fromUtf8(responder));
            return false;
        }
        const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
        // The local end must be of the responder's address family. For a loopback responder it
        // stays on loopback too; port 0 lets the system choose a free one.
        const QHostAddress local = address.isLoopback()
                ? QHostAddress(v6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost)
                : QHostAddress(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4);
        if (!socket->bind(local, 0)) {
            qWarning("ServiceBrowser: cannot open a socket: %s",
                     qPrintable(socket->errorString()));
            return false;
        }
        m_destination = address;
        m_destinationPort = quint16(url.port());
    } else {
        // Sharing the multicast DNS port lets announcements and removals reach the browser
        // beside a system responder; without it only the answers to its own queries do.
        const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
        if (!socket->bind(QHostAddress::AnyIPv4, MulticastPort, mode)
            && !socket->bind(QHostAddress::AnyIPv4, 0)) {
            qWarning("ServiceBrowser: cannot open a socket: %s",
                     qPrintable(socket->errorString()));
            return false;
        }
        // Joining matters only on the shared port, where group traffic arrives. A failed join is
        // just logged, since direct answers can still come in.
        if (socket->localPort() == MulticastPort && !socket->joinMulticastGroup(MulticastGroup))
            qWarning("ServiceBrowser: cannot join the multicast DNS group: %s",
                     qPrintable(socket->errorString()));
        socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 255);
        m_destination = MulticastGroup;
        m_destinationPort = MulticastPort;
    }
    // Ownership passes from the unique_ptr to the QObject parent; from here on isSearching() is
    // true.
    m_socket = socket.release();
    m_socket->setParent(this);
    connect(m_socket, &QUdpSocket::readyRead, this, &ServiceBrowser::readDatagrams);
    return true;
}

// Disconnecting before closing keeps a late readyRead from reaching readDatagrams(). All four
// tables are emptied without a serviceRemoved() per instance, and the next start() begins with
// nothing cached.
void ServiceBrowser::stop()
{
    if (!m_socket)
        return;
    m_queryTimer.stop();
    m_socket->disconnect(this);
    m_socket->close();
    // The socket may be the sender of the signal that led here.
    m_socket->deleteLater();
    m_socket = nullptr;
    for (Instance &instance : m_instances)
        delete instance.timer;
    m_instances.clear();
    m_services.clear();
    m_texts.clear();
    m_addresses.clear();
    QMetaObject::invokeMethod(this, &ServiceBrowser::searchStopped, Qt::QueuedConnection);
}

void ServiceBrowser::sendQuery(const QList<DnsMessage::Question> &questions)
{
    if (!m_socket)
        return;
    DnsMessage query;
    query.questions = questions;
    const QByteArray datagram = query.toByteArray();
    if (!datagram.isEmpty())
        m_socket->writeDatagram(datagram, m_destination, m_destinationPort);
}

void ServiceBrowser::sendBrowseQuery()
{
    // The repeated query is the browser's heartbeat: instances that no responder confirmed
    // within their time-to-live are gone by now.
    dropExpired();
    // From any port but 5353 the browser cannot hear answers sent to the group, so it asks for
    // unicast ones. The null check is needed because dropExpired() emits signals, and a slot may
    // have stopped the search.
    const bool unicast = !m_socket || m_socket->localPort() != MulticastPort;
    sendQuery({ { m_browseName, DnsMessage::Ptr, unicast } });
    // Queries repeat at growing intervals for as long as the search runs.
    if (m_socket) {
        // The waits are 1, 2, 4, 8, 16 and 32 seconds, then 60 each time, as 64 is cut to the
        // limit.
        m_queryTimer.start(m_queryInterval);
        m_queryInterval = qMin(m_queryInterval * 2, LongestQueryInterval);
    }
}

void ServiceBrowser::readDatagrams()
{
    // All pending datagrams must be read, because readyRead is not emitted again while one is left
    // waiting. m_socket is tested on each round since handling a message can end in stop().
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(MaxDatagramSize);
        const std::optional<DnsMessage> message = DnsMessage::parse(datagram.data());
        // Queries are skipped, among them the browser's own when the group loops them back.
        if (message && message->response)
            handleMessage(*message);
    }
}

// Makes three passes, pointers, then service and text records, then addresses, because each
// filters by what the one before stored; one datagram can thus resolve an instance whatever its
// record order. Expired entries go first, so an instance renewed only after its time has passed is
// reported as removed and then found anew.
void ServiceBrowser::handleMessage(const DnsMessage &message)
{
    dropExpired();
    const QByteArray browseKey = DnsMessage::nameKey(m_browseName);
    // Only records of this search are kept: anyone on the link may send any number of others.
    // Pointers come first, so that the services and addresses that came with them count.
    QList<QByteArray> newInstances;
    QList<QByteArrayList> gone;
    for (const DnsMessage::Record &record : message.records) {
        if (record.type != DnsMessage::Ptr || DnsMessage::nameKey(record.name) != browseKey)
            continue;
        // A time-to-live of zero withdraws a record. Withdrawn instances are collected and removed
        // after all passes, so a name both announced and withdrawn in one message ends up removed.
        if (record.ttl == 0)
            gone.append(record.target);
        else if (serviceFound(record.target, expiryOf(record.ttl)))
            newInstances.append(DnsMessage::nameKey(record.target));
    }
    for (const DnsMessage::Record &record : message.records) {
        const QByteArray key = DnsMessage::nameKey(record.name);
        if ((record.type != DnsMessage::Srv && record.type != DnsMessage::Txt)
            || !m_instances.contains(key))
            continue;
        if (record.type == DnsMessage::Srv) {
            if (record.ttl == 0)
                forgetService(key);
            else
                m_services.insert(key, { record.target, record.port, expiryOf(record.ttl) });
        } else {
            if (record.ttl == 0)
                m_texts.remove(key);
            else
                m_texts.insert(key, { record.texts, expiryOf(record.ttl) });
        }
    }
    for (const DnsMessage::Record &record : message.records) {
        if (record.type != DnsMessage::A && record.type != DnsMessage::Aaaa)
            continue;
        const QByteArray key = DnsMessage::nameKey(record.name);
        if (record.ttl != 0) {
            // An address counts only when its host is the target of a cached service, so one that
            // arrives before its service record is dropped; tryResolve() asks for it again.
            if (isServiceHost(key))
                keepAddress(key, record.address, expiryOf(record.ttl));
            continue;
        }
        const auto it = m_addresses.find(key);
        if (it == m_addresses.end())
            continue;
        it->removeIf([&record](const Address &entry) { return entry.address == record.address; });
        if (it->isEmpty())
            m_addresses.erase(it);
    }
    for (const QByteArray &key : std::as_const(newInstances)) {
        const auto it = m_instances.constFind(key);
        // The lookup can fail: a later pointer in the same message may have pushed this instance
        // out of a full table.
        if (it != m_instances.constEnd() && !m_services.contains(key))
            sendQuery({ { it->name, DnsMessage::Srv, true }, { it->name, DnsMessage::Txt, true } });
    }
    for (const QByteArrayList &instance : std::as_const(gone))
        serviceGone(instance);
    // Every instance is tried, not just the new ones, as this message may hold the missing piece
    // for an older one. The keys are copied because tryResolve() emits signals.
    const QList<QByteArray> keys = m_instances.keys();
    for (const QByteArray &key : keys)
        tryResolve(key);
}

bool ServiceBrowser::isServiceHost(const QByteArray &hostKey) const
{
    for (const Service &service : m_services) {
        if (DnsMessage::nameKey(service.host) == hostKey)
            return true;
    }
    return false;
}

// The addresses of the service's host go with it, unless another service lives there too.
void ServiceBrowser::forgetService(const QByteArray &key)
{
    const auto it = m_services.constFind(key);
    if (it == m_services.constEnd())
        return;
    // The host key is taken before the erase invalidates the iterator, and isServiceHost() is
    // asked afterwards so that the removed service does not count as a user of its own host.
    const QByteArray hostKey = DnsMessage::nameKey(it->host);
    m_services.erase(it);
    if (!isServiceHost(hostKey))
        m_addresses.remove(hostKey);
}

// A known address only has its expiry renewed. New ones are dropped once the host has
// MaxAddressesPerHost, or when the table is still full of hosts in use after the clean-up.
void ServiceBrowser::keepAddress(const QByteArray &hostKey, const QHostAddress &address,
                                 qint64 expiresAt)
{
    auto it = m_addresses.find(hostKey);
    if (it == m_addresses.end()) {
        if (m_addresses.size() >= MaxCachedNames) {
            // Hosts whose services have expired give way.
            QSet<QByteArray> serviceHosts;
            for (const Service &service : std::as_const(m_services))
                serviceHosts.insert(DnsMessage::nameKey(service.host));
            m_addresses.removeIf(
                [&serviceHosts](const auto &entry) { return !serviceHosts.contains(entry.key()); });
            if (m_addresses.size() >= MaxCachedNames)
                return;
        }
        it = m_addresses.insert(hostKey, {});
    }
    for (Address &entry : *it) {
        if (entry.address == address) {
            entry.expiresAt = expiresAt;
            return;
        }
    }
    if (it->size() < MaxAddressesPerHost)
        it->append({ address, expiresAt });
}

qint64 ServiceBrowser::expiryOf(quint32 ttl) const
{
    // Widened before multiplying, because in 32 bits anything above 4294967 seconds would
    // overflow. A time-to-live of 120 received at 5000 ms expires at 125000.
    return m_clock.elapsed() + qint64(ttl) * 1000;
}

void ServiceBrowser::dropExpired()
{
    const qint64 now = m_clock.elapsed();
    m_services.removeIf([now](const auto &entry) { return entry.value().expiresAt <= now; });
    m_texts.removeIf([now](const auto &entry) { return entry.value().expiresAt <= now; });
    for (auto it = m_addresses.begin(); it != m_addresses.end();) {
        it->removeIf([now](const Address &entry) { return entry.expiresAt <= now; });
        it = it->isEmpty() ? m_addresses.erase(it) : std::next(it);
    }
    // The names are copied first, since serviceGone() erases from m_instances and emits a signal.
    // The other three tables are trimmed silently.
    QList<QByteArrayList> expired;
    for (const Instance &instance : std::as_const(m_instances)) {
        if (instance.expiresAt <= now)
            expired.append(instance.name);
    }
    for (const QByteArrayList &instance : std::as_const(expired))
        serviceGone(instance);
}

int ServiceBrowser::cachedRecordCount() const
{
    int count = int(m_instances.size() + m_services.size() + m_texts.size());
    // Each address counts, not each host. Entries that have expired but were not yet dropped are
    // included.
    for (const QList<Address> &addresses : m_addresses)
        count += int(addresses.size());
    return count;
}

bool ServiceBrowser::belongsToSearch(const QByteArrayList &instance) const
{
    // An instance has exactly one label more than the browsed name: "Printer", "_http", "_tcp",
    // "local" against the last three. The size test comes first, so first() is not called on an
    // empty list.
    return instance.size() == m_browseName.size() + 1 && !instance.first().isEmpty()
            && DnsMessage::nameKey(instance.mid(1)) == DnsMessage::nameKey(m_browseName);
}

QVariantMap ServiceBrowser::identity(const QByteArrayList &instance) const
{
    // Domain and type are the texts normalised by start(), not the record's spelling, so found and
    // removed reports carry the same values.
    return { { QStringLiteral("domain"), m_domain },
             { QStringLiteral("name"), QString::fromUtf8(instance.first()) },
             { QStringLiteral("type"), m_type } };
}

// For a known instance this only renews the expiry and seenAt; the false result spares a new
// query, and its resolve timer is not restarted.
bool ServiceBrowser::serviceFound(const QByteArrayList &instance, qint64 expiresAt)
{
    if (!belongsToSearch(instance))
        return false;
    const QByteArray key = DnsMessage::nameKey(instance);
    const auto known = m_instances.find(key);
    if (known != m_instances.end()) {
        known->expiresAt = expiresAt;
        known->seenAt = m_clock.elapsed();
        return false;
    }
    if (m_instances.size() >= MaxCachedNames)
        makeRoomForInstance();
    Instance entry;
    entry.name = instance;
    entry.expiresAt = expiresAt;
    entry.seenAt = m_clock.elapsed();
    entry.timer = new QTimer(this);
    entry.timer->setSingleShot(true);
    // The key is captured by value and looked up again in giveUp(), because the hash may move or
    // drop the entry before the timer fires.
    connect(entry.timer, &QTimer::timeout, this, [this, key]() { giveUp(key); });
    entry.timer->start(m_resolveTimeout);
    m_instances.insert(key, entry);
    return true;
}

// The argument must not refer into m_instances: it is still read for the signal after the entry is
// erased. Callers therefore pass copies.
void ServiceBrowser::serviceGone(const QByteArrayList &instance)
{
    const QByteArray key = DnsMessage::nameKey(instance);
    const auto it = m_instances.find(key);
    if (it == m_instances.end())
        return;
    delete it->timer;
    m_instances.erase(it);
    forgetService(key);
    m_texts.remove(key);
    emit serviceRemoved(identity(instance));
}

// A full table must not keep out a service that comes later: whoever filled it (anyone on
// the link can) gives way. Instances that never resolved go first, then those no responder
// has named for the longest time; a real service that gives way comes back with its
// responder's next answer.
void ServiceBrowser::makeRoomForInstance()
{
    auto victim = m_instances.end();
    for (auto it = m_instances.begin(); it != m_instances.end(); ++it) {
        if (victim == m_instances.end()) {
            victim = it;
            continue;
        }
        // Among a resolved one seen at 100 and unresolved ones seen at 9000 and 4000, the last is
        // chosen: resolution decides first, and age only between equals.
        if (it->resolved != victim->resolved ? !it->resolved : it->seenAt < victim->seenAt)
            victim = it;
    }
    if (victim == m_instances.end())
        return;
    const QByteArrayList name = victim->name;
    // One still being resolved was never reported, so its leaving is not either.
    if (victim->resolving) {
        const QByteArray key = victim.key();
        delete victim->timer;
        m_instances.erase(victim);
        forgetService(key);
        m_texts.remove(key);
        return;
    }
    serviceGone(name);
}

// Needs a service record and at least one address; until then it returns and waits for a later
// message. Once resolving is false, by success or by giveUp(), the instance is not reported again
// unless it is removed and found anew.
void ServiceBrowser::tryResolve(const QByteArray &key)
{
    const auto it = m_instances.find(key);
    if (it == m_instances.end() || !it->resolving)
        return;
    const auto service = m_services.constFind(key);
    if (service == m_services.constEnd())
        return;
    QList<QHostAddress> addresses;
    for (const Address &entry : m_addresses.value(DnsMessage::nameKey(service->host)))
        addresses.append(entry.address);
    if (addresses.isEmpty()) {
        // The host is queried once per instance; without the flag, every incoming message would
        // trigger another query while the address is missing.
        if (!it->hostQueried) {
            it->hostQueried = true;
            sendQuery({ { service->host, DnsMessage::A, true },
                        { service->host, DnsMessage::Aaaa, true } });
        }
        return;
    }
    it->resolving = false;
    it->resolved = true;
    it->timer->stop();

    QStringList addressTexts;
    for (const QHostAddress &address : addresses)
        addressTexts.append(address.toString());
    QVariantMap data = identity(it->name);
    data.insert(QStringLiteral("resolved"), true);
    data.insert(QStringLiteral("hostName"), dottedName(service->host));
    data.insert(QStringLiteral("port"), qint64(service->port));
    data.insert(QStringLiteral("addresses"), addressTexts);
    // Text records are not waited for: if none has arrived, value() gives an empty entry and the
    // attributes are an empty map.
    data.insert(QStringLiteral("attributes"), attributes(m_texts.value(key).texts));
    emit serviceDiscovered(data);
}

// Runs when the resolve timer fires. The instance stays in the table, so its later expiry or
// withdrawal is still reported.
void ServiceBrowser::giveUp(const QByteArray &key)
{
    const auto it = m_instances.find(key);
    if (it == m_instances.end() || !it->resolving)
        return;
    it->resolving = false;
    QVariantMap data = identity(it->name);
    data.insert(QStringLiteral("resolved"), false);
    data.insert(QStringLiteral("errorData"),
                errorData(ErrorTimeout, QStringLiteral("The service could not be resolved.")));
    emit serviceDiscovered(data);
}
