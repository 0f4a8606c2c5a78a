#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

// A DNS message as multicast DNS service discovery uses it: questions and resource records.
// Names are kept as lists of raw labels, because a service instance's label may itself hold
// dots. Reading follows name compression; writing never compresses.
class DnsMessage
{
public:
    enum Type : quint16 {
        A = 1,
        Ptr = 12,
        Txt = 16,
        Aaaa = 28,
        Srv = 33,
    };

    struct Question
    {
        QByteArrayList name;
        quint16 type = 0;
        // The QU bit: the asker wants the answer sent to it directly.
        bool unicastResponse = false;
    };

    struct Record
    {
        QByteArrayList name;
        quint16 type = 0;
        quint32 ttl = 0;
        QByteArrayList target; // PTR: the pointed-to name; SRV: the host
        quint16 port = 0;      // SRV
        QByteArrayList texts;  // TXT: the character strings
        QHostAddress address;  // A, AAAA
    };

    quint16 id = 0;
    bool response = false;
    QList<Question> questions;
    // Answers, authority and additional records in the order of the message.
    QList<Record> records;

    // Nothing for a datagram that is not a well-formed message.
    static std::optional<DnsMessage> parse(const QByteArray &datagram);
    QByteArray toByteArray() const;

    // Case-insensitive comparison form of a name, with dots and backslashes inside labels
    // escaped so that label boundaries stay visible.
    static QByteArray nameKey(const QByteArrayList &name);
    // The labels of a dotted name; a backslash escapes the next character. Empty labels
    // (a trailing dot) are dropped.
    static QByteArrayList splitName(const QString &name);
};
