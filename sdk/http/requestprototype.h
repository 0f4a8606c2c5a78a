#pragma once

#include "credentialscope.h"

#include <QByteArray>
#include <QIODevice>
#include <QJSValue>
#include <QJSValueList>
#include <QNetworkRequest>
#include <QObject>
#include <QObjectCleanupHandler>
#include <QPointer>
#include <QSslError>
#include <QUrlQuery>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QQmlEngine;

namespace com::mossgrove::plumeagent {

class Promise;

// One HTTP request of a QML script: configured by chained builder calls, sent by end() or
// then(), calling the script back once per completed exchange.
class RequestPrototype : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString method READ method WRITE setMethod)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QJSValue data READ data WRITE setData)
    Q_PROPERTY(QJSValue headers READ headers WRITE setHeaders)

public:
    enum Method { HEAD = 1, GET, PUT, POST, DELETE, PATCH };
    Q_ENUM(Method)

    enum ErrorType { ReplyError, TimeoutError, RedirectError, SizeError };

    RequestPrototype(QQmlEngine *engine, Method method, const QUrl &url);
    ~RequestPrototype() override;

    // The request's script object. The request holds it only while an exchange is under way, so
    // that a running request is never collected and a settled one is once no script refers to
    // it.
    QJSValue self();

    QString method() const;
    void setMethod(const QString &method);
    QString url() const;
    void setUrl(const QString &url);
    QJSValue data() const { return m_data; }
    void setData(const QJSValue &data) { m_data = data; }
    QJSValue headers() const { return m_headers; }
    void setHeaders(const QJSValue &headers) { m_headers = headers; }

    Q_INVOKABLE QJSValue use(const QJSValue &fn);
    Q_INVOKABLE QJSValue timeout(int ms);
    Q_INVOKABLE QJSValue clearTimeout();
    Q_INVOKABLE QJSValue abort();
    Q_INVOKABLE QJSValue set(const QJSValue &object);
    Q_INVOKABLE QJSValue set(const QJSValue &name, const QJSValue &value);
    Q_INVOKABLE QJSValue unset(const QString &name);
    Q_INVOKABLE QJSValue type(const QJSValue &type);
    Q_INVOKABLE QJSValue accept(const QJSValue &type);
    Q_INVOKABLE QJSValue auth(const QString &user, const QString &password);
    Q_INVOKABLE QJSValue redirects(int limit);
    // The largest response body this request accepts, in bytes; 0 or less accepts any size.
    // Anything but a number leaves the limit as it was (with a warning).
    Q_INVOKABLE QJSValue maxResponseSize(const QJSValue &bytes);
    Q_INVOKABLE QJSValue cacheSave(bool save);
    Q_INVOKABLE QJSValue cacheLoad(int mode);
    Q_INVOKABLE QJSValue query(const QJSValue &query);
    Q_INVOKABLE QJSValue field(const QJSValue &name, const QJSValue &value);
    Q_INVOKABLE QJSValue attach(const QJSValue &name, const QJSValue &source,
                                const QJSValue &filename = QJSValue());
    Q_INVOKABLE QJSValue send(const QJSValue &data);
    Q_INVOKABLE QJSValue withCredentials();
    Q_INVOKABLE QJSValue on(const QJSValue &event, const QJSValue &fn);
    Q_INVOKABLE QJSValue setCertificatePath(const QString &path);
    Q_INVOKABLE QJSValue end(const QJSValue &callback = QJSValue());
    Q_INVOKABLE QJSValue then(const QJSValue &onFulfilled = QJSValue(),
                              const QJSValue &onRejected = QJSValue());

    Q_INVOKABLE void executor(const QJSValue &resolve, const QJSValue &reject);
    Q_INVOKABLE void endCallback(const QJSValue &err, const QJSValue &res);

signals:
    void started();
    void progress(qint64 loaded, qint64 total);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void handleFinished();
    void handleUploadProgress(qint64 loaded, qint64 total);
    void handleDownloadProgress(qint64 loaded, qint64 total);
    void handleReadyRead();
    void handleEncrypted();
    void handleSslErrors(const QList<QSslError> &errors);

private:
    bool inFlight() const;
    void beginExchange(const QJSValue &callback);
    void dispatchRequest();
    void complete(QNetworkReply *reply);
    QByteArray serializeData();
    bool followRedirect(int status, const QUrl &target);
    bool exceedsMaxResponseSize(qint64 size) const;
    void failTooLarge();
    QJSValue createError(const QString &text, ErrorType type);
    QJSValue createProgressEvent(bool upload, qint64 loaded, qint64 total);
    QJSValue listenerTable(const QJSValue &script, bool create);
    QJSValueList listeners(const QString &name);
    void emitEvent(const QString &name, const QJSValue &argument);
    void callAndCheckError(QJSValue function, const QJSValueList &arguments);
    QHttpMultiPart *multiPart();

    Method m_method;
    QJSValue m_keepAlive;
    QQmlEngine *m_engine;
    QNetworkAccessManager *m_manager;
    QNetworkRequest m_request;
    QPointer<QNetworkReply> m_reply;
    QHttpMultiPart *m_multiPart = nullptr;
    qint32 m_timeout = -1;
    qint32 m_timeoutTimer = 0;
    qint32 m_redirectLimit = 5;
    qint32 m_redirectCount = 0;
    qint64 m_maxResponseSize = 0;
    QUrlQuery m_query;
    QJSValue m_callback;
    QJSValue m_data;
    QJSValue m_headers;
    // The body of the current sending (a SendOnceBody, a child of the reply).
    QPointer<QIODevice> m_body;
    // The body of the current reply as far as it arrived: taken from the reply as it comes,
    // so that the network waits while the script's thread is busy instead of filling memory.
    QByteArray m_received;
    QJSValue m_error;
    Promise *m_promise = nullptr;
    QJSValue m_resolve;
    QJSValue m_reject;
    QObjectCleanupHandler m_cleanup;
    QString m_certificatePath;

    // Callbacks of further end() or then() calls made while the exchange was under way: they
    // share its outcome instead of sending the request a second time.
    QJSValueList m_sharedCallbacks;
    // Set once a redirect left the first origin: credentials stay behind from then on.
    bool m_crossOrigin = false;
    // The URL as the script named it (at creation or through the url property), and whether
    // a followed redirect has since put another one in its place.
    QUrl m_siteUrl;
    bool m_redirected = false;
    // Where the credentials of the current exchange may go: the origin it was sent to.
    CredentialScope m_credentialScope;
    // From end() or then() until the completion: a request under way, also while it waits to
    // report a body that could not be encoded.
    bool m_exchanging = false;
    QString m_bodyError;
};

} // namespace com::mossgrove::plumeagent
