#include "storagefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUuid>

#include <algorithm>

namespace {

constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerFolder
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// What Qt's local storage keeps beside each other for one store. The journals go first: one
// left behind by an interrupted move would be played into the fresh database.
const char *const storeSuffixes[] = { ".sqlite-journal", ".sqlite-wal", ".sqlite-shm",
                                      ".sqlite", ".ini" };

// Below this, SQLite cannot even grow its journal by a page or two.
constexpr qint64 nearlyFull = 64 * 1024;

// SQLite's words for a stored value its JSON functions cannot read: the value is at fault, not
// the file, which reads as ever.
bool isValueText(const QString &errorText)
{
    return errorText.contains(QLatin1String("malformed JSON"), Qt::CaseInsensitive);
}

bool isSQLiteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // what cannot be opened is the folder's business, not damage
    if (file.size() == 0)
        return true; // SQLite starts an empty file as a new database
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// Runs `statements` (see StorageFiles::write) in one transaction on `db` and commits it: "" once
// the commit is on disk, otherwise the first failure, with the transaction rolled back.
QString runTransaction(QSqlDatabase &db, const QVariantList &statements)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(StorageFiles::busyWaitMs));
    // The pages a changed or replaced value leaves are written over by the next one: zeroing
    // them first (SQLite as built here does at every change) writes the value once more, and
    // its journal with it. What free pages still hold is the user's alone, like the files.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA secure_delete = FAST"));
    if (!db.transaction())
        return db.lastError().text();
    QString failure;
    for (const QVariant &entry : statements) {
        const QVariantMap statement = entry.toMap();
        QSqlQuery query(db);
        if (!query.prepare(statement.value(QStringLiteral("sql")).toString())) {
            failure = query.lastError().text();
            break;
        }
        for (const QVariant &value : statement.value(QStringLiteral("values")).toList())
            query.addBindValue(value);
        if (!query.exec()) {
            failure = query.lastError().text();
            break;
        }
        if (statement.value(QStringLiteral("changesRow")).toBool()
            && query.numRowsAffected() < 1) {
            failure = QStringLiteral("no row written for key ")
                    + statement.value(QStringLiteral("values")).toList().value(0).toString();
            break;
        }
    }
    // A commit that fails (another process reads the store past the busy wait) leaves the
    // transaction open; SQLite may have ended it itself after an error (a full disk), and the
    // rollback's own complaint then says nothing new.
    if (failure.isEmpty() && !db.commit())
        failure = db.lastError().text();
    if (!failure.isEmpty())
        db.rollback();
    return failure;
}

} // namespace

StorageFiles::StorageFiles(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
}

StorageFiles::~StorageFiles()
{
    for (auto &writer : m_writers)
        writer.second->waitForDone();
}

QThreadPool *StorageFiles::writer(const QString &databaseName)
{
    std::unique_ptr<QThreadPool> &writer = m_writers[databaseName];
    if (!writer) {
        writer = std::make_unique<QThreadPool>();
        writer->setMaxThreadCount(1);
    }
    return writer.get();
}

QString StorageFiles::basePath(const QString &databaseName) const
{
    if (!m_engine)
        return QString();
    return m_engine->offlineStorageDatabaseFilePath(databaseName);
}

