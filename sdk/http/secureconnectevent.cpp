/*
 * Gives a script read access to a TLS configuration that is copied at construction. The
 * constructor hands the object to the script engine's garbage collector, and the getters build
 * their answers from the stored copy, two of them through that same engine. The engine must
 * therefore outlive the object.
 */
#include "secureconnectevent.h"

#include "sslcertificate.h"

#include <QQmlEngine>
#include <QSslCipher>

namespace com::mossgrove::plumeagent {

SecureConnectEvent::SecureConnectEvent(QQmlEngine *engine, const QSslConfiguration &configuration)
    : m_engine(engine), m_configuration(configuration)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
    // Wrapped now, so that the garbage collector decides when the object goes.
    engine->newQObject(this);
}

SecureConnectEvent::~SecureConnectEvent() = default;

QJSValue SecureConnectEvent::getPeerCertificate()
{
    // Each call makes a new wrapper, whose constructor gives it to the engine, so nothing here
    // deletes it.
    return (new SslCertificate(m_engine, m_configuration.peerCertificate()))->self();
}

QString SecureConnectEvent::getProtocol()
{
    // Qt marks the older TLS enumerators as deprecated, so the warning is silenced around the
    // switch.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    switch (m_configuration.sessionProtocol()) {
    case QSsl::TlsV1_0:
        return QStringLiteral("TLSv1");
    case QSsl::TlsV1_1:
        return QStringLiteral("TLSv1.1");
    case QSsl::TlsV1_2:
        return QStringLiteral("TLSv1.2");
    default:
        break;
    }
    QT_WARNING_POP
    return QStringLiteral("unknown");
}

QJSValue SecureConnectEvent::getCipher()
{
    const QSslCipher cipher = m_configuration.sessionCipher();
    QJSValue result = m_engine->newObject();
    result.setProperty(QStringLiteral("name"), cipher.name());
    result.setProperty(QStringLiteral("version"), cipher.protocolString());
    return result;
}

QJSValue SecureConnectEvent::self()
{
    return m_engine->newQObject(this);
}

} // namespace com::mossgrove::plumeagent
