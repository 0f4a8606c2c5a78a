/*
 * Serves HTTP/1.1 over plain TCP or TLS and lets the path of a request decide how it behaves.
 * incomingConnection wraps a connection in a socket owned by the server, readFrom gathers bytes
 * until takeHttpRequest yields a request and records it, and answer picks the route. From there
 * reply sends a finished response and closes, while stream feeds a body piece by piece. The record
 * is made before anything is sent, so a client holding its answer finds the request already
 * counted. Signals and timers drive it all, so the thread needs a running event loop.
 */
#include "testhttpserver.h"

#include "rawhttprequest.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

// A status without an entry still gets a well-formed status line: 418 becomes "HTTP/1.1 418
// Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 406: return "Not Acceptable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// QJsonObject keeps its keys sorted, so the echo starts with body and bodyLength whatever order
// the request was recorded in.
QByteArray echoBody(const QVariantMap &request)
{
    return QJsonDocument(QJsonObject::fromVariantMap(request)).toJson(QJsonDocument::Compact);
}

const QByteArray jsonType = "application/json";

} // namespace

TestHttpServer::TestHttpServer(const QSslConfiguration &tls, QObject *parent)
    : QTcpServer(parent), m_tls(tls)
{
}

TestHttpServer::~TestHttpServer()
{
    // Sockets of /hang may have been closed by the client and deleted since, which the QPointer
    // shows as null. Aborting the others ends the wait of clients that are still connected.
    for (const auto &socket : std::as_const(m_hanging)) {
        if (socket)
            socket->abort();
    }
}

bool TestHttpServer::start()
{
    // Port 0 lets the system choose a free port, so servers of parallel tests don't collide. The
    // port is known only after this call, so baseUrl() and port() must not be read earlier.
    return listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::baseUrl() const
{
    // A default-constructed QSslConfiguration is null and means plain HTTP, the same test
    // incomingConnection uses. The result has no final slash, so url() needs a path that starts
    // with one.
    return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_tls.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
            .arg(serverPort());
}

QVariantList TestHttpServer::requestsTo(const QString &pathPrefix) const
{
    QVariantList matching;
    for (const QVariant &request : m_requests) {
        // A plain string prefix, not whole path segments: "/slow" also finds "/slowredirect/50/2".
        if (request.toMap().value(QStringLiteral("path")).toString().startsWith(pathPrefix))
            matching << request;
    }
    return matching;
}

QVariantMap TestHttpServer::lastRequest() const
{
    return m_requests.isEmpty() ? QVariantMap() : m_requests.last().toMap();
}

void TestHttpServer::clear()
{
    m_requests.clear();
    m_hits.clear();
    // m_streams stays as it is: running streams still subtract themselves when they disconnect,
    // and a reset here would take the count below zero.
    m_streamed = 0;
}

void TestHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls.isNull()) {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    } else {
        auto *sslSocket = new QSslSocket(this);
        // The configuration and the descriptor must be in place before the handshake starts.
        // Afterwards readyRead announces decrypted bytes, so readFrom needs no case for TLS.
        sslSocket->setSslConfiguration(m_tls);
        sslSocket->setSocketDescriptor(descriptor);
        sslSocket->startServerEncryption();
        socket = sslSocket;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // The buffers are keyed by address, so a stale entry could pass its bytes to a later
        // socket allocated at the same place. The socket is emitting this signal, hence
        // deleteLater instead of delete.
        m_buffers.remove(socket);
        socket->deleteLater();
    });
}

void TestHttpServer::readFrom(QTcpSocket *socket)
{
    // A request may arrive in several pieces. The entry is created by the first one and grows
    // until takeHttpRequest succeeds.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    RawHttpRequest raw;
    if (!takeHttpRequest(buffer, raw))
        return;
    buffer.clear();
    const QByteArray &rawPath = raw.path;
    const QByteArray &rawQuery = raw.query;
    const QByteArray &body = raw.body;

    QVariantMap request;
    request.insert(QStringLiteral("method"), QString::fromLatin1(raw.method));
    request.insert(QStringLiteral("path"), QString::fromUtf8(rawPath));
    request.insert(QStringLiteral("query"), QString::fromUtf8(rawQuery));
    request.insert(QStringLiteral("headers"), raw.headers);
    request.insert(QStringLiteral("body"), QString::fromUtf8(body));
    // The body above is text, in which bytes that are not UTF-8 are replaced; this is the count of
    // raw bytes. A body of one "ä" has one character and bodyLength 2.
    request.insert(QStringLiteral("bodyLength"), body.size());
    m_requests << request;
    m_hits[QString::fromUtf8(rawPath)] += 1;
    // Slots connected directly run before the answer is written, and the hit counted above is
    // already visible to the /cached route.
    emit requestReceived(request);

    answer(socket, request, rawQuery);
}

