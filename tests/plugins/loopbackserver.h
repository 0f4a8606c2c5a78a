#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QVariantList>
#include <QVariantMap>

class QTcpSocket;

// An HTTP/1.1 server on 127.0.0.1 that records every request (method, path, headers, body)
// and answers with the queued answers in order, then with the default answer. While
// `hanging` is set, requests are recorded but never answered. A `secure` server speaks TLS
// with a certificate made for the tests, which no client trusts until `trustCertificate()`.
class LoopbackServer : public QTcpServer
{
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY secureChanged)
    Q_PROPERTY(int count READ count NOTIFY requestReceived)
    Q_PROPERTY(bool hanging MEMBER m_hanging)
    Q_PROPERTY(bool secure READ secure WRITE setSecure NOTIFY secureChanged)
    Q_PROPERTY(int connections READ connections NOTIFY connectionsChanged)

public:
    explicit LoopbackServer(QObject *parent = nullptr);

    QString baseUrl() const;
    int count() const { return int(m_requests.size()); }
    bool secure() const { return m_secure; }
    void setSecure(bool secure);
    // Connections accepted, whether or not a request came over them.
    int connections() const { return m_connections; }

    // Adds the secure server's certificate to the authorities every client of this process
    // trusts by default.
    Q_INVOKABLE static void trustCertificate();

    Q_INVOKABLE QString url(const QString &path) const { return baseUrl() + path; }
    Q_INVOKABLE void queueAnswer(int status, const QString &body);
    Q_INVOKABLE void setDefaultAnswer(int status, const QString &body);
    Q_INVOKABLE QVariantList requests() const { return m_requests; }
    Q_INVOKABLE QVariantMap request(int index) const { return m_requests.value(index).toMap(); }
    Q_INVOKABLE void clear();

signals:
    void requestReceived();
    void secureChanged();
    void connectionsChanged();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QTcpSocket *socket);

    struct Answer
    {
        int status;
        QByteArray body;
    };
    QList<Answer> m_queued;
    Answer m_default { 200, "{}" };
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_held;
    QVariantList m_requests;
    bool m_hanging = false;
    bool m_secure = false;
    int m_connections = 0;
};
