#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

// A service-discovery responder of the tests' own on 127.0.0.1: it answers the queries that
// reach it by unicast from the services it is given, and records what it was asked. It
// writes its answers byte by byte, with name compression, independently of the product's
// reader.
class DnssdResponder : public QObject
{
    Q_OBJECT

public:
    struct Service
    {
        QByteArray instance;     // the first label, as sent
        QByteArray type = "_sarvotest._tcp";
        QByteArray host = "testhost.local";
        quint16 port = 8080;
        bool hasTxt = true;
        QByteArrayList texts;
        QList<QHostAddress> addresses { QHostAddress::LocalHost };
        bool answersResolution = true; // SRV, TXT and addresses, also in announcements
        bool inlineRecords = false;    // everything together with the pointer
        quint32 ttl = 0;               // when set, the time-to-live of every record
    };

    struct Query
    {
        QByteArray name;
        quint16 type = 0;
    };

    explicit DnssdResponder(QObject *parent = nullptr);

    quint16 port() const { return m_socket.localPort(); }
    QByteArray endpoint() const;

    void addService(const Service &service) { m_services.append(service); }
    // Stops answering for every service, as a responder that left without a goodbye.
    void removeServices() { m_services.clear(); }
    const QList<Query> &queries() const { return m_queries; }
    bool hasBeenAsked() const { return m_lastPeerPort != 0; }

    // Unsolicited messages to whoever asked last.
    void sendGoodbye(const Service &service);
    void sendAnnouncement(const Service &service);
    void sendRaw(const QByteArray &datagram);

private:
    void readQueries();
    QByteArray answer(const QList<Query> &questions) const;

    QUdpSocket m_socket;
    QList<Service> m_services;
    QList<Query> m_queries;
    QHostAddress m_lastPeer;
    quint16 m_lastPeerPort = 0;
};
