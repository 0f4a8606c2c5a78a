#pragma once

#include "dnsmessage.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

class QUdpSocket;

// Browses the local network for the services of one DNS service-discovery type over
// multicast DNS, resolves every service found (host, port, addresses, TXT attributes) and
// reports removals. Everything happens on the thread that owns the browser.
//
// The environment variable SARVO_DNSSD_RESPONDER ("address:port") sends the queries to that
// one responder by unicast instead of to the multicast group, for a responder that is not on
// the link (a test's own on 127.0.0.1, or one reached through a tunnel).
class ServiceBrowser : public QObject
{
    Q_OBJECT

public:
    // The codes of errorData's "code", as the platform browser of the original system has them.
    enum Error {
        ErrorUnknown = -72000,
        ErrorBadArgument = -72004,
        ErrorTimeout = -72007,
    };
    Q_ENUM(Error)

    static constexpr int DefaultResolveTimeout = 5000;
    // Most names kept in each of the browser's tables (instances, services, TXT records,
    // host addresses); anyone on the link can send records, so the cache must not grow with them.
    static constexpr int MaxCachedNames = 256;
    static constexpr int MaxAddressesPerHost = 16;

    explicit ServiceBrowser(QObject *parent = nullptr);
    ~ServiceBrowser() override;

    // A time-out of zero or less stands for the default.
    void setResolveTimeout(int milliseconds);
    int resolveTimeout() const { return m_resolveTimeout; }

    // Reports the outcome asynchronously: searchStarted() or searchFailed().
    void start(const QString &serviceType, const QString &domain);
    // Ends the search at once; searchStopped() follows on the next turn of the event loop.
    void stop();
    bool isSearching() const { return m_socket != nullptr; }

    static QVariantMap errorData(Error code, const QString &message);

    // Names and addresses held in the cache at this moment.
    int cachedRecordCount() const;

signals:
    void searchStarted();
    void searchStopped();
    void searchFailed(const QVariantMap &errorData);
    // A found service, resolved ("resolved" true) or given up ("resolved" false).
    void serviceDiscovered(const QVariantMap &serviceData);
    void serviceRemoved(const QVariantMap &serviceData);

private:
    // Every cached record lives until its time-to-live has passed (milliseconds on m_clock).
    struct Instance
    {
        QByteArrayList name;
        bool resolving = true;
        bool resolved = false;
        bool hostQueried = false;
        QTimer *timer = nullptr;
        qint64 expiresAt = 0;
        // When a pointer last named it (milliseconds on m_clock).
        qint64 seenAt = 0;
    };

    struct Service
    {
        QByteArrayList host;
        quint16 port = 0;
        qint64 expiresAt = 0;
    };

    struct Texts
    {
        QByteArrayList texts;
        qint64 expiresAt = 0;
    };

    struct Address
    {
        QHostAddress address;
        qint64 expiresAt = 0;
    };

    void failLater(Error code, const QString &message);
    bool openSocket(QString *error);
    void readDatagrams();
    void handleMessage(const DnsMessage &message);
    void sendBrowseQuery();
    void sendQuery(const QList<DnsMessage::Question> &questions);
    // Whether the instance is new to the browser.
    bool serviceFound(const QByteArrayList &instance, qint64 expiresAt);
    void serviceGone(const QByteArrayList &instance);
    void makeRoomForInstance();
    void forgetService(const QByteArray &key);
    void tryResolve(const QByteArray &key);
    void giveUp(const QByteArray &key);
    QVariantMap identity(const QByteArrayList &instance) const;
    bool belongsToSearch(const QByteArrayList &instance) const;
    bool isServiceHost(const QByteArray &hostKey) const;
    qint64 expiryOf(quint32 ttl) const;
    void dropExpired();
    void keepAddress(const QByteArray &hostKey, const QHostAddress &address, qint64 expiresAt);

    QUdpSocket *m_socket = nullptr;
    QTimer m_queryTimer;
    int m_queryInterval = 0;
    int m_resolveTimeout = DefaultResolveTimeout;
    QHostAddress m_destination;
    quint16 m_destinationPort = 0;
    QByteArrayList m_browseName;
    QString m_type;
    QString m_domain;

    QElapsedTimer m_clock;
    QHash<QByteArray, Instance> m_instances;
    QHash<QByteArray, Service> m_services;
    QHash<QByteArray, Texts> m_texts;
    QHash<QByteArray, QList<Address>> m_addresses;
};
