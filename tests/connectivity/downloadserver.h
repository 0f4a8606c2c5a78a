#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QVariantMap>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 that answers GET requests from a table of routes set
// by the test and records every request (path, query, headers) it receives.
class DownloadServer : public QTcpServer
{
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Route
    {
        int status = 200;
        QByteArray body;
        Headers headers;
        // Sends the headers and half the body, then keeps the connection open.
        bool hang = false;
        // Reads the request and never answers.
        bool silent = false;
        // Answers with a chunked body that never ends, as fast as the client takes it.
        bool endless = false;
        // Sends `body` as the whole answer, status line and headers included, then closes.
        bool raw = false;
    };

    explicit DownloadServer(QObject *parent = nullptr);

    bool start();
    // Speaks TLS with the given identity on every later connection; URLs turn to https.
    void setTls(const QSslConfiguration &tls);
    QString url(const QString &path) const;

    void serve(const QString &path, const QByteArray &body);
    void serveStatus(const QString &path, int status, const QByteArray &body = QByteArray());
    void redirect(const QString &path, const QByteArray &location, int status = 302);
    void hang(const QString &path, const QByteArray &body);
    // Sends the rest of the body to the earliest connection still hanging on `path` and closes
    // it; false when none is.
    bool finishHanging(const QString &path);
    void silence(const QString &path);
    void endless(const QString &path);
    // Answers with exactly these bytes and closes the connection, for answers that break the
    // protocol (a body shorter or longer than announced, a chunked body cut off).
    void serveRaw(const QString &path, const QByteArray &answer);

    QList<QVariantMap> requests() const { return m_requests; }
    QList<QVariantMap> requestsTo(const QString &path) const;

signals:
    void requestReceived(const QVariantMap &request);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QHash<QString, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QVariantMap> m_requests;
    QList<QPair<QString, QPointer<QTcpSocket>>> m_hanging;
    QSslConfiguration m_tls;
};
