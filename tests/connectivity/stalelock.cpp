#include "stalelock.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>

bool StaleLock::leave(const QString &path)
{
    // The lock's own contents (process, host, boot), with the process swapped for one that
    // has run and ended.
    QByteArray contents;
    {
        QLockFile own(path);
        if (!own.tryLock(0))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        contents = file.readAll();
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForStarted())
        return false;
    const qint64 pid = ended.processId();
    if (!ended.waitForFinished())
        return false;
    const int firstLineEnd = contents.indexOf('\n');
    if (firstLineEnd <= 0)
        return false;
    contents.replace(0, firstLineEnd, QByteArray::number(pid));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}
