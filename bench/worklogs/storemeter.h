#pragma once

#include <QObject>

// What the local store wrote, counted below it: bytes and syncs by a file layer placed in
// front of SQLite's default one, committed transactions by a hook on each open connection.
// The figures cover everything the process stores through SQLite, counted from the moment
// the meter was installed.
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
    // Commits of write transactions on the connections hooked so far.
    int transactions() const;

    // The process's resident memory now, in bytes.
    Q_INVOKABLE double residentBytes() const;

    // The size of the database files of the connections hooked so far, in bytes.
    Q_INVOKABLE double storedBytes() const;

    // Hooks the connections opened since the last call; returns how many are hooked.
    Q_INVOKABLE int hookConnections();
};