void TestHttpServer::answer(QTcpSocket *socket, const QVariantMap &request,
                            const QByteArray &rawQuery)
{
    const QString path = request.value(QStringLiteral("path")).toString();
    // "/redirect/302/2" gives "redirect", "302", "2". Missing parts read as an empty string or 0
    // through value(), so "/" has an empty route and falls through to the echo.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QUrlQuery query(QString::fromUtf8(rawQuery));
    const QString route = parts.value(0);

    if (route == QLatin1String("status")) {
        const int status = parts.value(1).toInt();
        // HTTP allows no body with these two statuses, and a client would not read one.
        if (status == 204 || status == 304) {
            reply(socket, request, status, QByteArray(), {});
            return;
        }
        const QByteArray body = "{\"message\":\"status " + QByteArray::number(status) + "\"}";
        reply(socket, request, status, body, { { "Content-Type", jsonType } });
    } else if (route == QLatin1String("redirect")) {
        const int status = parts.value(1).toInt();
        const int remaining = parts.value(2).toInt();
        // /redirect/302/2 leads to /redirect/302/1, then to /redirect/302/0, which echoes: two
        // redirects and three recorded requests. The Location is relative, so the client has to
        // resolve it.
        if (remaining > 0) {
            const QByteArray location = "/redirect/" + QByteArray::number(status) + "/"
                    + QByteArray::number(remaining - 1);
            reply(socket, request, status, QByteArray(), { { "Location", location } });
        } else {
            reply(socket, request, 200, echoBody(request), { { "Content-Type", jsonType } });
        }
    } else if (route == QLatin1String("redirect-to")) {
        const QByteArray location =
                query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toUtf8();
        reply(socket, request, parts.value(1).toInt(), QByteArray(),
              { { "Location", location } });
    } else if (route == QLatin1String("hang")) {
        m_hanging << socket;
    } else if (route == QLatin1String("close")) {
        // As a server that did the work and lost the connection before its answer.
        socket->abort();
    } else if (route == QLatin1String("slow")) {
        // The client may give up before the timer fires, and the socket is then deleted; the guard
        // turns the late answer into nothing.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(parts.value(1).toInt(), this, [this, guarded, request] {
            if (guarded)
                reply(guarded, request, 200, echoBody(request), { { "Content-Type", jsonType } });
        });
    } else if (route == QLatin1String("slowredirect")) {
        const int delay = parts.value(1).toInt();
        const int remaining = parts.value(2).toInt();
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(delay, this, [this, guarded, request, delay, remaining] {
            if (!guarded)
                return;
            if (remaining > 0) {
                const QByteArray location = "/slowredirect/" + QByteArray::number(delay) + "/"
                        + QByteArray::number(remaining - 1);
                reply(guarded, request, 302, QByteArray(), { { "Location", location } });
            } else {
                reply(guarded, request, 200, echoBody(request), { { "Content-Type", jsonType } });
            }
        });
    } else if (route == QLatin1String("content")) {
        QByteArray body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).toUtf8();
        // b64 wins over body and can carry bytes that text in a query cannot. QUrlQuery leaves "+"
        // alone, so the base64 alphabet comes through.
        if (query.hasQueryItem(QStringLiteral("b64"))) {
            body = QByteArray::fromBase64(
                    query.queryItemValue(QStringLiteral("b64"), QUrl::FullyDecoded).toLatin1());
        }
        const int status = query.hasQueryItem(QStringLiteral("status"))
                ? query.queryItemValue(QStringLiteral("status")).toInt()
                : 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        if (query.hasQueryItem(QStringLiteral("type"))) {
            headers << qMakePair(
                    QByteArray("Content-Type"),
                    query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded).toUtf8());
        }
        reply(socket, request, status, body, headers);
    } else if (route == QLatin1String("setcookie")) {
        QList<QPair<QByteArray, QByteArray>> headers = { { "Content-Type", jsonType } };
        const auto values = query.allQueryItemValues(QStringLiteral("c"), QUrl::FullyDecoded);
        for (const QString &value : values)
            headers << qMakePair(QByteArray("Set-Cookie"), value.toUtf8());
        reply(socket, request, 200, echoBody(request), headers);
    } else if (route == QLatin1String("cached")) {
        // readFrom has counted this request already, so the first answer says 1. A client
        // answering from its cache repeats the old number, while one that asks again gets a higher
        // one.
        const QByteArray body = "{\"hits\":" + QByteArray::number(m_hits.value(path)) + "}";
        reply(socket, request, 200, body,
              { { "Content-Type", jsonType },
                { "Cache-Control", "public, max-age=600" },
                { "Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT" } });
    } else if (route == QLatin1String("image")) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        reply(socket, request, 200, png, { { "Content-Type", "image/png" } });
    } else if (route == QLatin1String("deflate")) {
        // qCompress puts the length before a zlib stream; HTTP's "deflate" is the stream.
        const QByteArray zeros(query.queryItemValue(QStringLiteral("length")).toInt(), '\0');
        // Content-Length is the compressed size, so a small answer can unpack to a very large
        // body.
        reply(socket, request, 200, qCompress(zeros, 9).mid(4),
              { { "Content-Type", "application/octet-stream" }, { "Content-Encoding", "deflate" } });
    } else if (route == QLatin1String("stream")) {
        const bool endless = !query.hasQueryItem(QStringLiteral("length"));
        stream(socket, endless || query.hasQueryItem(QStringLiteral("chunked")),
               endless ? -1 : query.queryItemValue(QStringLiteral("length")).toLongLong());
    } else {
        reply(socket, request, 200, echoBody(request), { { "Content-Type", jsonType } });
    }
}

