/*
 * Answers DNS service-discovery queries on a loopback UDP socket from a list of services held in
 * memory, and sends unsolicited messages on request. Arriving datagrams are split into questions,
 * recorded and matched against the services; the records that fit go back to the asker as one
 * reply. Replies, announcements and goodbyes share the Writer, which builds records behind 12
 * placeholder bytes, and message(), which puts the real header in their place. Unsolicited
 * messages go to the latest asker, so a query has to arrive before one can be sent.
 */
#include "dnssdresponder.h"

#include <QNetworkDatagram>
#include <QtEndian>

namespace {

constexpr quint16 TypeA = 1;
constexpr quint16 TypePtr = 12;
constexpr quint16 TypeTxt = 16;
constexpr quint16 TypeAaaa = 28;
constexpr quint16 TypeSrv = 33;

// Network byte order, high byte first: 8080 (0x1F90) is written as 1F 90.
void put16(QByteArray *out, quint16 value)
{
    out->append(char(value >> 8));
    out->append(char(value & 0xff));
}

void put32(QByteArray *out, quint32 value)
{
    put16(out, quint16(value >> 16));
    put16(out, quint16(value & 0xffff));
}

// Writes labels; once a suffix of the name was written before, points to it instead.
class Writer
{
public:
    QByteArray data;

    // Goes from the full name to shorter suffixes and ends with a two-byte pointer at the first
    // suffix already written, or else with the zero byte of the root. With _sarvotest._tcp.local
    // at offset 12, Leaving._sarvotest._tcp.local becomes 07, "Leaving", C0 0C. Keys are in lower
    // case because DNS names ignore case.
    void name(const QByteArrayList &labels)
    {
        for (int i = 0; i < labels.size(); ++i) {
            const QByteArray suffix = labels.mid(i).join('.').toLower();
            const auto known = m_offsets.constFind(suffix);
            if (known != m_offsets.constEnd()) {
                put16(&data, quint16(0xC000 | known.value()));
                return;
            }
            // A pointer has 14 bits for its offset, so a name written further on could not be
            // pointed to.
            if (data.size() < 0x3FFF)
                m_offsets.insert(suffix, int(data.size()));
            data.append(char(labels.at(i).size()));
            data.append(labels.at(i));
        }
        data.append('\0');
    }

    // rdataNameAt is the position in rdata where rdataName is inserted: 0 for a pointer record, 6
    // for SRV, behind priority, weight and port. A negative value writes rdata as it is.
    void record(const QByteArrayList &owner, quint16 type, quint32 ttl, const QByteArray &rdata,
                const QByteArrayList &rdataName = {}, int rdataNameAt = -1)
    {
        name(owner);
        put16(&data, type);
        // Class IN with the top bit set, which multicast DNS uses as the cache-flush bit.
        put16(&data, 0x8001);
        put32(&data, ttl);
        if (rdataNameAt < 0) {
            put16(&data, quint16(rdata.size()));
            data.append(rdata);
            return;
        }
        // Data holding a name: the name is compressed too, so its length is known only after.
        const int lengthAt = int(data.size());
        put16(&data, 0);
        data.append(rdata.left(rdataNameAt));
        name(rdataName);
        data.append(rdata.mid(rdataNameAt));
        // The length field does not count itself. With the field at 43 and the data ending at 55,
        // the length is 10: eight bytes for the label "Leaving" and two for a pointer.
        const int length = int(data.size()) - lengthAt - 2;
        data[lengthAt] = char(length >> 8);
        data[lengthAt + 1] = char(length & 0xff);
    }

private:
    QHash<QByteArray, int> m_offsets;
};

// Empty labels are dropped, so a trailing dot makes no difference.
QByteArrayList labelsOf(const QByteArray &dotted)
{
    QByteArrayList labels = dotted.split('.');
    labels.removeAll(QByteArray());
    return labels;
}

// The instance stays one label even when it contains dots; type and domain are split.
QByteArrayList instanceName(const DnssdResponder::Service &service)
{
    return QByteArrayList { service.instance } + labelsOf(service.type) + labelsOf("local");
}

QByteArray txtData(const DnssdResponder::Service &service)
{
    QByteArray rdata;
    for (const QByteArray &text : service.texts) {
        rdata.append(char(text.size()));
        rdata.append(text);
    }
    // A TXT record needs at least one string, so a service without texts sends a single empty one.
    if (rdata.isEmpty())
        rdata.append('\0');
    return rdata;
}

// Zero selects the usual time, so a goodbye cannot be made through Service::ttl; sendGoodbye
// passes its zero directly.
quint32 ttlOf(const DnssdResponder::Service &service, quint32 usual)
{
    return service.ttl != 0 ? service.ttl : usual;
}

QByteArray addressData(const QHostAddress &address)
{
    QByteArray rdata;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        put32(&rdata, address.toIPv4Address());
    } else {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        rdata.append(reinterpret_cast<const char *>(bytes.c), 16);
    }
    return rdata;
}

// Raises count with each record written, because the header's answer count must match what follows
// it.
void writeResolution(Writer &writer, const DnssdResponder::Service &service, int *count)
{
    QByteArray srv;
    put16(&srv, 0);
    put16(&srv, 0);
    put16(&srv, service.port);
    writer.record(instanceName(service), TypeSrv, ttlOf(service, 120), srv,
                  labelsOf(service.host), 6);
    ++*count;
    if (service.hasTxt) {
        writer.record(instanceName(service), TypeTxt, ttlOf(service, 4500), txtData(service));
        ++*count;
    }
    for (const QHostAddress &address : service.addresses) {
        const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
        writer.record(labelsOf(service.host), v4 ? TypeA : TypeAaaa, ttlOf(service, 120),
                      addressData(address));
        ++*count;
    }
}

