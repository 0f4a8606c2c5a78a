#pragma once

#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

class QSslSocket;

// Plays the video site for the player page: a proxy on 127.0.0.1 that the browser engine
// sends every request to; it takes the tunnel to the site itself, speaks TLS with a
// certificate of this run and answers the embeddable player script with a stand-in whose
// player object records every call made on it.
class FakeVideoSite : public QTcpServer
{
    Q_OBJECT
    Q_PROPERTY(QStringList requests READ requests NOTIFY requestsChanged)
    // While false the site answers the player script with "404 Not Found", as a site that
    // is down or blocked does.
    Q_PROPERTY(bool playerScriptAvailable MEMBER m_playerScriptAvailable)

public:
    explicit FakeVideoSite(QObject *parent = nullptr);

    bool start();
    QStringList requests() const { return m_requests; }

signals:
    void requestsChanged();

private:
    bool createCertificate();
    void serve(QSslSocket *socket);

    void incomingConnection(qintptr descriptor) override;

    QTemporaryDir m_dir;
    QSslConfiguration m_configuration;
    QStringList m_requests;
    bool m_playerScriptAvailable = true;
};
