#pragma once

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A web socket server on 127.0.0.1 written on a plain TCP server, so that a test decides
// whether pings get a pong (Qt's own sockets always answer them). It speaks just enough of
// the protocol: the opening handshake, text, ping, pong and close frames.
class RawWebSocketPeer : public QTcpServer
{
    Q_OBJECT

public:
    explicit RawWebSocketPeer(QObject *parent = nullptr);

    bool start();
    QString url() const;

    void setAnswerPings(bool answer) { m_answerPings = answer; }
    int pings() const { return m_pings; }
    int connections() const { return m_connections; }
    QStringList textMessages() const { return m_texts; }
    void sendText(const QByteArray &text);
    // Drops the TCP connection without a close frame.
    void dropConnection();

signals:
    void pingReceived();
    void handshakeDone();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom();
    bool readHandshake();
    bool readFrame();
    void writeFrame(quint8 opcode, const QByteArray &payload);

    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    bool m_open = false;
    bool m_answerPings = true;
    int m_pings = 0;
    int m_connections = 0;
    QStringList m_texts;
};
