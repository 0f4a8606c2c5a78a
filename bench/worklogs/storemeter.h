#pragma once

#include <QObject>
#include <QVariantMap>

// What the local store wrote, counted below it by the tests' file layer in front of SQLite's
// default one (StoreCommits): bytes, syncs, and the commits the database files show. The
// figures cover everything the process stores through SQLite, counted from the moment the
// meter was installed.
class StoreMeter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double bytesWritten READ bytesWritten)
    Q_PROPERTY(int syncs READ syncs)
    Q_PROPERTY(int transactions READ transactions)

public:
    // Puts the counting file layer in front of the default one; call before any database opens.
    static void install();

    double bytesWritten() const;
    int syncs() const;
    // Commits of write transactions, as the database files show them.
    int transactions() const;

    // The process's resident memory now, in bytes.
    Q_INVOKABLE double residentBytes() const;

    // The size of the database files of the connections hooked so far, in bytes.
    Q_INVOKABLE double storedBytes() const;

    // Of the hooked database that stores `key`: {value: the stored value's size in bytes,
    // file: the database file's size in bytes}; empty when none stores it.
    Q_INVOKABLE QVariantMap storedValue(const QString &key) const;

    // Rebuilds the hooked databases at the size of what they hold (VACUUM): a store emptied
    // keeps its file at the largest size it had, which would pass from one stored size to the
    // next. False when one could not be rebuilt.
    Q_INVOKABLE bool compactStores() const;

    // The bytes this process caused to be written to storage (/proc/self/io write_bytes):
    // what reached the files, the journal's included, as the kernel counts it.
    Q_INVOKABLE double ioWriteBytes() const;

    // Notes the database files of the connections opened since the last call (for
    // storedBytes); returns how many connections are noted.
    Q_INVOKABLE int hookConnections();
};
