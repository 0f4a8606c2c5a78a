/*
 * Plays both an HTTP proxy and the site behind it on one socket per connection. A certificate has
 * to be created before listening starts, because accepted sockets copy their TLS configuration
 * from it. Incoming bytes are buffered per socket until a request header is complete. A plain-text
 * CONNECT to the site turns the same socket into the server end of a TLS connection, and the
 * requests read from it afterwards are recorded, answered and followed by a disconnect.
 */
#include "fakevideosite.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace {

// The stand-in of the site's player script: a player whose methods record their calls in
// window.__calls, that reports itself ready soon after creation and answers getDuration.
const char playerScript[] = R"JS(
window.__calls = [];
window.__options = null;
window.YT = {
    Player: function (elementId, options) {
        var self = this;
        window.__options = options;
        ["playVideo", "pauseVideo", "stopVideo", "loadVideoById", "seekTo", "setVolume",
         "mute"].forEach(function (name) {
            self[name] = function () {
                window.__calls.push({ "name": name, "args": Array.prototype.slice.call(arguments) });
            };
        });
        self.getDuration = function () {
            window.__calls.push({ "name": "getDuration", "args": [] });
            return 212;
        };
        self.echo = function () {
            var args = Array.prototype.slice.call(arguments);
            window.__calls.push({ "name": "echo", "args": args });
            return args.map(function (value) { return typeof value; }).join(",");
        };
        setTimeout(function () { options.events.onReady({ "target": self }); }, 50);
    }
};
window.onYouTubeIframeAPIReady();
)JS";

} // namespace

FakeVideoSite::FakeVideoSite(QObject *parent)
    : QTcpServer(parent)
{ }

// Replaces the base class's plain QTcpSocket with one that can switch to TLS later. The new socket
// is served through its signals and is not queued as a pending connection.
void FakeVideoSite::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(m_configuration);
    connect(socket, &QIODevice::readyRead, this, [this, socket] { serve(socket); });
    // Deletion is deferred because the signal can arrive while serve() is still working on this
    // socket.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
}

// A certificate made for this run only, for the site's host name.
bool FakeVideoSite::createCertificate()
{
    if (!m_dir.isValid())
        return false;
    const QString key = m_dir.filePath("key.pem");
    const QString certificate = m_dir.filePath("cert.pem");
    // Blocks until openssl has ended. A program that cannot be started gives a negative status, so
    // a missing openssl fails here too. "-nodes" leaves the key without a passphrase, which lets
    // QSslKey read it directly.
    const int status = QProcess::execute("openssl", {
        "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
        "/CN=www.youtube.com", "-keyout", key, "-out", certificate });
    if (status != 0)
        return false;
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_configuration = configuration;
    return true;
}

bool FakeVideoSite::start()
{
    // Port 0 lets the system pick a free port; the caller reads it from serverPort() afterwards.
    return createCertificate() && listen(QHostAddress::LocalHost, 0);
}

void FakeVideoSite::serve(QSslSocket *socket)
{
    // A header may arrive in several pieces, so the bytes so far are kept on the socket itself and
    // joined with the new ones.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    const int headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    socket->setProperty("received", received.mid(headerEnd + 4));
    // "GET /iframe_api HTTP/1.1" gives the method "GET" and the target "/iframe_api"; value()
    // yields an empty array where a part is missing.
    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    const QByteArray method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);

    // The tunnel to the site: from here on the browser speaks TLS to "the site".
    if (method == "CONNECT" && !socket->isEncrypted()) {
        const bool toSite = target == "www.youtube.com:443";
        // The reply has to be written before encryption starts, since the browser reads it in
        // plain text and only then begins the handshake.
        socket->write(toSite ? "HTTP/1.1 200 Connection established\r\n\r\n"
                             : "HTTP/1.1 403 Forbidden\r\n\r\n");
        if (toSite)
            socket->startServerEncryption();
        else
            socket->disconnectFromHost();
        return;
    }

    m_requests.append(QString::fromUtf8(target));
    emit requestsChanged();
    const bool found =
            socket->isEncrypted() && target == "/iframe_api" && m_playerScriptAvailable;
    const QByteArray body = found ? QByteArray(playerScript) : QByteArray("not found");
    QByteArray response = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    response += found ? "Content-Type: application/javascript\r\n"
                      : "Content-Type: text/plain\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += body;
    socket->write(response);
    // Closes only after the pending response bytes have been written.
    socket->disconnectFromHost();
}
