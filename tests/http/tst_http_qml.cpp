// Runs the client's QML tests against servers of this process on 127.0.0.1. Each QML file
// runs in a process of its own, since the client's options and cookie jar apply once per
// process.
#include "fixtures.h"
#include "registertundotypes.h"
#include "testhttpserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSslCertificate>
#include <QSslKey>
#include <QtQuickTest>

namespace {

QSslConfiguration serverTls(QSsl::SslProtocol protocol)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile keyFile(QStringLiteral(TEST_KEY));
    keyFile.open(QIODevice::ReadOnly);
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    tls.setLocalCertificate(QSslCertificate::fromPath(QStringLiteral(TEST_CERTIFICATE)).value(0));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(protocol);
    return tls;
}

} // namespace

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Sarvo Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_http_qml"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        static bool registered = false;
        if (!registered) {
            com::mossgrove::plumeagent::registerTundoTypes("Sarvo", 4, 0);
            registered = true;
        }
        if (!m_server) {
            m_server = new TestHttpServer(QSslConfiguration(), this);
            m_other = new TestHttpServer(QSslConfiguration(), this);
            m_tls = new TestHttpServer(serverTls(QSsl::TlsV1_2), this);
            m_tls13 = new TestHttpServer(serverTls(QSsl::TlsV1_3OrLater), this);
            for (TestHttpServer *server : { m_server, m_other, m_tls, m_tls13 }) {
                if (!server->start())
                    qFatal("Could not start a test server on 127.0.0.1");
            }
            m_fixtures = new Fixtures(this);
        }
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("server"), m_server);
        context->setContextProperty(QStringLiteral("otherServer"), m_other);
        context->setContextProperty(QStringLiteral("tlsServer"), m_tls);
        context->setContextProperty(QStringLiteral("tls13Server"), m_tls13);
        context->setContextProperty(QStringLiteral("fixtures"), m_fixtures);
    }

private:
    TestHttpServer *m_server = nullptr;
    TestHttpServer *m_other = nullptr;
    TestHttpServer *m_tls = nullptr;
    TestHttpServer *m_tls13 = nullptr;
    Fixtures *m_fixtures = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_http_qml, Setup)

#include "tst_http_qml.moc"
