#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;
class QQmlEngine;

namespace com::mossgrove::plumeagent {

// The script's view of one finished reply. The body is decoded once, at construction, from
// the reply's Content-Type; the status predicates are read from the reply on every access.
class ResponsePrototype : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool info READ info CONSTANT)
    Q_PROPERTY(bool ok READ ok CONSTANT)
    Q_PROPERTY(bool clientError READ clientError CONSTANT)
    Q_PROPERTY(bool serverError READ serverError CONSTANT)
    Q_PROPERTY(bool error READ error CONSTANT)
    Q_PROPERTY(bool accepted READ accepted CONSTANT)
    Q_PROPERTY(bool noContent READ noContent CONSTANT)
    Q_PROPERTY(bool badRequest READ badRequest CONSTANT)
    Q_PROPERTY(bool unauthorized READ unauthorized CONSTANT)
    Q_PROPERTY(bool notAcceptable READ notAcceptable CONSTANT)
    Q_PROPERTY(bool notFound READ notFound CONSTANT)
    Q_PROPERTY(bool forbidden READ forbidden CONSTANT)
    Q_PROPERTY(bool fromCache READ fromCache CONSTANT)
    Q_PROPERTY(int status READ status CONSTANT)
    Q_PROPERTY(int statusType READ statusType CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString charset READ charset CONSTANT)
    Q_PROPERTY(QJSValue body READ body CONSTANT)
    Q_PROPERTY(QJSValue header READ header CONSTANT)

public:
    // received: the body bytes already taken from the reply while it ran; the rest is read
    // now.
    ResponsePrototype(QQmlEngine *engine, QNetworkReply *reply,
                      const QByteArray &received = QByteArray());
    ~ResponsePrototype() override;

    bool info() const { return inRange(100, 199); }
    bool ok() const { return inRange(200, 299); }
    bool clientError() const { return inRange(400, 499); }
    bool serverError() const { return inRange(500, 599); }
    bool error() const { return clientError() || serverError(); }
    bool accepted() const { return status() == 202; }
    bool noContent() const { return status() == 204; }
    bool badRequest() const { return status() == 400; }
    bool unauthorized() const { return status() == 401; }
    bool notAcceptable() const { return status() == 406; }
    bool notFound() const { return status() == 404; }
    bool forbidden() const { return status() == 403; }
    bool fromCache() const;
    int status() const;
    int statusType() const { return status() / 100; }
    QString text() const { return m_text; }
    QString charset() const { return m_charset; }
    QJSValue body() const { return m_body; }
    QJSValue header() const { return m_header; }

    // The response's script object; the engine hands back the wrapper made at construction.
    QJSValue self();

private:
    bool inRange(int low, int high) const
    {
        const int code = status();
        return code >= low && code <= high;
    }

    QQmlEngine *m_engine;
    // The manager deletes its replies when it goes first, at engine shutdown.
    QPointer<QNetworkReply> m_reply;
    QString m_text;
    QString m_charset;
    QJSValue m_body;
    QJSValue m_header;
};

} // namespace com::mossgrove::plumeagent