// Folders above the stores are made private only inside the application's own data folder:
// an offline storage path set elsewhere (a shared folder) keeps the permissions it has.
QString StorageFiles::privateRoot() const
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void StorageFiles::protect(const QString &databaseName) const
{
    const QString base = basePath(databaseName);
    if (base.isEmpty())
        return;
    const QString folder = QFileInfo(base).absolutePath();
    if (!QDir().mkpath(folder))
        return;
    const QString root = privateRoot();
    // Inside is judged by where a folder really lies: a link inside the data folder (to a
    // shared folder, say) is left alone, and so is everything reached through it.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    QString current = QDir::cleanPath(folder);
    // The store's folder and those above it up to the application's data folder. A folder
    // elsewhere (an offline storage path the caller chose) is the caller's: it keeps its mode.
    while (!current.isEmpty()) {
        const bool inside = !root.isEmpty()
                && (current == root || current.startsWith(root + QLatin1Char('/')));
        if (!inside)
            break;
        const QFileInfo info(current);
        const QString real = info.canonicalFilePath();
        if (!info.isSymLink() && !realRoot.isEmpty()
            && (real == realRoot || real.startsWith(realRoot + QLatin1Char('/'))))
            QFile::setPermissions(real, ownerFolder);
        if (current == root)
            break;
        const QString parent = info.absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    for (const char *suffix : storeSuffixes) {
        const QFileInfo file(base + QLatin1String(suffix));
        if (file.isFile() && !file.isSymLink())
            QFile::setPermissions(file.filePath(), ownerFile);
    }
}

bool StorageFiles::isDamageText(const QString &errorText)
{
    // SQLite's texts for a damaged or foreign file, and the local storage's for a description
    // file that does not describe the store.
    if (isValueText(errorText))
        return false;
    return errorText.contains(QLatin1String("malformed"), Qt::CaseInsensitive)
            || errorText.contains(QLatin1String("not a database"), Qt::CaseInsensitive)
            || errorText.contains(QLatin1String("version mismatch"), Qt::CaseInsensitive);
}

QString StorageFiles::classify(const QString &databaseName, const QString &errorText) const
{
    // Another connection in the middle of a write: nothing is wrong with the folder or the
    // files, and the same operation may well succeed a moment later.
    if (errorText.contains(QLatin1String("is locked"), Qt::CaseInsensitive))
        return QStringLiteral("locked");
    if (isValueText(errorText))
        return QStringLiteral("failed");
    if (errorText.contains(QLatin1String("readonly"), Qt::CaseInsensitive)
        || errorText.contains(QLatin1String("read-only"), Qt::CaseInsensitive))
        return QStringLiteral("readonly");
    if (errorText.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return QStringLiteral("full");
    if (isDamageText(errorText))
        return QStringLiteral("damaged");

    const QString base = basePath(databaseName);
    if (base.isEmpty())
        return QStringLiteral("failed");
    const QFileInfo database(base + QLatin1String(".sqlite"));
    const QFileInfo description(base + QLatin1String(".ini"));
    if ((database.exists() && !database.isFile())
        || (database.isFile() && !isSQLiteFile(database.filePath()))
        || (description.exists() && !description.isFile()))
        return QStringLiteral("damaged");
    const QFileInfo folder(database.absolutePath());
    if (!folder.isDir() || !folder.isWritable()
        || (database.exists() && !database.isWritable()))
        return QStringLiteral("readonly");
    const QStorageInfo volume(folder.absoluteFilePath());
    if (volume.isValid() && volume.bytesAvailable() < nearlyFull)
        return QStringLiteral("full");
    return QStringLiteral("failed");
}

QString StorageFiles::moveAside(const QString &databaseName)
{
    waitForBackgroundWrites(databaseName);
    const QString base = basePath(databaseName);
    if (base.isEmpty())
        return QString();

    // The local storage keeps one connection per store for the whole process, named after the
    // file; left open, it would go on writing into the file moved aside.
    const QString connection = QFileInfo(base).fileName();
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }

    const QString stamp
            = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmss"));
    QString target = base + QLatin1String(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target + QLatin1String(".sqlite"))
         || QFileInfo::exists(target + QLatin1String(".ini"));
         ++n)
        target = base + QLatin1String(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);

    QString moved;
    for (const char *suffix : storeSuffixes) {
        const QString from = base + QLatin1String(suffix);
        const QFileInfo info(from);
        if (!info.exists() && !info.isSymLink())
            continue;
        const QString to = target + QLatin1String(suffix);
        if (!QDir().rename(from, to)) {
            qWarning("Storage: could not move %s aside", qPrintable(from));
            continue;
        }
        if (QFileInfo(to).isFile())
            QFile::setPermissions(to, ownerFile);
        if (moved.isEmpty() || qstrcmp(suffix, ".sqlite") == 0)
            moved = to;
    }
    if (!moved.isEmpty()) {
        m_generations[databaseName] += 1;
        m_movedAside[databaseName] = moved;
    }
    return moved;
}

