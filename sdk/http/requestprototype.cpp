#include "requestprototype.h"

#include "abstractmultipartsource.h"
#include "config.h"
#include "contenttypes.h"
#include "credentialscope.h"
#include "formurlencodedcodec.h"
#include "jsoncodec.h"
#include "networkactivityindicator.h"
#include "promise.h"
#include "responseprototype.h"
#include "secureconnectevent.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJSValueIterator>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QSslCertificate>
#include <QTimerEvent>

namespace com::mossgrove::plumeagent {

namespace {

const QByteArray contentTypeHeader = QByteArrayLiteral("Content-Type");
const qint64 readAheadSize = 1024 * 1024;

const char *methodName(RequestPrototype::Method method)
{
    switch (method) {
    case RequestPrototype::HEAD:
        return "HEAD";
    case RequestPrototype::GET:
        return "GET";
    case RequestPrototype::PUT:
        return "PUT";
    case RequestPrototype::POST:
        return "POST";
    case RequestPrototype::DELETE:
        return "DELETE";
    case RequestPrototype::PATCH:
        return "PATCH";
    }
    return "GET";
}

bool isCredentialHeader(const QString &name)
{
    return name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0;
}

// The body of a request as the network layer reads it. Qt's HTTP layer sends a request again
// by itself when its connection closes before an answer arrives (a kept-alive connection the
// server has just closed, or a server that did the work and then lost the connection): it
// rewinds the body and writes the request anew, whatever the method, up to three times. A
// POST sent twice creates twice. The layer rewinds only through this device, which refuses
// once the request went out and no answer to it arrived; the reply then fails instead, and
// the caller learns that the outcome is unknown. After an answer (a 307 or 308 the client
// follows itself) and before the request went out, rewinding is harmless and allowed.
class SendOnceBody : public QIODevice
{
public:
    SendOnceBody(const QByteArray &data, QObject *parent)
        : QIODevice(parent), m_data(data), m_sent(data.isEmpty())
    {
        open(QIODevice::ReadOnly);
    }

    void setReply(QNetworkReply *reply) { m_reply = reply; }
    bool refusedResend() const { return m_refused; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }

    bool reset() override
    {
        const bool answered = m_reply
                && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (m_sent && !answered) {
            m_refused = true;
            return false;
        }
        m_sent = m_data.isEmpty();
        return QIODevice::reset();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Qt asks for the body once the request's head is written.
        m_sent = true;
        const qint64 count = qBound<qint64>(0, m_data.size() - pos(), maxSize);
        memcpy(data, m_data.constData() + pos(), size_t(count));
        return count;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_data;
    QPointer<QNetworkReply> m_reply;
    // Whether the request may have gone out: Qt never reads an empty body, so one without a
    // body counts as sent from the start.
    bool m_sent;
    bool m_refused = false;
};

void withoutCredentials(QNetworkRequest &request)
{
    request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArray());
    request.setRawHeader(QByteArrayLiteral("Cookie"), QByteArray());
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
}

QByteArray mediaType(const QJSValue &type)
{
    const QString text = type.toString();
    const auto it = contentTypes().constFind(text);
    return it != contentTypes().constEnd() ? it.value() : text.toUtf8();
}

} // namespace

RequestPrototype::RequestPrototype(QQmlEngine *engine, Method method, const QUrl &url)
    : m_method(method), m_engine(engine), m_manager(engine->networkAccessManager())
{
    if (Config *config = Config::instance())
        config->init(engine);

    m_request = QNetworkRequest(QUrl(url.toString(), QUrl::TolerantMode));
    m_siteUrl = m_request.url();
    m_query = QUrlQuery(url);

    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
    // The wrapper is made before anything else is allocated and held until the constructor
    // returns: any allocation may run the collector, which frees a request whose wrapper
    // nothing holds. Taking it again with self() allocates nothing the collector manages.
    const QJSValue script = engine->newQObject(this);
    m_headers = engine->newObject();
    m_maxResponseSize = Config::instance() ? Config::instance()->maxResponseSize()
                                           : Config::defaultMaxResponseSize;
}

RequestPrototype::~RequestPrototype() = default;

QJSValue RequestPrototype::self()
{
    return m_engine->newQObject(this);
}

QString RequestPrototype::method() const
{
    return QString::fromLatin1(methodName(m_method));
}

void RequestPrototype::setMethod(const QString &method)
{
    const QString wanted = method.trimmed().toUpper();
    static const QList<QPair<QString, Method>> methods = {
        { QStringLiteral("GET"), GET },     { QStringLiteral("POST"), POST },
        { QStringLiteral("PUT"), PUT },     { QStringLiteral("PATCH"), PATCH },
        { QStringLiteral("DELETE"), DELETE }, { QStringLiteral("HEAD"), HEAD },
    };
    for (const auto &entry : methods) {
        if (entry.first == wanted) {
            m_method = entry.second;
            return;
        }
    }
    qWarning("Invalid method: %s", qPrintable(method));
}

QString RequestPrototype::url() const
{
    return m_request.url().toString();
}

void RequestPrototype::setUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid()) {
        qWarning("Invalid url: %s", qPrintable(parsed.errorString()));
        return;
    }
    m_request.setUrl(parsed);
    m_siteUrl = parsed;
    m_redirected = false;
}

