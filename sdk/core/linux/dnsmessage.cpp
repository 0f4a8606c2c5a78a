/*
 * Turns a received datagram into questions and records, and writes questions back out. parse()
 * takes the header from fixed offsets, then moves one Reader through the body, where each field
 * starts at the end of the one before, so nothing may be skipped without being measured. A single
 * malformed field rejects the whole message. nameKey() and splitName() convert between label lists
 * and text, away from the wire format.
 */
#include "dnsmessage.h"

#include <QtEndian>

namespace {

constexpr int HeaderSize = 12;
constexpr int MaxNameLength = 255;
constexpr int MaxLabelLength = 63;
constexpr quint16 ClassIn = 1;
constexpr quint16 TopBit = 0x8000;

// A bounds-checked cursor over the message body. A read that fails returns false and leaves the
// offset where it was. It holds only a reference, so the datagram must outlive it.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_offset >= m_data.size(); }
    int offset() const { return m_offset; }

    bool readUInt16(quint16 *value)
    {
        if (m_offset + 2 > m_data.size())
            return false;
        *value = qFromBigEndian<quint16>(m_data.constData() + m_offset);
        m_offset += 2;
        return true;
    }

    bool readUInt32(quint32 *value)
    {
        if (m_offset + 4 > m_data.size())
            return false;
        *value = qFromBigEndian<quint32>(m_data.constData() + m_offset);
        m_offset += 4;
        return true;
    }

    bool readBytes(int count, QByteArray *bytes)
    {
        if (count < 0 || m_offset + count > m_data.size())
            return false;
        *bytes = m_data.mid(m_offset, count);
        m_offset += count;
        return true;
    }

    // A name at the current offset. A compression pointer must point before the label that
    // holds it, which rules out loops.
    bool readName(QByteArrayList *labels)
    {
        labels->clear();
        int position = m_offset;
        // Where reading goes on after the name: just behind the first pointer followed, or -1
        // while there was none.
        int resumeAt = -1;
        int length = 0;
        while (true) {
            if (position >= m_data.size())
                return false;
            const quint8 head = quint8(m_data.at(position));
            if (head == 0) {
                ++position;
                break;
            }
            // Two set top bits mark a pointer, whose other 14 bits are an offset from the start of
            // the message: the bytes C0 0C lead to offset 12, right after the header.
            if ((head & 0xC0) == 0xC0) {
                if (position + 1 >= m_data.size())
                    return false;
                const int target = ((head & 0x3F) << 8) | quint8(m_data.at(position + 1));
                if (target >= position)
                    return false;
                if (resumeAt < 0)
                    resumeAt = position + 2;
                position = target;
                continue;
            }
            // The bit patterns 01 and 10 are neither a length nor a pointer. Past this check head
            // is at most 63.
            if ((head & 0xC0) != 0)
                return false;
            if (position + 1 + head > m_data.size())
                return false;
            // Counts each label with its length byte, across pointers too. This bounds the
            // expanded name however often pointers lead back to the same labels.
            length += head + 1;
            if (length > MaxNameLength)
                return false;
            labels->append(m_data.mid(position + 1, head));
            position += 1 + head;
        }
        m_offset = resumeAt >= 0 ? resumeAt : position;
        return true;
    }

private:
    const QByteArray &m_data;
    // parse() reads the header itself, so the cursor starts behind it.
    int m_offset = HeaderSize;
};

void appendUInt16(QByteArray *out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out->append(bytes, 2);
}

// Labels are appended as they are checked, so after false the output holds a partial name and must
// be thrown away.
bool appendName(QByteArray *out, const QByteArrayList &labels)
{
    int length = 0;
    for (const QByteArray &label : labels) {
        // An empty label would be written as a zero byte, which ends a name early.
        if (label.isEmpty() || label.size() > MaxLabelLength)
            return false;
        length += label.size() + 1;
        out->append(char(label.size()));
        out->append(label);
    }
    out->append('\0');
    // The extra 1 is the closing zero byte: "_ipp", "_tcp", "local" take 5 + 5 + 6 + 1 = 17 bytes.
    return length + 1 <= MaxNameLength;
}

