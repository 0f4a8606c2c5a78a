// Runs the client's QML tests against servers of this process on 127.0.0.1, with the engine
// prepared the way the application prepares its own. Each QML file runs in a process of its
// own, since the client's options and cookie jar apply once per process.
#include "fixtures.h"
#include "liveobjects.h"
#include "sarvoapplication.h"
#include "testhttpserver.h"

#include <QApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSslCertificate>
#include <QSslKey>
#include <QtQuickTest>

namespace {

// Each call yields a configuration for one server. TlsV1_2 admits that version alone while
// TlsV1_3OrLater sets a lower bound, so the two TLS servers have no protocol version in common.
QSslConfiguration serverTls(QSsl::SslProtocol protocol)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile keyFile(QStringLiteral(TEST_KEY));
    keyFile.open(QIODevice::ReadOnly);
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    tls.setLocalCertificate(QSslCertificate::fromPath(QStringLiteral(TEST_CERTIFICATE)).value(0));
    // A server with VerifyNone asks its clients for no certificate, so the tests need no client
    // key.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(protocol);
    return tls;
}

} // namespace

// Qt Quick Test finds qmlEngineAvailable by its name through the meta-object, so it has to stay a
// slot with this exact signature. It may be called for several engines in one process, hence the
// members that outlive a call.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Only the first engine passes through initialize(); later ones find m_application set.
        if (!m_application) {
            m_application = new SarvoApplication(this);
            m_application->setPreservePlatformFonts(true);
            m_application->initialize(engine);
        }
        if (!m_server) {
            m_server = new TestHttpServer(QSslConfiguration(), this);
            m_other = new TestHttpServer(QSslConfiguration(), this);
            m_tls = new TestHttpServer(serverTls(QSsl::TlsV1_2), this);
            m_tls13 = new TestHttpServer(serverTls(QSsl::TlsV1_3OrLater), this);
            // A server that can't start ends the process here, before a QML test could fail for a
            // less obvious reason.
            for (TestHttpServer *server : { m_server, m_other, m_tls, m_tls13 }) {
                if (!server->start())
                    qFatal("Could not start a test server on 127.0.0.1");
            }
            m_fixtures = new Fixtures(this);
            m_liveObjects = new LiveObjects(this);
        }
        // Context properties belong to one engine's root context, so they are set on every call,
        // even though the objects behind them are made once.
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("server"), m_server);
        context->setContextProperty(QStringLiteral("otherServer"), m_other);
        context->setContextProperty(QStringLiteral("tlsServer"), m_tls);
        context->setContextProperty(QStringLiteral("tls13Server"), m_tls13);
        context->setContextProperty(QStringLiteral("fixtures"), m_fixtures);
        context->setContextProperty(QStringLiteral("liveObjects"), m_liveObjects);
    }

private:
    SarvoApplication *m_application = nullptr;
    TestHttpServer *m_server = nullptr;
    TestHttpServer *m_other = nullptr;
    TestHttpServer *m_tls = nullptr;
    TestHttpServer *m_tls13 = nullptr;
    Fixtures *m_fixtures = nullptr;
    LiveObjects *m_liveObjects = nullptr;
};

int main(int argc, char **argv)
{
    LiveObjects::install();
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed first, and its child servers go while the application
    // object still exists.
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_http_qml", nullptr, &setup);
}

#include "tst_http_qml.moc"
