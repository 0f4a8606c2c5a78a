// The version-check loader against a document server on 127.0.0.1: a document is
// instantiated only after its signature verifies against the configured publisher key.
#include "documentsignature.h"
#include "sarvoapplication.h"

#include <QApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <openssl/evp.h>

#include <memory>

namespace {

// Serves fixed bodies by path and records every path asked for.
class DocumentServer : public QObject
{
    Q_OBJECT

public:
    // Port 0 lets the system choose a free port, which url() then reads back. Listening starts
    // here, so url() can be used as soon as the server exists.
    DocumentServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &DocumentServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // Tests fill this by path, such as "/check.qml"; any other path is answered with 404.
    QHash<QString, QByteArray> bodies;
    QStringList requests;

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting connections, so the loop takes
        // them until none is left.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            // Each socket deletes itself once its connection has closed.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces. They are collected per socket until the blank line that
        // ends the headers has come in.
        m_pending[socket] += socket->readAll();
        const QByteArray request = m_pending[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        m_pending.remove(socket);
        // The path is the second word of the request line: "GET /check.qml HTTP/1.1" gives
        // "/check.qml".
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        requests << path;
        QByteArray response;
        if (bodies.contains(path)) {
            const QByteArray body = bodies.value(path);
            response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                       "Connection: close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        } else {
            response = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        }
        socket->write(response);
        // Closes only after the pending response has been written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// An Ed25519 key pair made for one test. Copies share the private key, which is freed with the
// last of them.
struct KeyPair
{
    QByteArray publicKey;
    std::shared_ptr<EVP_PKEY> key;

    static KeyPair generate()
    {
        KeyPair pair;
        EVP_PKEY *raw = nullptr;
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &raw);
        EVP_PKEY_CTX_free(context);
        // The deleter is handed over with the pointer, so OpenSSL's own function frees the key.
        pair.key.reset(raw, EVP_PKEY_free);
        // OpenSSL reads this as the buffer's capacity and writes back the length; a raw Ed25519
        // public key takes 32 bytes.
        size_t size = 32;
        pair.publicKey.resize(32);
        EVP_PKEY_get_raw_public_key(raw, reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                                    &size);
        return pair;
    }

    // Returns the 64-byte signature as Base64 text, which is the form served under the ".sig"
    // path.
    QByteArray sign(const QByteArray &document) const
    {
        QByteArray signature(64, '\0');
        size_t size = 64;
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        // The digest argument stays null because Ed25519 does its own hashing. For the same reason
        // the document is signed in a single call and not fed in piece by piece.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key.get());
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(document.constData()),
                       size_t(document.size()));
        EVP_MD_CTX_free(context);
        return signature.toBase64();
    }
};

// The object name is what the tests look for to tell whether this document was instantiated.
const QByteArray remoteDocument = "import QtQuick\nItem { objectName: \"remoteDocument\" }\n";

} // namespace

class TestVersionCheckLoader : public QObject
{
    Q_OBJECT

private slots:
    // Initializes the engine once, before a test creates a loader with it. The application object
    // is a child of the test, so it is destroyed after the engine member.
    void initTestCase()
    {
        m_application = new SarvoApplication(this);
        m_application->initialize(&m_engine);
    }

    // signatureFor is the text that gets signed, while the server always delivers remoteDocument;
    // a row where they differ plays a document altered after signing. sameKey tells whether the
    // loader is given the signer's key, and withSignature whether a signature is served at all.
    void signatureCheck_data()
    {
        QTest::addColumn<QByteArray>("signatureFor");
        QTest::addColumn<bool>("sameKey");
        QTest::addColumn<bool>("withSignature");
        QTest::addColumn<bool>("shown");

        QTest::newRow("signed by the publisher") << remoteDocument << true << true << true;
        QTest::newRow("signed by someone else") << remoteDocument << false << true << false;
        QTest::newRow("document changed after signing")
                << QByteArray(remoteDocument + "// changed\n") << true << true << false;
        QTest::newRow("no signature") << remoteDocument << true << false << false;
    }