QJSValue RequestPrototype::use(const QJSValue &fn)
{
    if (!fn.isCallable()) {
        qWarning("'use' expects a function");
        return self();
    }
    callAndCheckError(fn, { self() });
    return self();
}

QJSValue RequestPrototype::timeout(int ms)
{
    m_timeout = ms;
    return self();
}

QJSValue RequestPrototype::clearTimeout()
{
    m_timeout = -1;
    return self();
}

QJSValue RequestPrototype::abort()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
    return self();
}

QJSValue RequestPrototype::set(const QJSValue &object)
{
    if (!object.isObject())
        return self();
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        m_headers.setProperty(it.name(), it.value().toString());
    }
    return self();
}

QJSValue RequestPrototype::set(const QJSValue &name, const QJSValue &value)
{
    m_headers.setProperty(name.toString(), value.toString());
    return self();
}

QJSValue RequestPrototype::unset(const QString &name)
{
    m_headers.deleteProperty(name);
    return self();
}

QJSValue RequestPrototype::type(const QJSValue &type)
{
    m_request.setRawHeader(contentTypeHeader, mediaType(type));
    return self();
}

QJSValue RequestPrototype::accept(const QJSValue &type)
{
    m_request.setRawHeader(QByteArrayLiteral("Accept"), mediaType(type));
    return self();
}

QJSValue RequestPrototype::auth(const QString &user, const QString &password)
{
    const QByteArray credentials = (user + QLatin1Char(':') + password).toUtf8().toBase64();
    m_request.setRawHeader(QByteArrayLiteral("Authorization"), "Basic " + credentials);
    return self();
}

QJSValue RequestPrototype::redirects(int limit)
{
    m_redirectLimit = limit;
    return self();
}

QJSValue RequestPrototype::maxResponseSize(const QJSValue &bytes)
{
    Config::readResponseSize(bytes, &m_maxResponseSize);
    return self();
}

QJSValue RequestPrototype::cacheSave(bool save)
{
    m_request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, save);
    return self();
}

QJSValue RequestPrototype::cacheLoad(int mode)
{
    m_request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, mode);
    return self();
}

QJSValue RequestPrototype::query(const QJSValue &query)
{
    if (query.isObject()) {
        QJSValueIterator it(query);
        while (it.hasNext()) {
            it.next();
            m_query.addQueryItem(FormUrlEncodedCodec::queryText(it.name()),
                                 FormUrlEncodedCodec::queryText(it.value().toString()));
        }
    } else if (query.isString()) {
        // A query string is already encoded: its items are taken over as the caller wrote
        // them, so that an escaped "+" or "%" keeps meaning what it meant.
        const QUrlQuery parsed(query.toString());
        const auto items = parsed.queryItems(QUrl::FullyEncoded);
        for (const auto &item : items)
            m_query.addQueryItem(item.first, item.second);
    } else {
        qWarning("'query' expects an object or string");
    }
    return self();
}

QHttpMultiPart *RequestPrototype::multiPart()
{
    if (!m_multiPart)
        m_multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType, this);
    return m_multiPart;
}

