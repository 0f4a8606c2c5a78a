/*
 * Turns a copied X.509 certificate into values that a script can read. Names become objects built
 * through the engine, while the fingerprint and serial number share one hexadecimal formatter.
 * Nothing is cached, so each read computes its value again, and the engine has to outlive the
 * object.
 */
#include "sslcertificate.h"

#include <QCryptographicHash>
#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

namespace {

using Attribute = QSslCertificate::SubjectInfo;

const QList<QPair<const char *, Attribute>> &infoKeys()
{
    // Built on first use and then shared, so subject and issuer objects carry the same keys.
    static const QList<QPair<const char *, Attribute>> keys = {
        { "C", QSslCertificate::CountryName },
        { "ST", QSslCertificate::StateOrProvinceName },
        { "L", QSslCertificate::LocalityName },
        { "O", QSslCertificate::Organization },
        { "OU", QSslCertificate::OrganizationalUnitName },
        { "CN", QSslCertificate::CommonName },
    };
    return keys;
}

} // namespace

SslCertificate::SslCertificate(QQmlEngine *engine, const QSslCertificate &certificate)
    : m_engine(engine), m_certificate(certificate)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
    // Wrapped now, so that the garbage collector decides when the object goes.
    engine->newQObject(this);
}

SslCertificate::~SslCertificate() = default;

QJSValue SslCertificate::subject() const
{
    QJSValue result = m_engine->newObject();
    for (const auto &key : infoKeys()) {
        // An attribute can occur several times: units "A" and "B" give "A B", and an absent one
        // gives an empty string.
        result.setProperty(QLatin1String(key.first),
                           m_certificate.subjectInfo(key.second).join(QLatin1Char(' ')));
    }
    return result;
}

QJSValue SslCertificate::issuerInfo() const
{
    QJSValue result = m_engine->newObject();
    for (const auto &key : infoKeys()) {
        result.setProperty(QLatin1String(key.first),
                           m_certificate.issuerInfo(key.second).join(QLatin1Char(' ')));
    }
    return result;
}

QString SslCertificate::fingerprint() const
{
    return hexPairs(m_certificate.digest(QCryptographicHash::Sha1));
}

QString SslCertificate::serialNumber() const
{
    QByteArray hex;
    // Qt returns the serial as text with colons: "0a:ff" is reduced to 0aff, decoded to two bytes
    // and formatted again.
    for (const char c : m_certificate.serialNumber()) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += c;
    }
    return hexPairs(QByteArray::fromHex(hex));
}

QString SslCertificate::hexPairs(const QByteArray &bytes)
{
    QStringList pieces;
    // The cast keeps bytes from 0x80 up positive where char is signed; the zero-filled width of 2
    // turns 10 into 0a.
    for (const char byte : bytes)
        pieces << QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0'));
    return pieces.join(QLatin1Char(':'));
}

QJSValue SslCertificate::self()
{
    return m_engine->newQObject(this);
}

} // namespace com::mossgrove::plumeagent
