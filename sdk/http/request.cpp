/*
 * Backs the script calls that build HTTP requests and manage cookies. The verb methods, except
 * del(), pass through create(), which builds a RequestPrototype, attaches the data and starts the
 * exchange if a callback came along. Without a callback nothing is sent until the script calls
 * end() or then() on the object it gets back.
 */
#include "request.h"

#include "config.h"
#include "contenttypes.h"
#include "cookiejar.h"

#include <QNetworkAccessManager>
#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

namespace {

CookieJar *clientJar(QQmlEngine *engine)
{
    // The RequestPrototype constructor makes the same call, but a script may reach for cookies
    // before it creates a request.
    if (Config *config = Config::instance())
        config->init(engine);
    // Null when the manager's jar is of another class; the callers check for it.
    return qobject_cast<CookieJar *>(engine->networkAccessManager()->cookieJar());
}

} // namespace

Request::Request(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    insertDefaultContentTypes();
}

Request::~Request() = default;

QJSValue Request::create(RequestPrototype::Method method, const QJSValue &url,
                         const QJSValue &dataOrCallback, const QJSValue &callback)
{
    auto *request = new RequestPrototype(m_engine, method,
                                         QUrl(url.toString(), QUrl::TolerantMode));
    // Held to the end: the request is owned by script, and the collector may free it once nothing
    // refers to its wrapper.
    const QJSValue self = request->self();
    // For example, get(url, { a: 1 }) adds a=1 to the query and sends nothing, while get(url, fn)
    // sends at once.
    if (dataOrCallback.isCallable()) {
        request->end(dataOrCallback);
    } else if (!dataOrCallback.isUndefined()) {
        if (method == RequestPrototype::GET)
            request->query(dataOrCallback);
        else
            request->send(dataOrCallback);
    }
    // A second callback joins the exchange already under way rather than sending again.
    if (callback.isCallable())
        request->end(callback);
    return self;
}

QJSValue Request::get(const QJSValue &url, const QJSValue &dataOrCallback,
                      const QJSValue &callback)
{
    return create(RequestPrototype::GET, url, dataOrCallback, callback);
}

QJSValue Request::head(const QJSValue &url, const QJSValue &dataOrCallback,
                       const QJSValue &callback)
{
    return create(RequestPrototype::HEAD, url, dataOrCallback, callback);
}

QJSValue Request::del(const QJSValue &url, const QJSValue &callback)
{
    auto *request = new RequestPrototype(m_engine, RequestPrototype::DELETE,
                                         QUrl(url.toString(), QUrl::TolerantMode));
    const QJSValue self = request->self();
    if (callback.isCallable())
        request->end(callback);
    return self;
}

QJSValue Request::patch(const QJSValue &url, const QJSValue &dataOrCallback,
                        const QJSValue &callback)
{
    return create(RequestPrototype::PATCH, url, dataOrCallback, callback);
}

QJSValue Request::post(const QJSValue &url, const QJSValue &dataOrCallback,
                       const QJSValue &callback)
{
    return create(RequestPrototype::POST, url, dataOrCallback, callback);
}

QJSValue Request::put(const QJSValue &url, const QJSValue &dataOrCallback,
                      const QJSValue &callback)
{
    return create(RequestPrototype::PUT, url, dataOrCallback, callback);
}

void Request::config(const QJSValue &options)
{
    // A request copies its response size limit when constructed, so options changed here leave
    // that of existing requests alone.
    if (Config *config = Config::instance())
        config->setOptions(options);
}

void Request::clearCookies()
{
    if (CookieJar *jar = clientJar(m_engine))
        jar->clearAll();
}

QJSValue Request::cookie()
{
    CookieJar *jar = clientJar(m_engine);
    // Without a jar the script reads an empty string.
    return jar ? jar->cookies() : QString();
}

void Request::setCookie(const QJSValue &cookie)
{
    if (CookieJar *jar = clientJar(m_engine))
        jar->addCookie(cookie.toString());
}

} // namespace com::mossgrove::plumeagent