QJSValue RequestPrototype::field(const QJSValue &name, const QJSValue &value)
{
    QHttpMultiPart *body = multiPart();
    QHttpPart part;
    part.setRawHeader(QByteArrayLiteral("Content-Disposition"),
                      "form-data; name=\"" + name.toString().toUtf8() + "\";");
    part.setBody(value.toString().toUtf8());
    body->append(part);
    return self();
}

QJSValue RequestPrototype::attach(const QJSValue &name, const QJSValue &source,
                                  const QJSValue &filename)
{
    QHttpMultiPart *body = multiPart();
    QByteArray disposition = "form-data; name=\"" + name.toString().toUtf8() + "\";";
    QString fileName = filename.isString() ? filename.toString() : QString();
    QString mimeType;
    QIODevice *device = nullptr;

    if (source.isQObject()) {
        auto *multipartSource = qobject_cast<AbstractMultipartSource *>(source.toQObject());
        if (!multipartSource) {
            qWarning("Object must subclass AbstractMultipartSource");
            return self();
        }
        auto *buffer = new QBuffer;
        buffer->setData(multipartSource->data());
        buffer->open(QIODevice::ReadOnly);
        device = buffer;
        mimeType = multipartSource->mimeType();
    } else {
        const QString text = source.toString();
        const QUrl url(text);
        const QString path = url.isLocalFile() ? url.toLocalFile() : text;
        auto *file = new QFile(path, body);
        if (!file->exists()) {
            qWarning("File does not exist");
            delete file;
            return self();
        }
        if (!file->open(QIODevice::ReadOnly)) {
            qWarning("Could not open file for reading");
            delete file;
            return self();
        }
        if (fileName.isEmpty())
            fileName = QFileInfo(path).fileName();
        mimeType = QMimeDatabase().mimeTypeForFile(path).name();
        device = file;
    }

    disposition += " filename=\"" + fileName.toUtf8() + "\"";
    QHttpPart part;
    part.setRawHeader(QByteArrayLiteral("Content-Disposition"), disposition);
    if (!mimeType.isEmpty())
        part.setRawHeader(contentTypeHeader, mimeType.toUtf8());
    m_cleanup.add(device);
    part.setBodyDevice(device);
    body->append(part);
    return self();
}

QJSValue RequestPrototype::send(const QJSValue &data)
{
    QByteArray contentType = m_request.rawHeader(contentTypeHeader);
    const QByteArray form = contentTypes().value(QStringLiteral("form"));

    if (data.isObject() && m_data.isObject()) {
        QJSValueIterator it(data);
        while (it.hasNext()) {
            it.next();
            m_data.setProperty(it.name(), it.value());
        }
    } else if (data.isString()) {
        if (contentType.isEmpty())
            contentType = form;
        if (m_data.isString()) {
            const QString separator = contentType == form ? QStringLiteral("&") : QString();
            m_data = m_data.toString() + separator + data.toString();
        } else {
            m_data = data;
        }
    } else {
        m_data = data;
    }

    if (contentType.isEmpty())
        contentType = contentTypes().value(QStringLiteral("json"));
    m_request.setRawHeader(contentTypeHeader, contentType);
    return self();
}

QJSValue RequestPrototype::withCredentials()
{
    return self();
}

QJSValue RequestPrototype::on(const QJSValue &event, const QJSValue &fn)
{
    if (!event.isString()) {
        qWarning("'on' expects a string as first argument");
        return self();
    }
    if (!fn.isCallable()) {
        qWarning("'on' expects a function as second argument");
        return self();
    }
    const QJSValue script = self();
    QJSValue table = listenerTable(script, true);
    const QString name = event.toString().toLower();
    QJSValue list = table.property(name);
    if (!list.isArray()) {
        list = m_engine->newArray();
        table.setProperty(name, list);
    }
    list.setProperty(list.property(QStringLiteral("length")).toUInt(), fn);
    return script;
}

