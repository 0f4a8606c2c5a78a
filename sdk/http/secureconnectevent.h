#pragma once

#include <QJSValue>
#include <QObject>
#include <QSslConfiguration>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// What a "secureconnect" listener learns about a completed TLS handshake.
class SecureConnectEvent : public QObject
{
    Q_OBJECT

public:
    SecureConnectEvent(QQmlEngine *engine, const QSslConfiguration &configuration);
    ~SecureConnectEvent() override;

    // The script object; held by nothing here, so that the garbage collector frees the object
    // once no script refers to it.
    QJSValue self();

    Q_INVOKABLE QJSValue getPeerCertificate();
    Q_INVOKABLE QString getProtocol();
    Q_INVOKABLE QJSValue getCipher();

private:
    QQmlEngine *m_engine;
    QSslConfiguration m_configuration;
};

} // namespace com::mossgrove::plumeagent
