#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds zip archives at test time with minizip: deflated or stored entries, directory
// entries (names ending in "/") and entries marked as Unix symbolic links.
class TestZip
{
public:
    struct Entry
    {
        QByteArray name;
        QByteArray data;
        bool symbolicLink = false;
        bool stored = false;
        // zlib's level for a deflated entry; -1 is zlib's default, 9 what "zip -9" uses.
        int level = -1;
        // Encrypts the entry with zip's traditional cipher when not empty.
        QByteArray password = {};
    };

    static QByteArray build(const QList<Entry> &entries, const QString &scratchPath);
    // Rewrites the uncompressed size that the local header and the central directory declare
    // for every entry, as a forged or cut archive would.
    static QByteArray withDeclaredSize(QByteArray archive, quint32 size);
    // The compressed size that the central directory declares for the first entry.
    static quint32 compressedSize(const QByteArray &archive);
};