QVariantMap StorageFiles::readableRows(const QString &databaseFile) const
{
    QVariantMap rows;
    if (!QFileInfo(databaseFile).isFile() || !databaseFile.endsWith(QLatin1String(".sqlite")))
        return rows;
    const QString connection = QStringLiteral("sarvo-storage-salvage-%1")
                                       .arg(quintptr(this), 0, 16);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            // Each row on its own, so that one damaged page costs one value: first by the
            // table's own row ids, which a damaged key index cannot hide, then by the keys the
            // index still lists, for rows a damaged table page hid from the scan.
            QList<qint64> rowIds;
            {
                QSqlQuery query(db);
                query.setForwardOnly(true);
                if (query.exec(QStringLiteral("SELECT rowid FROM settings NOT INDEXED"))) {
                    while (query.next())
                        rowIds << query.value(0).toLongLong();
                }
            }
            for (const qint64 rowId : std::as_const(rowIds)) {
                QSqlQuery query(db);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral(
                        "SELECT setting, value FROM settings NOT INDEXED WHERE rowid=?"));
                query.addBindValue(rowId);
                if (query.exec() && query.next() && !query.value(1).isNull())
                    rows.insert(query.value(0).toString(), query.value(1).toString());
            }
            QStringList indexedKeys;
            {
                QSqlQuery query(db);
                query.setForwardOnly(true);
                if (query.exec(QStringLiteral("SELECT setting FROM settings"))) {
                    while (query.next())
                        indexedKeys << query.value(0).toString();
                }
            }
            for (const QString &key : std::as_const(indexedKeys)) {
                if (rows.contains(key))
                    continue;
                QSqlQuery query(db);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("SELECT value FROM settings WHERE setting=?"));
                query.addBindValue(key);
                if (query.exec() && query.next() && !query.value(0).isNull())
                    rows.insert(key, query.value(0).toString());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

QString StorageFiles::write(const QString &databaseName, const QVariantList &statements)
{
    waitForBackgroundWrites(databaseName);
    const QString base = basePath(databaseName);
    QSqlDatabase db = QSqlDatabase::database(QFileInfo(base).fileName(), false);
    if (base.isEmpty() || !db.isOpen())
        return QStringLiteral("the store is not open");
    return runTransaction(db, statements);
}

int StorageFiles::writeInBackground(const QString &databaseName, const QVariantList &statements,
                                    const QStringList &keys)
{
    const int ticket = ++m_lastTicket;
    const QString file = basePath(databaseName) + QLatin1String(".sqlite");
    {
        QMutexLocker locker(&m_outcomesMutex);
        m_pending.insert(ticket, PendingWrite{ databaseName, keys });
    }
    writer(databaseName)->start([this, ticket, file, statements]() {
        // A connection of this thread's own, for this write alone: the local storage's belongs
        // to the thread that opened it, and a store moved aside meanwhile needs a fresh one.
        const QString connection = QStringLiteral("sarvo-storage-background-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString failure;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(file);
            // The store exists before anything is written to it; a file gone meanwhile (moved
            // aside) is not made again here.
            if (!QFileInfo(file).isFile())
                failure = QStringLiteral("the store is not open");
            else if (!db.open())
                failure = db.lastError().text();
            else
                failure = runTransaction(db, statements);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        {
            QMutexLocker locker(&m_outcomesMutex);
            m_outcomes.insert(ticket, failure);
            m_pending.remove(ticket);
            m_writeEnded.wakeAll();
        }
        QMetaObject::invokeMethod(this, &StorageFiles::backgroundWritesEnded,
                                  Qt::QueuedConnection);
    });
    return ticket;
}

template<typename Concerns>
void StorageFiles::waitWhilePending(const QString &databaseName, Concerns concerns)
{
    QMutexLocker locker(&m_outcomesMutex);
    const auto pending = [this, &concerns] {
        return std::any_of(m_pending.cbegin(), m_pending.cend(), concerns);
    };
    if (!pending())
        return;
    locker.unlock();
    emit backgroundWriteAwaited(databaseName);
    locker.relock();
    while (pending())
        m_writeEnded.wait(&m_outcomesMutex);
}

void StorageFiles::waitForBackgroundWrites(const QString &databaseName)
{
    waitWhilePending(databaseName, [&databaseName](const PendingWrite &write) {
        return databaseName.isEmpty() || write.databaseName == databaseName;
    });
}

void StorageFiles::waitForBackgroundWritesOf(const QString &databaseName, const QString &key)
{
    waitWhilePending(databaseName, [&databaseName, &key](const PendingWrite &write) {
        return write.databaseName == databaseName
                && (write.keys.isEmpty() || write.keys.contains(key));
    });
}

QVariantMap StorageFiles::takeBackgroundOutcomes(const QVariantList &tickets)
{
    QVariantMap outcomes;
    QMutexLocker locker(&m_outcomesMutex);
    for (const QVariant &ticket : tickets) {
        const auto found = m_outcomes.constFind(ticket.toInt());
        if (found == m_outcomes.constEnd())
            continue;
        outcomes.insert(QString::number(found.key()), found.value());
        m_outcomes.erase(found);
    }
    return outcomes;
}

int StorageFiles::generation(const QString &databaseName) const
{
    return m_generations.value(databaseName);
}

QString StorageFiles::movedAsidePath(const QString &databaseName) const
{
    return m_movedAside.value(databaseName);
}