QJSValue RequestPrototype::listenerTable(const QJSValue &script, bool create)
{
    // The listeners live on the request's own script object, where the collector traces
    // them: a listener that refers to its request (as most do) then forms a cycle the
    // collector frees, where one held from here would keep the request for ever.
    const QString key = QStringLiteral("_listeners");
    QJSValue table = script.property(key);
    if (table.isObject() || !create)
        return table;
    table = m_engine->newObject();
    // Event names are the script's own texts; "__proto__" is one like any other.
    table.setPrototype(QJSValue(QJSValue::NullValue));
    QJSValue descriptor = m_engine->newObject();
    descriptor.setProperty(QStringLiteral("value"), table);
    QJSValue defineProperty = m_engine->globalObject()
                                      .property(QStringLiteral("Object"))
                                      .property(QStringLiteral("defineProperty"));
    // Hidden from scripts that list the request's properties; a plain property if that fails.
    defineProperty.call({ script, key, descriptor });
    if (!script.property(key).isObject())
        QJSValue(script).setProperty(key, table);
    return table;
}

QJSValueList RequestPrototype::listeners(const QString &name)
{
    const QJSValue script = self();
    const QJSValue list = listenerTable(script, false).property(name);
    QJSValueList result;
    if (!list.isArray())
        return result;
    const quint32 length = list.property(QStringLiteral("length")).toUInt();
    for (quint32 i = 0; i < length; ++i)
        result << list.property(i);
    return result;
}

QJSValue RequestPrototype::setCertificatePath(const QString &path)
{
    m_certificatePath = path;
    return self();
}

bool RequestPrototype::inFlight() const
{
    return m_exchanging;
}

void RequestPrototype::beginExchange(const QJSValue &callback)
{
    m_callback = callback;
    m_sharedCallbacks.clear();
    m_error = QJSValue();
    m_redirectCount = 0;
    // Credentials belong to the origin the script named, whatever URL a redirect of an
    // earlier exchange left the request at: a later sending from there takes them no further
    // than the first one did.
    m_credentialScope = CredentialScope::originOf(m_siteUrl);
    m_crossOrigin = m_redirected && !m_credentialScope.covers(m_request.url());
    if (m_crossOrigin)
        withoutCredentials(m_request);
    m_exchanging = true;
    m_keepAlive = self();
    dispatchRequest();
}

QJSValue RequestPrototype::end(const QJSValue &callback)
{
    // The request has one reply slot: a second send while the first is under way would let
    // the first completion read the second's state, so later callers share the outcome.
    if (inFlight()) {
        m_sharedCallbacks.append(callback);
        return self();
    }
    beginExchange(callback);
    return self();
}

QJSValue RequestPrototype::then(const QJSValue &onFulfilled, const QJSValue &onRejected)
{
    if (!m_promise) {
        m_promise = new Promise(m_engine, self().property(QStringLiteral("executor")), false);
        m_promise->setParent(this);
    }
    return m_promise->then(onFulfilled, onRejected);
}

void RequestPrototype::executor(const QJSValue &resolve, const QJSValue &reject)
{
    m_resolve = resolve;
    m_reject = reject;
    const QJSValue callback = self().property(QStringLiteral("endCallback"));
    if (inFlight()) {
        m_sharedCallbacks.append(callback);
        return;
    }
    beginExchange(callback);
}

void RequestPrototype::endCallback(const QJSValue &err, const QJSValue &res)
{
    // The promise settles once; its functions are not needed after that.
    const QJSValue resolve = std::exchange(m_resolve, QJSValue());
    const QJSValue reject = std::exchange(m_reject, QJSValue());
    if (err.isError())
        callAndCheckError(reject, { err });
    else
        callAndCheckError(resolve, { res });
}