QByteArray message(const QByteArray &records, int count)
{
    QByteArray out;
    put16(&out, 0);
    // The flags of an authoritative response; the records go into the answer section.
    put16(&out, 0x8400);
    put16(&out, 0);
    put16(&out, quint16(count));
    put16(&out, 0);
    put16(&out, 0);
    return out + records;
}

// Reads an uncompressed name and leaves offset behind its zero byte. A length above 63, which
// includes compression pointers, or a label past the end fails and leaves name unset.
bool readName(const QByteArray &data, int *offset, QByteArray *name)
{
    QByteArrayList labels;
    while (*offset < data.size()) {
        const int size = quint8(data.at(*offset));
        ++*offset;
        if (size == 0) {
            *name = labels.join('.');
            return true;
        }
        if (size > 63 || *offset + size > data.size())
            return false;
        labels.append(data.mid(*offset, size));
        *offset += size;
    }
    return false;
}

} // namespace

DnssdResponder::DnssdResponder(QObject *parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free port, which endpoint() reports.
    m_socket.bind(QHostAddress::LocalHost, 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, &DnssdResponder::readQueries);
}

QByteArray DnssdResponder::endpoint() const
{
    return "127.0.0.1:" + QByteArray::number(port());
}

void DnssdResponder::readQueries()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray data = datagram.data();
        if (data.size() < 12)
            continue;
        // Noted even when no answer follows, since announcements are sent here.
        m_lastPeer = datagram.senderAddress();
        m_lastPeerPort = quint16(datagram.senderPort());
        const int count = qFromBigEndian<quint16>(data.constData() + 4);
        int offset = 12;
        QList<Query> questions;
        for (int i = 0; i < count; ++i) {
            Query query;
            // Type and class take four bytes behind the name; the class is skipped. A broken
            // question ends the reading, but those before it are still recorded and answered.
            if (!readName(data, &offset, &query.name) || offset + 4 > data.size())
                break;
            query.type = qFromBigEndian<quint16>(data.constData() + offset);
            offset += 4;
            questions.append(query);
        }
        m_queries.append(questions);
        const QByteArray reply = answer(questions);
        if (!reply.isEmpty())
            m_socket.writeDatagram(reply, m_lastPeer, m_lastPeerPort);
    }
}

// Tries each question on each service, ignoring case. An empty result means that no record fitted,
// and readQueries then stays silent.
QByteArray DnssdResponder::answer(const QList<Query> &questions) const
{
    Writer writer;
    writer.data = QByteArray(12, '\0'); // offsets count from the message's start
    int count = 0;
    for (const Query &query : questions) {
        for (const Service &service : m_services) {
            const QByteArray browseName = (service.type + ".local").toLower();
            const QByteArray instance = instanceName(service).join('.').toLower();
            if (query.type == TypePtr && query.name.toLower() == browseName) {
                writer.record(labelsOf(browseName), TypePtr, ttlOf(service, 4500), QByteArray(),
                              instanceName(service), 0);
                ++count;
                if (service.inlineRecords && service.answersResolution)
                    writeResolution(writer, service, &count);
            } else if (service.answersResolution && query.type == TypeSrv
                       && query.name.toLower() == instance) {
                QByteArray srv;
                put16(&srv, 0);
                put16(&srv, 0);
                put16(&srv, service.port);
                writer.record(instanceName(service), TypeSrv, ttlOf(service, 120), srv,
                              labelsOf(service.host), 6);
                ++count;
            } else if (service.answersResolution && service.hasTxt && query.type == TypeTxt
                       && query.name.toLower() == instance) {
                writer.record(instanceName(service), TypeTxt, ttlOf(service, 4500),
                              txtData(service));
                ++count;
            } else if (service.answersResolution && (query.type == TypeA || query.type == TypeAaaa)
                       && query.name.toLower() == service.host.toLower()) {
                for (const QHostAddress &address : service.addresses) {
                    const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
                    // An A question gets the IPv4 addresses, an AAAA question the others.
                    if (v4 == (query.type == TypeA)) {
                        writer.record(labelsOf(service.host), query.type, ttlOf(service, 120),
                                      addressData(address));
                        ++count;
                    }
                }
            }
        }
    }
    if (count == 0)
        return QByteArray();
    return message(writer.data.mid(12), count);
}

// A pointer with time-to-live 0 announces the departure. m_services stays as it is, so a service
// added there is still answered for afterwards.
void DnssdResponder::sendGoodbye(const Service &service)
{
    Writer writer;
    writer.data = QByteArray(12, '\0');
    writer.record(labelsOf(service.type + ".local"), TypePtr, 0, QByteArray(),
                  instanceName(service), 0);
    sendRaw(message(writer.data.mid(12), 1));
}

void DnssdResponder::sendAnnouncement(const Service &service)
{
    Writer writer;
    writer.data = QByteArray(12, '\0');
    int count = 1;
    writer.record(labelsOf(service.type + ".local"), TypePtr, ttlOf(service, 4500), QByteArray(),
                  instanceName(service), 0);
    if (service.answersResolution)
        writeResolution(writer, service, &count);
    sendRaw(message(writer.data.mid(12), count));
}

void DnssdResponder::sendRaw(const QByteArray &datagram)
{
    // Port 0 means that nobody has asked yet; the message is then dropped.
    if (m_lastPeerPort != 0)
        m_socket.writeDatagram(datagram, m_lastPeer, m_lastPeerPort);
}