void TestHttpServer::stream(QTcpSocket *socket, bool chunked, qint64 length)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    ++m_streams;

    const QByteArray block(64 * 1024, 'x');
    // Shared because the lambda is copied into the connection below, and both copies must count
    // down the same number. Above 0 it is the bytes left, 0 means end the body now, -1 is endless
    // and -2 is finished.
    auto remaining = std::make_shared<qint64>(length);
    // Writes on while the client reads, keeping little in the socket's own buffer.
    const auto fill = [this, socket, chunked, remaining, block] {
        // At most four blocks, 256 KiB, have to be waiting before writing pauses; bytesWritten
        // resumes it. A client that stops reading thus stops the stream instead of filling memory.
        while (socket->state() == QAbstractSocket::ConnectedState
               && socket->bytesToWrite() < 4 * block.size()) {
            if (*remaining == 0) {
                // The zero-length chunk is what ends a chunked body. The mark -2 is set before
                // closing because flushing the socket can emit bytesWritten and enter this lambda
                // again.
                if (chunked)
                    socket->write("0\r\n\r\n");
                *remaining = -2;
                socket->disconnectFromHost();
                return;
            }
            if (*remaining < -1)
                return;
            // A length of 150000 goes out as 65536, 65536 and 18928 bytes; chunked, their sizes
            // are written in hexadecimal as 10000, 10000 and 49f0.
            const qint64 count = *remaining < 0 ? block.size()
                                                : qMin<qint64>(*remaining, block.size());
            if (chunked)
                socket->write(QByteArray::number(count, 16) + "\r\n");
            socket->write(block.constData(), count);
            if (chunked)
                socket->write("\r\n");
            if (*remaining > 0)
                *remaining -= count;
            // Counts body bytes handed to the socket, without the chunk framing; the client may
            // not have read them yet.
            m_streamed += count;
        }
    };
    // Both connections come before the first fill(), so no progress and no disconnect can be
    // missed.
    connect(socket, &QTcpSocket::bytesWritten, this, fill);
    connect(socket, &QTcpSocket::disconnected, this, [this] { --m_streams; });
    fill();
}

void TestHttpServer::reply(QTcpSocket *socket, const QVariantMap &request, int status,
                           const QByteArray &body,
                           const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " " + reasonPhrase(status)
            + "\r\n";
    for (const auto &header : headers)
        response += header.first + ": " + header.second + "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    // A HEAD answer carries the headers of the matching GET, including its Content-Length, but no
    // body.
    if (request.value(QStringLiteral("method")).toString() != QLatin1String("HEAD"))
        response += body;
    socket->write(response);
    // Pending bytes are still sent before the connection closes, unlike with abort().
    socket->disconnectFromHost();
}
