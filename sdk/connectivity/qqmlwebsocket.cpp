/*
 * Wraps a QWebSocket so that its state, errors and keep-alive show up as properties. There is no
 * socket until componentComplete; before that the property setters only record values and announce
 * them. From then on the socket's signals drive setStatus, which also clears the error text. The
 * keep-alive is a loop between ping and pongTimeout around one single-shot timer.
 */
#include "qqmlwebsocket.h"

#include <QWebSocket>
#include <QWebSocketProtocol>

QQmlWebSocket::QQmlWebSocket(QObject *parent)
    : QObject(parent)
{
    m_pongTimer.setSingleShot(true);
    connect(&m_pongTimer, &QTimer::timeout, this, &QQmlWebSocket::pongTimeout);
}

QQmlWebSocket::~QQmlWebSocket()
{
    // The socket's state signals must not reach a half-destroyed item while it goes down.
    if (m_webSocket)
        m_webSocket->disconnect(this);
}

qint64 QQmlWebSocket::sendTextMessage(const QString &message)
{
    if (m_status != Open) {
        // Set before the status, so that a statusChanged handler already reads the reason.
        setErrorString(tr("Messages can only be sent when the socket is open."));
        setStatus(Error);
        return 0;
    }
    return m_webSocket->sendTextMessage(message);
}

int QQmlWebSocket::closeCode() const
{
    // Before the socket exists nothing has been closed yet; normal closure is the neutral code.
    return m_webSocket ? int(m_webSocket->closeCode()) : int(QWebSocketProtocol::CloseCodeNormal);
}

QString QQmlWebSocket::closeReason() const
{
    return m_webSocket ? m_webSocket->closeReason() : QString();
}

void QQmlWebSocket::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    if (m_webSocket && m_status == Open)
        m_webSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    m_url = url;
    emit urlChanged();
    // Without a socket the url is only stored; componentComplete opens it if active is set.
    if (m_webSocket)
        openUrl(m_url);
}

void QQmlWebSocket::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(m_active);
    if (!m_componentCompleted)
        return;
    if (!m_active) {
        if (m_webSocket)
            m_webSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    } else if (m_url.isValid()) {
        openUrl(m_url);
    }
}

void QQmlWebSocket::setTimeoutMs(int timeoutMs)
{
    if (timeoutMs == m_timeoutMs)
        return;
    m_timeoutMs = timeoutMs;
    // Starts the keep-alive if the socket is open and no round is running. A running round keeps
    // its old interval, so a change from 30000 to 5000 takes effect with the next ping.
    ping();
    emit timeoutMsChanged();
}

void QQmlWebSocket::classBegin()
{
    // The fields are assigned directly, so no change signals go out. The text stays until the
    // first change to a status other than Error clears it.
    m_componentCompleted = false;
    m_errorString = tr("QQmlWebSocket is not ready.");
    m_status = Closed;
}

void QQmlWebSocket::componentComplete()
{
    // The signals are connected before the url is opened, so no state change is missed.
    m_webSocket = std::make_unique<QWebSocket>(QString(), QWebSocketProtocol::Version13);
    connect(m_webSocket.get(), &QWebSocket::textMessageReceived, this,
            &QQmlWebSocket::textMessageReceived);
    connect(m_webSocket.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &QQmlWebSocket::onError);
    connect(m_webSocket.get(), &QWebSocket::stateChanged, this, &QQmlWebSocket::onStateChanged);
    connect(m_webSocket.get(), &QWebSocket::pong, this, &QQmlWebSocket::pongReceived);
    m_componentCompleted = true;
    if (m_active && m_url.isValid())
        openUrl(m_url);
}

void QQmlWebSocket::onError(QAbstractSocket::SocketError error)
{
    Q_UNUSED(error)
    setErrorString(m_webSocket->errorString());
    // Lasts until the next state change, which maps to another status and clears the text.
    setStatus(Error);
}

void QQmlWebSocket::onStateChanged(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState:
        setStatus(Closed);
        break;
    case QAbstractSocket::ConnectedState:
        // Must precede ping, which does nothing unless the status is Open.
        setStatus(Open);
        ping();
        break;
    case QAbstractSocket::ClosingState:
        setStatus(Closing);
        break;
    default:
        setStatus(Connecting);
        break;
    }
}

void QQmlWebSocket::pongReceived() { m_pongReceived = true; }

// With a timeoutMs of 5000, a ping at 0 ms answered at 40 ms leads to the next ping at 5000; if
// that one gets no pong, the connection is dropped at 10000.
void QQmlWebSocket::pongTimeout()
{
    if (m_pongReceived) {
        ping();
        return;
    }
    qWarning() << "WebSocket: Timeout of" << m_timeoutMs << "ms reached. Disconnecting.";
    // Goes through setActive so that the property turns false and QML can reconnect by setting it
    // again.
    setActive(false);
}

void QQmlWebSocket::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (status != Error)
        setErrorString(QString());
    emit statusChanged(m_status);
}

void QQmlWebSocket::setErrorString(const QString &errorString)
{
    if (errorString == m_errorString)
        return;
    m_errorString = errorString;
    emit errorStringChanged(m_errorString);
}

void QQmlWebSocket::ping()
{
    // An active timer means a round is still waiting for its pong. Open also implies that the
    // socket exists, since only its state signal sets that status.
    if (m_status != Open || m_timeoutMs <= 0 || m_pongTimer.isActive())
        return;
    m_pongReceived = false;
    m_pongTimer.setInterval(m_timeoutMs);
    m_pongTimer.start();
    m_webSocket->ping(QByteArray());
}

void QQmlWebSocket::openUrl(const QUrl &url)
{
    // An item made outside QML never completes and so never has a socket to open.
    if (m_webSocket)
        m_webSocket->open(url);
}