void RequestPrototype::dispatchRequest()
{
    QUrl url = m_request.url();
    // The script's query items belong to the URL it named and may hold what only that
    // origin may see; a redirect target is sent as the server gave it, with its own query.
    if (!m_redirected) {
        url.setQuery(m_query);
        m_request.setUrl(url);
    }

    QJSValueIterator it(m_headers);
    while (it.hasNext()) {
        it.next();
        if (m_crossOrigin && isCredentialHeader(it.name()))
            continue;
        m_request.setRawHeader(it.name().toUtf8(), it.value().toString().toUtf8());
    }

    // Qt would follow redirects by itself; they are followed here, by this client's rules.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::ManualRedirectPolicy);

    // Qt keeps a connection per host and key, together with the TLS errors that one of its
    // requests chose to ignore. A request that trusts its own certificate gets a key of its
    // own, so that requests without one never ride on a connection that trusts it.
    const QList<QSslCertificate> pinned = m_certificatePath.isEmpty()
            ? QList<QSslCertificate>()
            : QSslCertificate::fromPath(m_certificatePath, QSsl::Pem,
                                        QSslCertificate::PatternSyntax::FixedString);
    m_request.setPeerVerifyName(pinned.isEmpty() ? QString() : url.host());

    const bool withBody = m_method == PATCH
            || ((m_method == PUT || m_method == POST) && !m_multiPart);
    const QByteArray body = withBody ? serializeData() : QByteArray();
    if (withBody && !m_bodyError.isEmpty()) {
        // Nothing goes on the wire; the exchange still ends the usual way, one turn later,
        // so that end() and then() return before their callbacks run.
        m_error = createError(m_bodyError, ReplyError);
        m_reply = nullptr;
        QMetaObject::invokeMethod(this, [this] { complete(nullptr); }, Qt::QueuedConnection);
        return;
    }

    SendOnceBody *bodyDevice = withBody ? new SendOnceBody(body, this) : nullptr;
    QNetworkReply *reply = nullptr;
    switch (m_method) {
    case HEAD:
        reply = m_manager->head(m_request);
        break;
    case GET:
        reply = m_manager->get(m_request);
        break;
    case DELETE:
        reply = m_manager->deleteResource(m_request);
        break;
    case PUT:
        reply = m_multiPart ? m_manager->put(m_request, m_multiPart)
                            : m_manager->put(m_request, bodyDevice);
        break;
    case POST:
        reply = m_multiPart ? m_manager->post(m_request, m_multiPart)
                            : m_manager->post(m_request, bodyDevice);
        break;
    case PATCH:
        m_request.setAttribute(QNetworkRequest::CustomVerbAttribute, QByteArrayLiteral("PATCH"));
        reply = m_manager->sendCustomRequest(m_request, QByteArrayLiteral("PATCH"), bodyDevice);
        break;
    }
    if (bodyDevice) {
        // The network layer reads it until the reply has finished.
        bodyDevice->setParent(reply);
        bodyDevice->setReply(reply);
    }
    m_body = bodyDevice;
    m_reply = reply;
    m_received.clear();
    // Qt's network thread reads ahead only this far; the rest waits in the network until this
    // thread has taken what arrived.
    reply->setReadBufferSize(readAheadSize);

    if (!pinned.isEmpty()) {
        const QSslCertificate &certificate = pinned.first();
        reply->ignoreSslErrors({ QSslError(QSslError::SelfSignedCertificate, certificate),
                                 QSslError(QSslError::CertificateUntrusted, certificate) });
    } else if (!m_certificatePath.isEmpty()) {
        qWarning() << "Could not read PEM certificate from" << m_certificatePath;
    }

    NetworkActivityIndicator::instance()->incrementActivityCount();
    emit started();
    emitEvent(QStringLiteral("request"), self());

    connect(reply, &QNetworkReply::finished, this, &RequestPrototype::handleFinished);
    connect(reply, &QNetworkReply::readyRead, this, &RequestPrototype::handleReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this,
            &RequestPrototype::handleDownloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &RequestPrototype::handleUploadProgress);
    connect(reply, &QNetworkReply::sslErrors, this, &RequestPrototype::handleSslErrors);
    connect(reply, &QNetworkReply::encrypted, this, &RequestPrototype::handleEncrypted);

    if (m_timeout > 0)
        m_timeoutTimer = startTimer(m_timeout, Qt::CoarseTimer);
}

