#include "testzip.h"

#include <QFile>

#include <zip.h>

QByteArray TestZip::build(const QList<Entry> &entries, const QString &scratchPath)
{
    QFile::remove(scratchPath);
    zipFile archive = zipOpen(QFile::encodeName(scratchPath).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return QByteArray();
    for (const Entry &entry : entries) {
        zip_fileinfo info {};
        const uLong unixHost = 3;
        uLong mode = entry.name.endsWith('/') ? 040755 : 0100644;
        if (entry.symbolicLink)
            mode = 0120777;
        info.external_fa = mode << 16;
        const int method = entry.stored ? 0 : Z_DEFLATED;
        const int level = entry.stored ? 0 : Z_DEFAULT_COMPRESSION;
        zipOpenNewFileInZip4(archive, entry.name.constData(), &info, nullptr, 0, nullptr, 0,
                             nullptr, method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                             Z_DEFAULT_STRATEGY, nullptr, 0, (unixHost << 8) | 20, 0);
        if (!entry.data.isEmpty())
            zipWriteInFileInZip(archive, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
    QFile file(scratchPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
