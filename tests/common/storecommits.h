#pragma once

#include <QObject>
#include <QString>

// Write transactions committed to the key/value stores' database files, counted from outside
// the stores: SQLite keeps a change counter in the header of each database file (four bytes,
// big-endian, at offset 24) that every committed write transaction raises by one, whichever
// connection or process made it; a transaction rolled back leaves it as it was.
//
// `count` reads the counter from the file whenever it is asked. A file layer put in front of
// SQLite's default one (installFileLayer, before any database opens) reads the counter as a
// connection of this process, in any thread, lets go of its write lock: once the file holds
// the commit and before the connection returns from it. It counts the commits so seen, and
// ends the process at the one killAtCommit names; without the layer neither happens.
//
// The layer also counts what the process writes through SQLite (every file: databases,
// journals), for measurements, and can hold a write in the background (holdWriter).
//
// QML: `StoreCommits` in the module `SarvoStoreTest` 1.0.
class StoreCommits : public QObject
{
    Q_OBJECT

public:
    explicit StoreCommits(QObject *parent = nullptr);

    static void registerType();
    static void installFileLayer();

    // Since the layer was installed: bytes written, syncs, and commits seen as above.
    static qint64 layerBytesWritten();
    static int layerSyncs();
    static int layerCommits();

    // Committed write transactions of the store named `databaseName` (the configured
    // identifier, a hyphen and the Storage's databaseName); 0 while its file does not exist.
    Q_INVOKABLE int count(const QString &databaseName) const;

    // Ends the process (SIGKILL) as soon as the database file of the store `databaseName`
    // holds its commit `count`, in whichever thread made it, before the connection goes on.
    Q_INVOKABLE void killAtCommit(const QString &databaseName, int count);

    // The database file of the store named `databaseName`.
    Q_INVOKABLE QString file(const QString &databaseName) const;

    // Holds a write in the background of the store `databaseName` before it begins: the first
    // thread other than this one to open the store's database file through the layer waits
    // there, holding nothing of SQLite's, until releaseWriter() (or, so that a caller that
    // waits for it does not hang the test, until holdBoundMs passed; heldOut() then says so).
    // Puts the layer in front first where it is not: the writer's connections, opened for each
    // write, go through it.
    Q_INVOKABLE void holdWriter(const QString &databaseName);
    Q_INVOKABLE void releaseWriter();
    // Whether a held writer was let go by the bound rather than by releaseWriter().
    Q_INVOKABLE bool heldOut() const;
    static constexpr int holdBoundMs = 20000;
};
