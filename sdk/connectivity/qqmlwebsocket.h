#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QUrl>

#include <memory>

class QWebSocket;

// A web socket client for QML. The socket is created only once the engine has set every
// declared property, so a declared url and active flag open exactly one connection. With a
// positive timeoutMs a ping goes out every timeoutMs and a missing pong drops the connection.
class QQmlWebSocket : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged)

public:
    enum Status : int { Connecting = 0, Open = 1, Closing = 2, Closed = 3, Error = 4 };
    Q_ENUM(Status)

    explicit QQmlWebSocket(QObject *parent = nullptr);
    ~QQmlWebSocket() override;

    Q_INVOKABLE qint64 sendTextMessage(const QString &message);
    Q_INVOKABLE int closeCode() const;
    Q_INVOKABLE QString closeReason() const;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    Status status() const { return m_status; }
    QString errorString() const { return m_errorString; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int timeoutMs);

    void classBegin() override;
    void componentComplete() override;

signals:
    void textMessageReceived(const QString &message);
    void statusChanged(QQmlWebSocket::Status status);
    void activeChanged(bool isActive);
    void errorStringChanged(const QString &errorString);
    void urlChanged();
    void timeoutMsChanged();

private slots:
    void onError(QAbstractSocket::SocketError error);
    void onStateChanged(QAbstractSocket::SocketState state);
    void pongReceived();
    void pongTimeout();

private:
    void setStatus(Status status);
    void setErrorString(const QString &errorString);
    void ping();
    void openUrl(const QUrl &url);

    std::unique_ptr<QWebSocket> m_webSocket;
    Status m_status = Closed;
    QUrl m_url;
    bool m_active = false;
    bool m_componentCompleted = true;
    bool m_pongReceived = false;
    int m_timeoutMs = 0;
    QString m_errorString;
    QTimer m_pongTimer;
};
