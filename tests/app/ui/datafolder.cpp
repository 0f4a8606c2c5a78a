/*
 * Mounts a 4 MB tmpfs inside a temporary directory and moves the engine's offline storage onto it.
 * A non-empty m_point means the mount succeeded, and both filling and unmounting depend on it.
 */
#include "datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlEngine>

DataFolder::DataFolder(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
}

DataFolder::~DataFolder()
{
    // Runs before m_root is destroyed, so the file system is detached before the temporary
    // directory is removed; -l detaches it even while files on it are open.
    if (!m_point.isEmpty())
        QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), m_point });
}

QString DataFolder::mount()
{
    if (!m_point.isEmpty())
        return m_point;
    m_root = std::make_unique<QTemporaryDir>();
    const QString point = m_root->filePath(QStringLiteral("data"));
    if (!m_engine || !QDir().mkpath(point)
        || QProcess::execute(QStringLiteral("mount"),
                             { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=4m,mode=0700"), QStringLiteral("tmpfs"),
                               point })
                != 0)
        return QString();
    m_point = point;
    m_engine->setOfflineStoragePath(point + QStringLiteral("/storage"));
    return m_point;
}

bool DataFolder::setFull(bool full)
{
    if (m_point.isEmpty())
        return false;
    const QString filler = m_point + QStringLiteral("/filler");
    if (!full)
        return !QFileInfo::exists(filler) || QFile::remove(filler);
    QFile file(filler);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk(4096, 'x');
    // QFile buffers writes, so the flush in each round is what reveals a full file system; at 4096
    // bytes a round, 4 MB allows at most 1024 successful rounds.
    while (file.write(chunk) == chunk.size() && file.flush()) { }
    file.close();
    // Not even a page more fits.
    QFile probe(m_point + QStringLiteral("/probe"));
    const bool fits = probe.open(QIODevice::WriteOnly) && probe.write(chunk) == chunk.size()
            && probe.flush();
    probe.remove();
    return !fits;
}
