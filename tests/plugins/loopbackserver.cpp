/*
 * Accepts connections, plain or over TLS, and gives canned answers to the HTTP requests that
 * arrive on them. incomingConnection() wraps each descriptor in a socket and ties its readyRead
 * signal to readFrom(), which gathers bytes per socket, cuts out whole requests, records them and
 * then writes an answer or holds the socket. This runs on signals, so the server's thread needs a
 * running event loop. An answer is chosen when its request is complete, so it has to be queued
 * before then.
 */
#include "loopbackserver.h"

#include "rawhttprequest.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

QSslConfiguration serverTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile keyFile(QStringLiteral(PLUGINS_TEST_KEY));
    if (!keyFile.open(QIODevice::ReadOnly))
        qFatal("Could not read the test key");
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    tls.setLocalCertificate(
            QSslCertificate::fromPath(QStringLiteral(PLUGINS_TEST_CERTIFICATE)).value(0));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace

LoopbackServer::LoopbackServer(QObject *parent) : QTcpServer(parent)
{
    // Port 0 lets the system pick a free port, so several servers can run at once; baseUrl() reads
    // the number back.
    if (!listen(QHostAddress::LocalHost, 0))
        qFatal("Could not listen on 127.0.0.1");
}

QString LoopbackServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_secure ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(serverPort());
}

void LoopbackServer::setSecure(bool secure)
{
    if (m_secure == secure)
        return;
    // Connections already open keep their transport; incomingConnection() looks at the flag once
    // for each new one.
    m_secure = secure;
    emit secureChanged();
}

void LoopbackServer::trustCertificate()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(QStringLiteral(PLUGINS_TEST_CERTIFICATE)));
    QSslConfiguration::setDefaultConfiguration(tls);
}

void LoopbackServer::queueAnswer(int status, const QString &body)
{
    m_queued.append({ status, body.toUtf8() });
}

void LoopbackServer::setDefaultAnswer(int status, const QString &body)
{
    m_default = { status, body.toUtf8() };
}

void LoopbackServer::clear()
{
    m_requests.clear();
    m_queued.clear();
}

void LoopbackServer::incomingConnection(qintptr descriptor)
{
    ++m_connections;
    emit connectionsChanged();
    QTcpSocket *socket = nullptr;
    if (m_secure) {
        auto *tlsSocket = new QSslSocket(this);
        tlsSocket->setSslConfiguration(serverTls());
        tlsSocket->setSocketDescriptor(descriptor);
        tlsSocket->startServerEncryption();
        socket = tlsSocket;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
}

void LoopbackServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    RawHttpRequest raw;
    // One read may bring half a request or several: a part waits in the buffer for the next
    // readyRead, and the loop takes each whole one.
    while (takeHttpRequest(buffer, raw)) {
        m_requests.append(QVariantMap {
                { QStringLiteral("method"), QString::fromLatin1(raw.method) },
                { QStringLiteral("path"), QString::fromUtf8(raw.target) },
                { QStringLiteral("headers"), raw.headers },
                { QStringLiteral("body"), QString::fromUtf8(raw.body) } });
        emit requestReceived();

        if (m_hanging) {
            m_held.append(socket);
            continue;
        }
        const Answer answer = m_queued.isEmpty() ? m_default : m_queued.takeFirst();
        // Content-Length counts the bytes of the UTF-8 body, not its characters, so "é" adds 2.
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n"
                + "Content-Type: application/json\r\nContent-Length: "
                + QByteArray::number(answer.body.size()) + "\r\nConnection: keep-alive\r\n\r\n"
                + answer.body;
        socket->write(response);
    }
}
