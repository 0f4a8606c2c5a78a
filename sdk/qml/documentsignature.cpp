/*
 * Checks an Ed25519 signature over a document and turns the document's bytes into text. The public
 * method decodes signature and key from Base64 and hands the raw bytes to verifyEd25519, which
 * works with OpenSSL. Bad encoding, a wrong length and an OpenSSL error give the same false as a
 * signature that does not match. toText does not verify anything, so callers must call verify
 * first.
 */
#include "documentsignature.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int publicKeySize = 32;
constexpr int signatureSize = 64;

struct KeyDeleter
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

struct ContextDeleter
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

} // namespace

DocumentSignature::DocumentSignature(QObject *parent) : QObject(parent) { }

bool DocumentSignature::verify(const QByteArray &document, const QByteArray &signature,
                               const QString &publicKey) const
{
    // Strict decoding rejects foreign characters instead of skipping them, which is why
    // surrounding white space, such as a final line break, is trimmed first.
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto decodedSignature = QByteArray::fromBase64Encoding(signature.trimmed(), strict);
    const auto decodedKey = QByteArray::fromBase64Encoding(publicKey.trimmed().toLatin1(), strict);
    if (!decodedSignature || !decodedKey)
        return false;
    return verifyEd25519(document, *decodedSignature, *decodedKey);
}

QString DocumentSignature::toText(const QByteArray &document) const
{
    return QString::fromUtf8(document);
}

bool DocumentSignature::verifyEd25519(const QByteArray &document, const QByteArray &signature,
                                      const QByteArray &publicKey)
{
    // Must come before the key is built, since OpenSSL is told to read 32 bytes from the pointer
    // whatever the array holds.
    if (signature.size() != signatureSize || publicKey.size() != publicKeySize)
        return false;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_PKEY_new_raw_public_key(
            EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char *>(publicKey.constData()), publicKeySize));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    // The digest stays null because Ed25519 does its own hashing.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Compared with 1 because failures may be 0 or negative, and a negative number would convert
    // to true.
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(document.constData()),
                            size_t(document.size()))
            == 1;
}
