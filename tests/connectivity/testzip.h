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
    };

    static QByteArray build(const QList<Entry> &entries, const QString &scratchPath);
};
