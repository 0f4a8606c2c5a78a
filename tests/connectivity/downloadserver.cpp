/*
 * A small HTTP server on the loopback address that answers each path in a scripted way, over plain
 * TCP or TLS. Callers register a route per path; an accepted socket feeds its bytes into a
 * per-socket buffer until the headers are complete, then the request is recorded, announced by
 * signal and answered from the route table. A route may also misbehave on purpose: stay silent,
 * stop halfway, never end or send raw bytes. Start listening before asking for a URL, because the
 * port is known only then.
 */
#include "downloadserver.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

DownloadServer::DownloadServer(QObject *parent)
    : QTcpServer(parent)
{ }

// Port 0 lets the system pick a free port, which url() reads back through serverPort().
bool DownloadServer::start() { return listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }

// Affects url() at once, but only connections accepted afterwards; a null configuration means
// plain HTTP.
void DownloadServer::setTls(const QSslConfiguration &tls) { m_tls = tls; }

QString DownloadServer::url(const QString &path) const
{
    // The path goes in last, so a sequence such as %20 inside it is not taken for a place marker
    // by a later arg().
    return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_tls.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
            .arg(serverPort())
            .arg(path);
}

void DownloadServer::serve(const QString &path, const QByteArray &body)
{
    Route route;
    route.body = body;
    // Registering a path again replaces its whole route, flags included.
    m_routes.insert(path, route);
}

void DownloadServer::serveStatus(const QString &path, int status, const QByteArray &body)
{
    Route route;
    route.status = status;
    // An empty body is swapped for a small JSON error, so this route always carries content.
    route.body = body.isEmpty() ? QByteArrayLiteral("{\"error\":true}") : body;
    m_routes.insert(path, route);
}

void DownloadServer::redirect(const QString &path, const QByteArray &location, int status)
{
    Route route;
    route.status = status;
    route.body = QByteArrayLiteral("moved elsewhere");
    route.headers.append({ QByteArrayLiteral("Location"), location });
    m_routes.insert(path, route);
}

void DownloadServer::hang(const QString &path, const QByteArray &body)
{
    Route route;
    route.body = body;
    route.hang = true;
    m_routes.insert(path, route);
}

// Sends the rest of one held answer, the oldest for this path, and closes it. Returns false when
// no such socket is left.
bool DownloadServer::finishHanging(const QString &path)
{
    for (int i = 0; i < m_hanging.size(); ++i) {
        // The QPointer turns null once the socket is deleted, so a client that gave up is skipped.
        const QPointer<QTcpSocket> socket = m_hanging.at(i).second;
        if (m_hanging.at(i).first != path || !socket)
            continue;
        m_hanging.removeAt(i);
        // The body is looked up again, so the route must stay unchanged between the two halves for
        // them to fit together.
        const QByteArray body = m_routes.value(path).body;
        socket->write(body.mid(body.size() / 2));
        socket->disconnectFromHost();
        return true;
    }
    return false;
}

QList<QVariantMap> DownloadServer::requestsTo(const QString &path) const
{
    QList<QVariantMap> result;
    for (const QVariantMap &request : m_requests) {
        if (request.value(QStringLiteral("path")).toString() == path)
            result.append(request);
    }
    return result;
}

void DownloadServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls.isNull()) {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    } else {
        auto *tlsSocket = new QSslSocket(this);
        tlsSocket->setSslConfiguration(m_tls);
        tlsSocket->setSocketDescriptor(descriptor);
        tlsSocket->startServerEncryption();
        socket = tlsSocket;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        // Buffers are keyed by pointer, so the entry must go before the socket does; a later
        // socket at the same address would inherit it. Deletion is deferred because the socket is
        // still emitting its signal.
        m_buffers.remove(socket);
        socket->deleteLater();
    });
}

void DownloadServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    // Headers may arrive in several pieces; what came so far stays buffered for the next
    // readyRead.
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // "GET /a?b=1 HTTP/1.1" yields path "/a" and query "b=1". A missing target gives an empty path
    // rather than an out-of-range access.
    const QUrl target(QString::fromLatin1(requestLine.value(1)));

    QVariantMap headers;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Names are lowercased for lookup, and a repeated header keeps its last value. Lines
        // without a name before the colon are skipped.
        if (colon > 0)
            headers.insert(QString::fromLatin1(line.left(colon).toLower()),
                           QString::fromLatin1(line.mid(colon + 1).trimmed()));
    }
    QVariantMap request;
    request.insert(QStringLiteral("method"), QString::fromLatin1(requestLine.value(0)));
    request.insert(QStringLiteral("path"), target.path());
    request.insert(QStringLiteral("query"), target.query(QUrl::FullyEncoded));
    request.insert(QStringLiteral("headers"), headers);
    m_requests.append(request);
    // Emitted before the route is looked up, so a directly connected slot can still change the
    // answer.
    emit requestReceived(request);
    answer(socket, target.path());
}

void DownloadServer::silence(const QString &path)
{
    Route route;
    route.silent = true;
    m_routes.insert(path, route);
}

void DownloadServer::endless(const QString &path)
{
    Route route;
    route.endless = true;
    m_routes.insert(path, route);
}

void DownloadServer::serveRaw(const QString &path, const QByteArray &answer)
{
    Route route;
    route.raw = true;
    route.body = answer;
    m_routes.insert(path, route);
}

void DownloadServer::answer(QTcpSocket *socket, const QString &path)
{
    Route route;
    if (m_routes.contains(path))
        route = m_routes.value(path);
    else {
        route.status = 404;
        route.body = QByteArrayLiteral("not here");
    }
    // The connection stays open with nothing written, leaving the client to time out or close.
    if (route.silent)
        return;
    if (route.raw) {
        socket->write(route.body);
        socket->disconnectFromHost();
        return;
    }
    if (route.endless) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        const int size = 64 * 1024;
        // The size line is hexadecimal: 65536 becomes "10000", making 7 + 65536 + 2 = 65545 bytes
        // per chunk. No zero-length chunk follows, so the body never ends by itself.
        const QByteArray chunk
                = QByteArray::number(size, 16) + "\r\n" + QByteArray(size, 'e') + "\r\n";
        // A few chunks ahead of the client, never more: the server's memory stays small.
        const auto feed = [socket, chunk]() {
            while (socket->state() == QAbstractSocket::ConnectedState
                   && socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        // With the socket as context, the connection disappears along with it. The direct feed()
        // below is needed to start, as bytesWritten fires only after something was written.
        connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        feed();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto &header : std::as_const(route.headers))
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    socket->write(head);
    // Content-Length already promised the full body, so the client knows it is incomplete. Of 5
    // bytes, 2 go out here and finishHanging() sends the other 3.
    if (route.hang) {
        socket->write(route.body.left(route.body.size() / 2));
        m_hanging.append({ path, socket });
        return;
    }
    socket->write(route.body);
    // Closes only after the pending bytes are written, so the body is not cut short.
    socket->disconnectFromHost();
}
