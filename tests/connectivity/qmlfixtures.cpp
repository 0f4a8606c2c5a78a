/*
 * Feeds the C++ test servers from QML. Both constructors start listening at once, text and file
 * maps become byte bodies for the route table, and a startup hook registers the two types while
 * the application object is being built, before a suite's import asks for them.
 */
#include "qmlfixtures.h"

#include "testzip.h"

#include <QCoreApplication>
#include <QQmlEngine>

QmlDownloadServer::QmlDownloadServer(QObject *parent)
    : DownloadServer(parent)
{
    start();
}

void QmlDownloadServer::serveText(const QString &path, const QString &text)
{
    serve(path, text.toUtf8());
}

void QmlDownloadServer::serveZip(const QString &path, const QVariantMap &files)
{
    QList<TestZip::Entry> entries;
    // QVariantMap iterates in key order, so the archive's entries are sorted by name.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries.append({ it.key().toUtf8(), it.value().toString().toUtf8() });
    serve(path, TestZip::build(entries, m_scratch.filePath(QStringLiteral("qml.zip"))));
}

void QmlDownloadServer::serveError(const QString &path, int status) { serveStatus(path, status); }

QmlWebSocketPeer::QmlWebSocketPeer(QObject *parent)
    : RawWebSocketPeer(parent)
{
    start();
}

static void registerConnectivityFixtures()
{
    qmlRegisterType<QmlDownloadServer>("ConnectivityFixtures", 1, 0, "DownloadServer");
    qmlRegisterType<QmlWebSocketPeer>("ConnectivityFixtures", 1, 0, "WebSocketPeer");
}
Q_COREAPP_STARTUP_FUNCTION(registerConnectivityFixtures)
