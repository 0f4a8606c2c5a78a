#pragma once

#include <QObject>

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

    // Notes the database files of the connections opened since the last call (for
    // storedBytes); returns how many connections are noted.
    Q_INVOKABLE int hookConnections();
};
