/*
 * Declares the entry point through which scripts start HTTP work. A verb call returns the script
 * object of a new RequestPrototype, whose own methods then set headers, add data and send, so this
 * class keeps no state about requests.
 */
#pragma once

#include <QJSValue>
#include <QObject>

#include "requestprototype.h"

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// The QML singleton HttpRequest: its verb methods create request objects; it also reaches
// the client's options and the cookie jar.
class Request : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJSValue cookie READ cookie WRITE setCookie)

public:
    explicit Request(QQmlEngine *engine, QObject *parent = nullptr);
    ~Request() override;

    // The second argument may be the callback itself, as in get(url, fn); with data, the callback
    // comes third.
    Q_INVOKABLE QJSValue get(const QJSValue &url, const QJSValue &dataOrCallback = QJSValue(),
                             const QJSValue &callback = QJSValue());
    Q_INVOKABLE QJSValue head(const QJSValue &url, const QJSValue &dataOrCallback = QJSValue(),
                              const QJSValue &callback = QJSValue());
    // Takes no data, so a second argument counts only if it is callable.
    Q_INVOKABLE QJSValue del(const QJSValue &url, const QJSValue &callback = QJSValue());
    Q_INVOKABLE QJSValue patch(const QJSValue &url, const QJSValue &dataOrCallback = QJSValue(),
                               const QJSValue &callback = QJSValue());
    Q_INVOKABLE QJSValue post(const QJSValue &url, const QJSValue &dataOrCallback = QJSValue(),
                              const QJSValue &callback = QJSValue());
    Q_INVOKABLE QJSValue put(const QJSValue &url, const QJSValue &dataOrCallback = QJSValue(),
                             const QJSValue &callback = QJSValue());
    Q_INVOKABLE void config(const QJSValue &options);
    Q_INVOKABLE void clearCookies();

    QJSValue cookie();
    void setCookie(const QJSValue &cookie);

private:
    // Shared by the verbs that accept data; only GET turns it into query items, the others pass it
    // to send().
    QJSValue create(RequestPrototype::Method method, const QJSValue &url,
                    const QJSValue &dataOrCallback, const QJSValue &callback);

    QQmlEngine *m_engine;
};

} // namespace com::mossgrove::plumeagent