    void signatureCheck()
    {
        QFETCH(QByteArray, signatureFor);
        QFETCH(bool, sameKey);
        QFETCH(bool, withSignature);
        QFETCH(bool, shown);

        const KeyPair publisher = KeyPair::generate();
        // The document is signed with the publisher's key in each case; for a foreign signer it is
        // the loader that gets an unrelated key.
        const KeyPair configured = sameKey ? publisher : KeyPair::generate();
        DocumentServer server;
        server.bodies.insert("/check.qml", remoteDocument);
        if (withSignature)
            server.bodies.insert("/check.qml.sig", publisher.sign(signatureFor));

        std::unique_ptr<QQuickItem> loader(createLoader(
                QStringLiteral("active: true; source: \"%1\"; publicKey: \"%2\"")
                        .arg(server.url("/check.qml"), configured.publicKey.toBase64())));
        QVERIFY(loader);

        if (shown) {
            // Fetching and checking are asynchronous, so visibility is waited for. The item can be
            // read directly afterwards.
            QTRY_VERIFY(loader->isVisible());
            auto *item = loader->property("item").value<QQuickItem *>();
            QVERIFY(item);
            QCOMPARE(item->objectName(), "remoteDocument");
            QCOMPARE(item->parentItem(), loader.get());
        } else {
            // Waits until the signature has been requested, so that the checks below do not pass
            // merely because the loader has not got that far. Without a signature the server
            // answers that request with 404.
            QTRY_VERIFY(server.requests.contains(withSignature ? "/check.qml.sig"
                                                               : "/check.qml"));
            if (!withSignature)
                QTRY_VERIFY(server.requests.contains("/check.qml.sig"));
            // Give a wrongly accepted document the time to appear.
            QTest::qWait(200);
            QVERIFY(!loader->isVisible());
            QVERIFY(!loader->property("item").value<QQuickItem *>());
            QVERIFY(!loader->findChild<QQuickItem *>("remoteDocument"));
        }
    }

    // With active left at its default nothing may be requested. Switching it on afterwards makes
    // the request arrive, which shows that the earlier silence was not caused by a bad address.
    void inactiveOutsidePublishBuilds()
    {
        DocumentServer server;
        server.bodies.insert("/check.qml", remoteDocument);
        std::unique_ptr<QQuickItem> loader(createLoader(
                QStringLiteral("source: \"%1\"").arg(server.url("/check.qml"))));
        QVERIFY(loader);
        QCOMPARE(loader->property("active").toBool(), false);
        QTest::qWait(200);
        QVERIFY(server.requests.isEmpty());
        loader->setProperty("active", true);
        QTRY_VERIFY(server.requests.contains("/check.qml"));
    }

    // The server has no bodies, so the document itself gets a 404. The loader must then stay
    // hidden and not go on to ask for a signature.
    void failedFetchShowsNothing()
    {
        DocumentServer server;
        std::unique_ptr<QQuickItem> loader(createLoader(
                QStringLiteral("active: true; source: \"%1\"; publicKey: \"%2\"")
                        .arg(server.url("/missing.qml"),
                             KeyPair::generate().publicKey.toBase64())));
        QTRY_VERIFY(server.requests.contains("/missing.qml"));
        QTest::qWait(100);
        QVERIFY(!loader->isVisible());
        QVERIFY(!server.requests.contains("/missing.qml.sig"));
    }

    // "AAAA" decodes to 3 bytes, too few for a 32-byte key or a 64-byte signature. The last row
    // uses a key of the right length, so there the signature is the malformed part.
    void verifierRejectsMalformedInput_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("not base64") << QByteArray("%%%") << QString("%%%");
        QTest::newRow("short key") << QByteArray(64, 'A') << QString("AAAA");
        QTest::newRow("short signature") << QByteArray("AAAA")
                                         << QString(QByteArray(32, 'k').toBase64());
    }

    void verifierRejectsMalformedInput()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QString, key);
        DocumentSignature verifier;
        // Bad input must produce false, with the document itself being the same valid one
        // throughout.
        QVERIFY(!verifier.verify(remoteDocument, signature, key));
    }

private:
    // The settings are pasted into the loader's body as QML text. The caller owns the returned
    // item; null is returned after logging the errors if creation failed.
    QQuickItem *createLoader(const QString &settings)
    {
        QQmlComponent component(&m_engine);
        // The document comes from this string; the URL only gives it an address against which
        // relative ones are resolved.
        component.setData(QStringLiteral("import QtQuick\nimport Sarvo\n"
                                         "VersionCheckLoader { width: 100; height: 100; %1 }")
                                  .arg(settings)
                                  .toUtf8(),
                          QUrl("qrc:/versioncheck/test.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qWarning() << component.errors();
        return item;
    }

    QQmlEngine m_engine;
    SarvoApplication *m_application = nullptr;
};

int main(int argc, char **argv)
{
    // Has to exist before the test object, whose QQmlEngine member needs a running application
    // object. Declared first, it is also destroyed last.
    QApplication app(argc, argv);
    TestVersionCheckLoader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_versioncheckloader.moc"
