#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Checks that a downloaded document comes from its publisher before anything of it is used:
// an Ed25519 signature over the document's exact bytes, verified against the publisher's
// public key (32 raw bytes, base64). Used by the version-check loader.
class DocumentSignature : public QObject
{
    Q_OBJECT

public:
    explicit DocumentSignature(QObject *parent = nullptr);

    // `signature` is the base64 text of the 64-byte signature; surrounding white space is
    // ignored. Anything malformed is a failed check.
    Q_INVOKABLE bool verify(const QByteArray &document, const QByteArray &signature,
                            const QString &publicKey) const;
    // The document's bytes as text, for instantiating it once verified.
    Q_INVOKABLE QString toText(const QByteArray &document) const;

    static bool verifyEd25519(const QByteArray &document, const QByteArray &signature,
                              const QByteArray &publicKey);
};
