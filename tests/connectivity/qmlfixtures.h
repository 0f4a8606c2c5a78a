/*
 * Gives QML callable names over the inherited server methods and turns script strings into UTF-8
 * bytes on the way in. Routes, recorded requests and received texts stay in the base classes.
 */
#pragma once

#include "downloadserver.h"
#include "rawwebsocketpeer.h"

#include <QTemporaryDir>
#include <QVariantMap>

// The servers of the C++ tests, made declarable for the QML suites.
class QmlDownloadServer : public DownloadServer
{
    Q_OBJECT

public:
    explicit QmlDownloadServer(QObject *parent = nullptr);

    Q_INVOKABLE QString urlFor(const QString &path) const { return url(path); }
    Q_INVOKABLE void serveText(const QString &path, const QString &text);
    Q_INVOKABLE void serveZip(const QString &path, const QVariantMap &files);
    Q_INVOKABLE void serveError(const QString &path, int status);
    Q_INVOKABLE int requestCount() const { return int(requests().size()); }

private:
    // Holds the archive file that serveZip writes and reads back; the folder is deleted together
    // with the server.
    QTemporaryDir m_scratch;
};

class QmlWebSocketPeer : public RawWebSocketPeer
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(int pingCount READ pings NOTIFY pingReceived)

public:
    explicit QmlWebSocketPeer(QObject *parent = nullptr);

    Q_INVOKABLE void send(const QString &text) { sendText(text.toUtf8()); }
    Q_INVOKABLE QStringList received() const { return textMessages(); }
};
