#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Damage done to a local store's files between two runs, the way a crash, a full disk, a
// restored backup or another program may leave them. `base` is the store's path without the
// ".sqlite" and ".ini" suffixes.
namespace StoreDamage {

// The kinds of damage; the stores whose description file alone is damaged can still be read.
inline QStringList kinds()
{
    return { "cut", "garbage", "folder", "description garbage",
             "description of another version", "description missing" };
}

inline bool leavesRowsReadable(const QString &kind)
{
    return kind.startsWith(QLatin1String("description"));
}

inline bool overwrite(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(content) == content.size();
}

inline bool apply(const QString &kind, const QString &base)
{
    const QString database = base + QLatin1String(".sqlite");
    const QString description = base + QLatin1String(".ini");
    if (kind == QLatin1String("cut"))
        return QFile::resize(database, 1000);
    if (kind == QLatin1String("garbage")) {
        QByteArray noise(int(QFileInfo(database).size()), '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        return overwrite(database, noise);
    }
    if (kind == QLatin1String("folder"))
        return QFile::remove(database) && QDir().mkdir(database);
    if (kind == QLatin1String("description garbage"))
        return overwrite(description, "\x01\x02[[[not a description\n=");
    if (kind == QLatin1String("description of another version"))
        return overwrite(description, "[General]\nVersion=7.0\nName=x\n");
    if (kind == QLatin1String("description missing"))
        return QFile::remove(description);
    return false;
}

// The store of the given database name under a data folder, found by the file name Qt's local
// storage gives it.
inline QString findBase(const QString &dataHome, const QString &databaseName)
{
    const QString file = QString::fromLatin1(
            QCryptographicHash::hash(databaseName.toUtf8(), QCryptographicHash::Md5).toHex());
    QStringList pending{ dataHome };
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        if (QFileInfo(dir.filePath(file + QLatin1String(".sqlite"))).exists())
            return dir.filePath(file);
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            pending << dir.filePath(sub);
    }
    return QString();
}

// The files a store was moved aside to.
inline QStringList movedAside(const QString &base)
{
    const QFileInfo info(base);
    return info.absoluteDir().entryList({ info.fileName() + QLatin1String(".damaged-*.sqlite") },
                                        QDir::AllEntries | QDir::System);
}

} // namespace StoreDamage
