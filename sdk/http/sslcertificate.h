#pragma once

#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QSslCertificate>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// A server certificate as a script sees it inside a "secureconnect" event.
class SslCertificate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJSValue subject READ subject CONSTANT)
    Q_PROPERTY(QJSValue issuerInfo READ issuerInfo CONSTANT)
    Q_PROPERTY(QJSValue issuer READ issuer CONSTANT)
    Q_PROPERTY(QByteArray raw READ raw CONSTANT)
    Q_PROPERTY(QDateTime valid_from READ validFrom CONSTANT)
    Q_PROPERTY(QDateTime valid_to READ validTo CONSTANT)
    Q_PROPERTY(QString fingerprint READ fingerprint CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)

public:
    SslCertificate(QQmlEngine *engine, const QSslCertificate &certificate);
    ~SslCertificate() override;

    // The script object; held by nothing here, so that the garbage collector frees the object
    // once no script refers to it.
    QJSValue self();

    QJSValue subject() const;
    QJSValue issuerInfo() const;
    QJSValue issuer() const { return QJSValue(); }
    QByteArray raw() const { return m_certificate.toDer(); }
    QDateTime validFrom() const { return m_certificate.effectiveDate(); }
    QDateTime validTo() const { return m_certificate.expiryDate(); }
    QString fingerprint() const;
    QString serialNumber() const;

    // Bytes as lower-case hexadecimal pairs joined by ":" (0a:ff).
    static QString hexPairs(const QByteArray &bytes);

private:
    QQmlEngine *m_engine;
    QSslCertificate m_certificate;
};

} // namespace com::mossgrove::plumeagent
