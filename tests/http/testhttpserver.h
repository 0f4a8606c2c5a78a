#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QVariantList>
#include <QVariantMap>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the client's tests. It records every request it
// receives and answers by path:
//   /status/N                status N with a JSON body (204 and 304 without one)
//   /redirect/S/N            N redirects of status S down to /redirect/S/0, which echoes
//   /redirect-to/S?to=URL    one redirect of status S to URL
//   /hang                    never answers
//   /close                   closes the connection without an answer
//   /slow/MS                 echoes after MS milliseconds
//   /slowredirect/MS/N       like /redirect/302/N, each answer after MS milliseconds
//   /content?type=&body=&b64=&status=   the given body under the given Content-Type
//   /setcookie?c=...         one Set-Cookie header per c item, then echoes
//   /cached                  cacheable for ten minutes, body {"hits": n}
//   /image                   a 4 x 2 PNG picture
//   /stream?length=N         N bytes under Content-Length, as fast as the client reads them;
//                            with &chunked=1 in chunks instead; without a length, a chunked
//                            body without end
//   /deflate?length=N        N zero bytes, compressed under "Content-Encoding: deflate"
//   anything else            echoes the request as JSON
class TestHttpServer : public QTcpServer
{
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)

public:
    explicit TestHttpServer(const QSslConfiguration &tls = QSslConfiguration(),
                            QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool start();
    int port() const { return serverPort(); }
    QString baseUrl() const;

    Q_INVOKABLE QString url(const QString &path) const { return baseUrl() + path; }
    Q_INVOKABLE QVariantList requests() const { return m_requests; }
    Q_INVOKABLE QVariantList requestsTo(const QString &pathPrefix) const;
    Q_INVOKABLE QVariantMap lastRequest() const;
    Q_INVOKABLE int count() const { return m_requests.size(); }
    Q_INVOKABLE void clear();
    Q_INVOKABLE int hits(const QString &path) const { return m_hits.value(path); }
    // Body bytes written by /stream answers since the last clear(), and the answers still
    // writing.
    Q_INVOKABLE double streamed() const { return double(m_streamed); }
    Q_INVOKABLE int streams() const { return m_streams; }

signals:
    void requestReceived(const QVariantMap &request);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QVariantMap &request, const QByteArray &rawQuery);
    // A body of `length` bytes, or without end when `length` is negative.
    void stream(QTcpSocket *socket, bool chunked, qint64 length);
    void reply(QTcpSocket *socket, const QVariantMap &request, int status,
               const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers);

    QSslConfiguration m_tls;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_hanging;
    QVariantList m_requests;
    QHash<QString, int> m_hits;
    qint64 m_streamed = 0;
    int m_streams = 0;
};
