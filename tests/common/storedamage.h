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

// The kinds of damage. The stores whose description file alone is damaged can still be read,
// and so can one whose key index alone is: a scan of the table finds every row.
inline QStringList kinds()
{
    return { "cut", "garbage", "folder", "description garbage",
             "description of another version", "description missing", "key index" };
}

inline bool leavesRowsReadable(const QString &kind)
{
    return kind.startsWith(QLatin1String("description")) || kind == QLatin1String("key index");
}

// Bytes that are no part of any file format.
inline QByteArray noise(qint64 size)
{
    QByteArray bytes(int(size), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919 + 13) % 251);
    return bytes;
}

// Overwrites every page of the database's indexes with noise, leaving its tables whole. An
// index page is told by its first byte, the b-tree page type (2 interior, 10 leaf); the page
// size is in the file's header.
inline bool damageIndexes(const QString &database)
{
    QFile file(database);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    int pageSize = (uchar(header.at(16)) << 8) | uchar(header.at(17));
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512)
        return false;
    int damaged = 0;
    // Page 1 holds the schema; the indexes lie after it.
    for (qint64 offset = pageSize; offset + pageSize <= file.size(); offset += pageSize) {
        file.seek(offset);
        const char type = file.read(1).at(0);
        if (type != 2 && type != 10)
            continue;
        file.seek(offset);
        if (file.write(noise(pageSize)) != pageSize)
            return false;
        ++damaged;
    }
    return damaged > 0;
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
    if (kind == QLatin1String("garbage"))
        return overwrite(database, noise(QFileInfo(database).size()));
    if (kind == QLatin1String("folder"))
        return QFile::remove(database) && QDir().mkdir(database);
    if (kind == QLatin1String("description garbage"))
        return overwrite(description, "\x01\x02[[[not a description\n=");
    if (kind == QLatin1String("description of another version"))
        return overwrite(description, "[General]\nVersion=7.0\nName=x\n");
    if (kind == QLatin1String("description missing"))
        return QFile::remove(description);
    if (kind == QLatin1String("key index"))
        return damageIndexes(database);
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