QByteArray RequestPrototype::serializeData()
{
    m_bodyError.clear();
    // A request given no body sends an empty one, not the text "undefined".
    if (m_data.isUndefined())
        return QByteArray();
    if (m_data.isString())
        return m_data.toString().toUtf8();
    const QByteArray contentType = m_request.rawHeader(contentTypeHeader);
    if (contentType.contains(contentTypes().value(QStringLiteral("json")))) {
        JsonCodec codec(m_engine);
        const QByteArray body = codec.stringify(m_data);
        m_bodyError = codec.errorString();
        return body;
    }
    if (contentType.contains(contentTypes().value(QStringLiteral("form")))) {
        FormUrlEncodedCodec codec(m_engine);
        const QByteArray body = codec.stringify(m_data);
        m_bodyError = codec.errorString();
        return body;
    }
    return m_data.toString().toUtf8();
}

void RequestPrototype::handleFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply)
        return;

    if (m_timeoutTimer > 0) {
        killTimer(m_timeoutTimer);
        m_timeoutTimer = 0;
    }
    NetworkActivityIndicator::instance()->decrementActivityCount();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid() && m_error.isUndefined() && followRedirect(status, target.toUrl()))
        return;

    const auto *bodyDevice = static_cast<const SendOnceBody *>(m_body.data());
    if (m_error.isUndefined() && bodyDevice && bodyDevice->refusedResend()
        && reply->error() == QNetworkReply::ContentReSendError) {
        // What the layer would have said had it not tried to send the request again.
        m_error = createError(QStringLiteral("Connection closed"), ReplyError);
        m_error.setProperty(QStringLiteral("code"), int(QNetworkReply::RemoteHostClosedError));
    } else if (m_error.isUndefined() && reply->error() != QNetworkReply::NoError) {
        m_error = createError(reply->errorString(), ReplyError);
        m_error.setProperty(QStringLiteral("code"), int(reply->error()));
        if (status >= 400)
            m_error.setProperty(QStringLiteral("status"), status);
    }
    complete(reply);
}

void RequestPrototype::complete(QNetworkReply *reply)
{
    m_exchanging = false;
    // Alive until the callbacks have run; one of them may start the next exchange.
    const QJSValue keepAlive = std::exchange(m_keepAlive, QJSValue());
    emitEvent(QStringLiteral("end"), QJSValue());
    m_cleanup.clear();
    if (m_multiPart) {
        // Its file devices went with the cleanup; a later sending must not read them.
        m_multiPart->deleteLater();
        m_multiPart = nullptr;
    }

    auto *response = new ResponsePrototype(m_engine, reply, std::exchange(m_received, {}));
    const QJSValue responseValue = response->self();
    emitEvent(QStringLiteral("response"), responseValue);

    const QJSValue error = m_error;
    // Let go of the callbacks: a callback that refers to this request would otherwise keep it
    // alive for ever.
    QJSValueList callbacks = { std::exchange(m_callback, QJSValue()) };
    callbacks += std::exchange(m_sharedCallbacks, {});
    for (const QJSValue &callback : std::as_const(callbacks)) {
        if (callback.isCallable())
            callAndCheckError(callback, { error, responseValue });
        else
            qWarning("%s is not callable", qPrintable(callback.toString()));
    }
}

bool RequestPrototype::followRedirect(int status, const QUrl &target)
{
    const int followed = m_redirectCount++;
    if (followed >= m_redirectLimit) {
        m_error = createError(QStringLiteral("Too many redirects"), RedirectError);
        return false;
    }

    const QUrl resolved = m_request.url().resolved(target);
    // Only the web is followed: a server must not make the client read local files or
    // resources ("file:", "qrc:"), nor hand it content of its own making ("data:").
    const QString scheme = resolved.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning("Invalid redirect URL scheme");
        m_error = createError(QStringLiteral("Invalid redirect URL scheme"), RedirectError);
        return false;
    }

    switch (status) {
    case 301:
    case 302:
        if (m_method != HEAD) {
            if (m_method == POST && m_multiPart) {
                m_multiPart->deleteLater();
                m_multiPart = nullptr;
            }
            m_method = GET;
        }
        break;
    case 303:
        if (m_method == POST && m_multiPart) {
            m_multiPart->deleteLater();
            m_multiPart = nullptr;
        }
        m_method = GET;
        break;
    case 307:
    case 308:
        break;
    default:
        qWarning("Unhandled redirect status code");
        m_error = createError(QStringLiteral("Unhandled redirect status code"), RedirectError);
        return false;
    }

    QNetworkRequest next(m_request);
    next.setUrl(resolved);
    // Credentials of one origin never travel to another one, nor from https to http.
    if (m_crossOrigin || !m_credentialScope.covers(resolved)) {
        m_crossOrigin = true;
        withoutCredentials(next);
    }
    m_request = next;
    m_redirected = true;

    m_reply->deleteLater();
    m_reply = nullptr;
    dispatchRequest();
    return true;
}

