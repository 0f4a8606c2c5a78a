#include "singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
// No request is longer; a peer that sends more without a line's end is not ours.
constexpr qint64 kLongestRequest = 64;

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

// Named after the data folder, so that each profile has its own; in the user's runtime
// folder, which only that user can enter, where there is one.
QString serverNameFor(const QString &dataFolder)
{
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(dataFolder),
                                                    QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(24);
    QString application = QCoreApplication::applicationName().toLower();
    if (application.isEmpty())
        application = QStringLiteral("application");
    const QString name = application + QLatin1Char('-') + QString::fromLatin1(key);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

qint64 remaining(const QElapsedTimer &clock, int patienceMs)
{
    return qMax<qint64>(0, patienceMs - clock.elapsed());
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent),
      m_lockPath(QDir(dataFolder).filePath(QStringLiteral("instance.lock"))),
      m_lock(m_lockPath)
{
    // A first start finds no folder yet; a later one finds it, and this writes nothing.
    QDir().mkpath(dataFolder);
    // The owner holds the lock for as long as it runs, which may be weeks: the lock is stale
    // only once its process is gone (a crash, a kill), never by its age. A lock judged by its
    // age would also have a later start make a removal lock beside it, in the profile.
    m_lock.setStaleLockTime(0);
    m_serverName = serverNameFor(canonicalFolder(dataFolder));
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: once the lock is free, the next owner's socket may
    // take the same name, and closing this one afterwards would remove it.
    delete m_server;
    m_server = nullptr;
    m_lock.unlock();
}

SingleInstance::Claim SingleInstance::claim(int patienceMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // A lock left by a process that is gone is taken over here.
        if (m_lock.tryLock(0)) {
            // Its text names this machine and process; like the stores, it is the user's alone.
            QFile::setPermissions(m_lockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            listen();
            return Claim::Owner;
        }
        // A folder that takes no lock (read-only, full) guards nothing; refusing to start
        // would lock the user out of the application.
        if (m_lock.error() != QLockFile::LockFailedError) {
            qWarning("The profile's lock cannot be made; another start on it is not noticed.");
            return Claim::Owner;
        }
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(remaining(clock, patienceMs))))
            return askOwner(socket, int(remaining(clock, patienceMs)));
        if (clock.elapsed() >= patienceMs)
            return Claim::Unanswered;
        // The owner takes the lock a moment before it listens.
        QThread::msleep(50);
    }
}

SingleInstance::Claim SingleInstance::askOwner(QLocalSocket &socket, int patienceMs)
{
    QElapsedTimer clock;
    clock.start();
    socket.write(kShow);
    if (!socket.waitForBytesWritten(patienceMs))
        return Claim::Unanswered;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kLongestRequest
            || !socket.waitForReadyRead(int(remaining(clock, patienceMs))))
            return Claim::Unanswered;
    }
    return socket.readLine() == kShown ? Claim::Forwarded : Claim::Unanswered;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // With an access option, the server is made in a private folder and moved to its name,
    // over a socket that an owner killed earlier left behind.
    if (!m_server->listen(m_serverName)) {
        qWarning("Another start on this profile cannot reach this one: %s",
                 qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto read = [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestRequest)
                socket->abort();
            return;
        }
        // The request is answered even when its sender has given up waiting: the window is
        // shown all the same.
        if (socket->readLine() == kShow) {
            emit activationRequested();
            socket->write(kShown);
        }
        socket->disconnectFromServer();
        // A sender that has gone already announces no disconnection.
        if (socket->state() == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    };
    connect(socket, &QLocalSocket::readyRead, socket, read);
    // What arrived before this socket was taken from the server.
    read();
}
