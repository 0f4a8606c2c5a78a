#pragma once

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>
#include <QWaitCondition>

#include <map>
#include <memory>

class QQmlEngine;

// The files behind the QML module's key/value stores (Storage), which Qt's local storage keeps
// under the engine's offline storage path: they are kept for the user's eyes only, and a store
// that can no longer be read is moved aside under a name that says so (never deleted), so that
// a fresh one can start with whatever could still be read of the old one.
class StorageFiles : public QObject
{
    Q_OBJECT

public:
    explicit StorageFiles(QQmlEngine *engine, QObject *parent = nullptr);
    // Waits for the writes in the background to end: what they hold reaches the disk.
    ~StorageFiles() override;

    // Makes the store's files private (0600) and its folders private (0700) as far as they lie
    // inside the application's data folder, creating the folders when they are missing. Cheap
    // enough to call at every opening.
    Q_INVOKABLE void protect(const QString &databaseName) const;

    // Runs `statements` in one write transaction on the store's connection (the one Qt's local
    // storage keeps for it, opened before) and commits it. Each statement is a map: `sql`, the
    // `values` it binds, and `changesRow` when it must change a row. Returns "" once the commit
    // is on disk; otherwise the database's words for the first thing that failed, with
    // nothing of the transaction left. A store another process holds is waited for up to
    // busyWaitMs, reads on the connection alike. Waits first for the writes in the background
    // of the same store to end, so that its writes reach the disk in the order they were asked
    // for; those of other stores go on meanwhile.
    Q_INVOKABLE QString write(const QString &databaseName, const QVariantList &statements);

    // Writes in the background: the same transaction as write() runs on a thread of its own,
    // over a connection of its own, while the caller goes on. Each is one of these states:
    //   queued    writeInBackground returned its ticket (a number above 0, never reused in
    //             the process); the writes of one store run one at a time, in the order they
    //             were asked for, and before any write() or move aside of that store, and any
    //             read of the `keys` they write (waitForBackgroundWritesOf), that comes after
    //             them. The writes of different stores do not wait for each other.
    //   ended     on disk, or failed with nothing of it on disk; its outcome waits to be taken
    //             and backgroundWritesEnded() is emitted (queued, to this object's thread)
    //   taken     takeBackgroundOutcomes() handed its outcome on, once
    // `keys` are the keys the statements write; none given counts as every key of the store.
    // A crash ends a queued write as SQLite ends any transaction: all of it on disk or none.
    Q_INVOKABLE int writeInBackground(const QString &databaseName,
                                      const QVariantList &statements,
                                      const QStringList &keys = QStringList());
    // Returns once every write in the background of the store `databaseName` asked for so far
    // has ended; with no name, of every store.
    Q_INVOKABLE void waitForBackgroundWrites(const QString &databaseName = QString());
    // Returns once every write in the background asked for so far that writes `key` of the
    // store `databaseName` has ended: what a read of it must see.
    Q_INVOKABLE void waitForBackgroundWritesOf(const QString &databaseName, const QString &key);
    // The outcomes of those of `tickets` that ended and were not taken yet: ticket (as text) to
    // "" (on disk) or the database's words for what failed.
    Q_INVOKABLE QVariantMap takeBackgroundOutcomes(const QVariantList &tickets);

    static constexpr int busyWaitMs = 2000;

    // Why an operation on the store failed, from the local storage's error text and the state
    // of the store's files: "damaged" (the store cannot be read), "readonly" (its folder cannot
    // be written or created), "full" (no space left), "locked" (another connection holds the
    // store while it writes) or "failed" (anything else, a stored value that SQLite's JSON
    // functions cannot read included: the file is sound).
    Q_INVOKABLE QString classify(const QString &databaseName, const QString &errorText) const;

    // Moves the store's database, its description and its journals aside, closing the
    // connection the local storage keeps to them. Returns the new path of the database file,
    // or "" when nothing was moved.
    Q_INVOKABLE QString moveAside(const QString &databaseName);

    // The rows of a moved-aside store that can still be read: key to stored text.
    Q_INVOKABLE QVariantMap readableRows(const QString &databaseFile) const;

    // Grows each time the store is moved aside: handles opened before lead to the old files.
    Q_INVOKABLE int generation(const QString &databaseName) const;
    // Where the store was last moved aside in this process ("" while it was not), whichever
    // of the objects sharing it found it damaged.
    Q_INVOKABLE QString movedAsidePath(const QString &databaseName) const;

    static bool isDamageText(const QString &errorText);

signals:
    // Writes in the background ended since; their outcomes wait to be taken.
    void backgroundWritesEnded();
    // A caller is about to wait for writes in the background of the store `databaseName`
    // that have not ended: emitted in the caller's thread before it blocks.
    void backgroundWriteAwaited(const QString &databaseName);

private:
    struct PendingWrite
    {
        QString databaseName;
        QStringList keys; // empty: every key
    };

    QString basePath(const QString &databaseName) const;
    QString privateRoot() const;
    QThreadPool *writer(const QString &databaseName);
    // Waits while a write in the background that `concerns` has not ended.
    template<typename Concerns>
    void waitWhilePending(const QString &databaseName, Concerns concerns);

    QPointer<QQmlEngine> m_engine;
    QHash<QString, int> m_generations;
    QHash<QString, QString> m_movedAside;
    // One thread per store, so that the writes in the background of a store run in order and
    // those of one store never wait behind another's.
    std::map<QString, std::unique_ptr<QThreadPool>> m_writers;
    QMutex m_outcomesMutex;
    QWaitCondition m_writeEnded;
    // Writes in the background queued and not ended, by ticket, and the outcomes not taken yet.
    QMap<int, PendingWrite> m_pending;
    QHash<int, QString> m_outcomes;
    int m_lastTicket = 0;
};