// Reads the data of one record by its type and leaves the reader exactly at the stated end, where
// the next record begins.
bool readRecordData(Reader &reader, const QByteArray &datagram, quint16 length,
                    DnsMessage::Record *record)
{
    const int end = reader.offset() + length;
    if (end > datagram.size())
        return false;
    switch (record->type) {
    case DnsMessage::Ptr:
        // Read from the whole datagram, not from a slice of the record, because a pointer may lead
        // to an earlier part of the message.
        if (!reader.readName(&record->target))
            return false;
        break;
    case DnsMessage::Srv: {
        quint16 priority = 0;
        quint16 weight = 0;
        if (!reader.readUInt16(&priority) || !reader.readUInt16(&weight)
            || !reader.readUInt16(&record->port) || !reader.readName(&record->target))
            return false;
        break;
    }
    case DnsMessage::Txt: {
        QByteArray data;
        if (!reader.readBytes(length, &data))
            return false;
        // Each string is a length byte and that many bytes: 3, 'a', '=', '1' gives "a=1". A string
        // running past the data fails the record.
        for (int i = 0; i < data.size();) {
            const int size = quint8(data.at(i));
            if (i + 1 + size > data.size())
                return false;
            // An empty string is how a record without keys is written.
            if (size > 0)
                record->texts.append(data.mid(i + 1, size));
            i += 1 + size;
        }
        break;
    }
    case DnsMessage::A: {
        QByteArray data;
        if (length != 4 || !reader.readBytes(4, &data))
            return false;
        // This constructor wants the address in host byte order, while the 16-byte one below takes
        // the bytes as they came.
        record->address = QHostAddress(qFromBigEndian<quint32>(data.constData()));
        break;
    }
    case DnsMessage::Aaaa: {
        QByteArray data;
        if (length != 16 || !reader.readBytes(16, &data))
            return false;
        record->address = QHostAddress(reinterpret_cast<const quint8 *>(data.constData()));
        break;
    }
    default: {
        QByteArray skipped;
        if (!reader.readBytes(length, &skipped))
            return false;
        break;
    }
    }
    // Names inside the data may end before the stated length; they may not run past it.
    if (reader.offset() > end)
        return false;
    QByteArray rest;
    return reader.readBytes(end - reader.offset(), &rest);
}

} // namespace

std::optional<DnsMessage> DnsMessage::parse(const QByteArray &datagram)
{
    if (datagram.size() < HeaderSize)
        return std::nullopt;
    const char *header = datagram.constData();
    DnsMessage message;
    message.id = qFromBigEndian<quint16>(header);
    const quint16 flags = qFromBigEndian<quint16>(header + 2);
    message.response = flags & TopBit;
    const int questionCount = qFromBigEndian<quint16>(header + 4);
    // The three record sections are read as one run. The sum is an int because three 16-bit counts
    // can exceed 65535.
    const int recordCount = qFromBigEndian<quint16>(header + 6)
            + qFromBigEndian<quint16>(header + 8) + qFromBigEndian<quint16>(header + 10);

    Reader reader(datagram);
    for (int i = 0; i < questionCount; ++i) {
        Question question;
        quint16 questionClass = 0;
        if (!reader.readName(&question.name) || !reader.readUInt16(&question.type)
            || !reader.readUInt16(&questionClass))
            return std::nullopt;
        // In a question the top bit of the class asks for a direct answer; in a record it means
        // something else.
        question.unicastResponse = questionClass & TopBit;
        message.questions.append(question);
    }
    for (int i = 0; i < recordCount; ++i) {
        Record record;
        quint16 recordClass = 0;
        quint16 length = 0;
        if (!reader.readName(&record.name) || !reader.readUInt16(&record.type)
            || !reader.readUInt16(&recordClass) || !reader.readUInt32(&record.ttl)
            || !reader.readUInt16(&length))
            return std::nullopt;
        // Runs before the class is checked, since the reader must pass the data of dropped records
        // as well.
        if (!readRecordData(reader, datagram, length, &record))
            return std::nullopt;
        // The top bit of the class is multicast DNS's cache-flush flag.
        if ((recordClass & ~TopBit) == ClassIn)
            message.records.append(record);
    }
    return message;
}

QByteArray DnsMessage::toByteArray() const
{
    QByteArray out;
    appendUInt16(&out, id);
    // 0x8400 sets the response and authoritative-answer bits.
    appendUInt16(&out, response ? 0x8400 : 0);
    appendUInt16(&out, quint16(questions.size()));
    // The three record counts stay zero because records are not written, even when the message has
    // some.
    appendUInt16(&out, 0);
    appendUInt16(&out, 0);
    appendUInt16(&out, 0);
    for (const Question &question : questions) {
        // A name that cannot be encoded makes the whole result empty, never a truncated message.
        if (!appendName(&out, question.name))
            return QByteArray();
        appendUInt16(&out, question.type);
        appendUInt16(&out, ClassIn | (question.unicastResponse ? TopBit : 0));
    }
    return out;
}

QByteArray DnsMessage::nameKey(const QByteArrayList &name)
{
    QByteArray key;
    for (const QByteArray &label : name) {
        QByteArray escaped = label.toLower();
        // Backslashes go first; otherwise the ones added for dots would be doubled. The labels
        // "My.Host" and "local" become "my\.host.local."
        escaped.replace('\\', "\\\\");
        escaped.replace('.', "\\.");
        key += escaped + '.';
    }
    return key;
}

QByteArrayList DnsMessage::splitName(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    QByteArrayList labels;
    QByteArray label;
    for (int i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        // So "a\.b.local" gives "a.b" and "local". A backslash at the very end has nothing to
        // escape and is kept as a character.
        if (c == '\\' && i + 1 < utf8.size()) {
            label.append(utf8.at(++i));
        } else if (c == '.') {
            if (!label.isEmpty())
                labels.append(label);
            label.clear();
        } else {
            label.append(c);
        }
    }
    if (!label.isEmpty())
        labels.append(label);
    return labels;
}
