#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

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

    // Makes the store's files private (0600) and its folders private (0700) as far as they lie
    // inside the application's data folder, creating the folders when they are missing. Cheap
    // enough to call at every opening.
    Q_INVOKABLE void protect(const QString &databaseName) const;

    // Runs `statements` in one write transaction on the store's connection (the one Qt's local
    // storage keeps for it, opened before) and commits it. Each statement is a map: `sql`, the
    // `values` it binds, and `changesRow` when it must change a row. Returns "" once the commit
    // is on disk; otherwise the database's words for the first thing that failed, with
    // nothing of the transaction left. A store another process holds is waited for up to
    // busyWaitMs, reads on the connection alike.
    Q_INVOKABLE QString write(const QString &databaseName, const QVariantList &statements) const;

    static constexpr int busyWaitMs = 2000;

    // Why an operation on the store failed, from the local storage's error text and the state
    // of the store's files: "damaged" (the store cannot be read), "readonly" (its folder cannot
    // be written or created), "full" (no space left), "locked" (another connection holds the
    // store while it writes) or "failed" (anything else).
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

private:
    QString basePath(const QString &databaseName) const;
    QString privateRoot() const;

    QPointer<QQmlEngine> m_engine;
    QHash<QString, int> m_generations;
    QHash<QString, QString> m_movedAside;
};
