/*
 * Speaks web socket framing by hand over the newest TCP connection. Arriving bytes gather in
 * m_buffer and are read as an HTTP request until the handshake is done, afterwards as frames.
 * Socket, buffer and open flag start over with each connection, while counters and texts run on.
 */
#include "rawwebsocketpeer.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpSocket>

namespace {

// The fixed GUID of RFC 6455, hashed behind the client's key to make the accept value.
const QByteArray kHandshakeGuid = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

} // namespace

RawWebSocketPeer::RawWebSocketPeer(QObject *parent)
    : QTcpServer(parent)
{ }

bool RawWebSocketPeer::start() { return listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }

QString RawWebSocketPeer::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1/").arg(serverPort());
}

void RawWebSocketPeer::sendText(const QByteArray &text) { writeFrame(0x1, text); }

void RawWebSocketPeer::dropConnection()
{
    if (m_socket)
        m_socket->abort();
}

void RawWebSocketPeer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    ++m_connections;
    m_socket = socket;
    m_buffer.clear();
    m_open = false;
    connect(socket, &QTcpSocket::readyRead, this, &RawWebSocketPeer::readFrom);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void RawWebSocketPeer::readFrom()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    if (!m_open && !readHandshake())
        return;
    // One read can bring several frames, or a frame right behind the handshake. The loop ends at
    // an incomplete frame or a close.
    while (m_open && readFrame()) { }
}

bool RawWebSocketPeer::readHandshake()
{
    const int end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    QByteArray key;
    for (const QByteArray &line : m_buffer.left(end).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("sec-websocket-key:"))
            key = trimmed.mid(int(qstrlen("sec-websocket-key:"))).trimmed();
    }
    // Cuts off the request and its four-byte blank line; frame bytes behind it stay for readFrame.
    m_buffer.remove(0, end + 4);
    const QByteArray accept
        = QCryptographicHash::hash(key + kHandshakeGuid, QCryptographicHash::Sha1).toBase64();
    m_socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                    "Connection: Upgrade\r\nSec-WebSocket-Accept: "
                    + accept + "\r\n\r\n");
    m_open = true;
    emit handshakeDone();
    return true;
}

bool RawWebSocketPeer::readFrame()
{
    if (m_buffer.size() < 2)
        return false;
    const quint8 opcode = quint8(m_buffer.at(0)) & 0x0f;
    const bool masked = quint8(m_buffer.at(1)) & 0x80;
    quint64 length = quint8(m_buffer.at(1)) & 0x7f;
    int offset = 2;
    if (length == 126) {
        if (m_buffer.size() < 4)
            return false;
        // The 16-bit length is big-endian: bytes 0x01 0x2c give 300.
        length = (quint64(quint8(m_buffer.at(2))) << 8) | quint8(m_buffer.at(3));
        offset = 4;
    } else if (length == 127) {
        if (m_buffer.size() < 10)
            return false;
        length = 0;
        for (int i = 0; i < 8; ++i)
            length = (length << 8) | quint8(m_buffer.at(2 + i));
        offset = 10;
    }
    const int maskOffset = offset;
    if (masked)
        offset += 4;
    // Nothing has been taken from the buffer yet, so the next read can start this frame again from
    // its first byte.
    if (quint64(m_buffer.size()) < offset + length)
        return false;
    QByteArray payload = m_buffer.mid(offset, int(length));
    if (masked) {
        // The four mask bytes repeat over the payload: byte 5 is combined with mask byte 1.
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(payload.at(i) ^ m_buffer.at(maskOffset + (i % 4)));
    }
    m_buffer.remove(0, offset + int(length));

    switch (opcode) {
    case 0x1:
        m_texts.append(QString::fromUtf8(payload));
        break;
    case 0x8:
        // A close is answered with the same payload before the TCP connection ends.
        writeFrame(0x8, payload);
        m_socket->disconnectFromHost();
        m_open = false;
        return false;
    case 0x9:
        ++m_pings;
        if (m_answerPings)
            writeFrame(0xA, payload);
        emit pingReceived();
        break;
    default:
        break;
    }
    return true;
}

void RawWebSocketPeer::writeFrame(quint8 opcode, const QByteArray &payload)
{
    if (!m_socket)
        return;
    QByteArray frame;
    // 0x80 marks a final frame, so each message goes out in one piece. The mask bit stays clear,
    // as the protocol demands of a server.
    frame.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        frame.append(char(payload.size()));
    } else {
        frame.append(char(126));
        frame.append(char((payload.size() >> 8) & 0xff));
        frame.append(char(payload.size() & 0xff));
    }
    frame.append(payload);
    m_socket->write(frame);
}