QJSValue RequestPrototype::createError(const QString &text, ErrorType type)
{
    Q_UNUSED(type);
    return m_engine->newErrorObject(QJSValue::GenericError, text);
}

QJSValue RequestPrototype::createProgressEvent(bool upload, qint64 loaded, qint64 total)
{
    QJSValue event = m_engine->newObject();
    event.setProperty(QStringLiteral("direction"),
                      upload ? QStringLiteral("upload") : QStringLiteral("download"));
    event.setProperty(QStringLiteral("loaded"), quint32(loaded));
    event.setProperty(QStringLiteral("total"), quint32(total));
    const quint32 percent = total <= 0 ? 0 : quint32(double(loaded) / double(total) * 100.0);
    event.setProperty(QStringLiteral("percent"), percent);
    return event;
}

void RequestPrototype::handleUploadProgress(qint64 loaded, qint64 total)
{
    emitEvent(QStringLiteral("progress"), createProgressEvent(true, loaded, total));
    emit progress(loaded, total);
}

void RequestPrototype::handleReadyRead()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply || !m_error.isUndefined())
        return;
    m_received += reply->readAll();
    if (exceedsMaxResponseSize(m_received.size()))
        failTooLarge();
}

void RequestPrototype::handleDownloadProgress(qint64 loaded, qint64 total)
{
    // A length announced beyond the limit stops the exchange before the body is read (HEAD
    // announces a body it never sends).
    if (exceedsMaxResponseSize(loaded) || (m_method != HEAD && exceedsMaxResponseSize(total))) {
        failTooLarge();
        return;
    }
    emitEvent(QStringLiteral("progress"), createProgressEvent(false, loaded, total));
    emit progress(loaded, total);
}

bool RequestPrototype::exceedsMaxResponseSize(qint64 size) const
{
    return m_maxResponseSize > 0 && size > m_maxResponseSize;
}

void RequestPrototype::failTooLarge()
{
    // The body is kept whole until the exchange completes, and a server may send without end
    // while the time-out waits in vain: the exchange ends at the limit instead.
    if (m_error.isUndefined()) {
        m_error = createError(
                QStringLiteral("Maximum response size of %1 bytes exceeded").arg(m_maxResponseSize),
                SizeError);
    }
    m_received.clear();
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void RequestPrototype::handleEncrypted()
{
    if (!m_reply || listeners(QStringLiteral("secureconnect")).isEmpty())
        return;
    auto *event = new SecureConnectEvent(m_engine, m_reply->sslConfiguration());
    emitEvent(QStringLiteral("secureconnect"), event->self());
}

void RequestPrototype::handleSslErrors(const QList<QSslError> &errors)
{
    // Only the errors chosen before sending are ignored; any other one fails the reply.
    Q_UNUSED(errors);
}

void RequestPrototype::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timeoutTimer) {
        killTimer(event->timerId());
        return;
    }
    killTimer(m_timeoutTimer);
    m_timeoutTimer = 0;
    m_error = createError(QStringLiteral("Timeout of %1 ms exceeded").arg(m_timeout),
                          TimeoutError);
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void RequestPrototype::emitEvent(const QString &name, const QJSValue &argument)
{
    const QJSValueList listeners = this->listeners(name);
    for (const QJSValue &listener : listeners)
        callAndCheckError(listener, { argument });
}

void RequestPrototype::callAndCheckError(QJSValue function, const QJSValueList &arguments)
{
    const QJSValue result = function.call(arguments);
    if (result.isError()) {
        qWarning("%s: %s (%s)", qPrintable(result.toString()),
                 qPrintable(result.property(QStringLiteral("fileName")).toString()),
                 qPrintable(result.property(QStringLiteral("lineNumber")).toString()));
    }
}

} // namespace com::mossgrove::plumeagent
