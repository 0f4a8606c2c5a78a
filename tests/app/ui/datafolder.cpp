#include "datafolder.h"

#include <QDir>
#include <QProcess>
#include <QQmlEngine>

DataFolder::DataFolder(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
}

DataFolder::~DataFolder()
{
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

bool DataFolder::setWritable(bool writable)
{
    return !m_point.isEmpty()
            && QProcess::execute(QStringLiteral("mount"),
                                 { QStringLiteral("-o"),
                                   writable ? QStringLiteral("remount,rw")
                                            : QStringLiteral("remount,ro"),
                                   m_point })
            == 0;
}
