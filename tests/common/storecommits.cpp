/*
 * Puts a thin file layer in front of SQLite's default VFS and watches the database files through
 * it. layerOpen wraps each file the default layer opens, and the functions around it pass calls
 * on, adding to the byte, sync and commit totals on the way. A commit is noticed in layerUnlock,
 * by comparing the file's change counter with the one kept in g_seen. The state is process-wide,
 * so StoreCommits objects share it. Connections opened before installFileLayer bypass the layer.
 */
#include "storecommits.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QQmlEngine>
#include <QDeadlineTimer>
#include <QThread>
#include <QWaitCondition>

#include <sqlite3.h>

#include <atomic>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int counterOffset = 24;

sqlite3_vfs *g_inner = nullptr;
sqlite3_vfs g_layer;
// Guards g_seen and the kill and hold settings, which several threads use; g_released waits on it.
// The three totals are atomic instead.
QMutex g_mutex;
// The counter each database file had when this process last looked.
QHash<QString, quint32> g_seen;
std::atomic<qint64> g_bytes{ 0 };
std::atomic<int> g_syncs{ 0 };
std::atomic<int> g_commits{ 0 };
// The database file whose commit of this count (or above) ends the process ("": none).
QString g_killFile;
quint32 g_killCount = 0;

// The database file whose opening by another thread than g_holdThread waits, until it is
// cleared ("": none).
QString g_holdFile;
QThread *g_holdThread = nullptr;
bool g_heldOut = false;
QWaitCondition g_released;

// A file of the default layer behind ours: its room follows ours.
struct LayerFile
{
    sqlite3_file base;
    // Points just behind this object, into the same block, which SQLite allocates with szOsFile
    // bytes.
    sqlite3_file *inner;
    QString *databaseFile; // null for journals and temporary files
    // The lock level last granted or dropped to; layerUnlock needs it to tell a writer from a
    // reader.
    int lock;
};

sqlite3_file *inner(sqlite3_file *file)
{
    return reinterpret_cast<LayerFile *>(file)->inner;
}

quint32 readCounter(sqlite3_file *file)
{
    unsigned char bytes[4] = {};
    // SQLite's read contract fills the missing part of a short read with zeros, so a new, still
    // empty database file gives counter 0.
    file->pMethods->xRead(file, bytes, sizeof bytes, counterOffset);
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8
            | quint32(bytes[3]);
}

int layerClose(sqlite3_file *f)
{
    auto *file = reinterpret_cast<LayerFile *>(f);
    delete file->databaseFile;
    file->databaseFile = nullptr;
    return file->inner->pMethods ? file->inner->pMethods->xClose(file->inner) : SQLITE_OK;
}
int layerRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
int layerWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    g_bytes += amount;
    return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
}
int layerTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int layerSync(sqlite3_file *f, int flags)
{
    ++g_syncs;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int layerFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int layerLock(sqlite3_file *f, int lock)
{
    const int rc = inner(f)->pMethods->xLock(inner(f), lock);
    // A refused lock (SQLITE_BUSY, for one) leaves the former level in force, so the record stays
    // too.
    if (rc == SQLITE_OK)
        reinterpret_cast<LayerFile *>(f)->lock = lock;
    return rc;
}
// A write lock let go of: the transaction is over, committed or rolled back, and the file's
// counter tells which.
int layerUnlock(sqlite3_file *f, int lock)
{
    auto *file = reinterpret_cast<LayerFile *>(f);
    // Only a connection at RESERVED or above can have changed the file. When a writer steps down
    // to SHARED and then to NONE, the second call finds SHARED recorded and is not taken for
    // another write.
    const bool wrote = file->databaseFile && file->lock >= SQLITE_LOCK_RESERVED;
    // Read while the lock is still held: after xUnlock another connection could commit and raise
    // the counter again.
    const quint32 counter = wrote ? readCounter(file->inner) : 0;
    const int rc = file->inner->pMethods->xUnlock(file->inner, lock);
    file->lock = lock;
    if (!wrote)
        return rc;
    QMutexLocker locker(&g_mutex);
    auto seen = g_seen.find(*file->databaseFile);
    // With 7 seen before, a rollback still reads 7 and only refreshes the entry, while a commit
    // reads 8 and goes on to be counted.
    if (seen == g_seen.end() || *seen == counter) {
        g_seen.insert(*file->databaseFile, counter);
        return rc;
    }
    *seen = counter;
    ++g_commits;
    // At or above, so that a count already passed still ends the process at the next commit seen
    // here: with g_killCount 5, a counter of 6 qualifies too. SIGKILL leaves no handler or
    // destructor a chance to run.
    if (!g_killFile.isEmpty() && *file->databaseFile == g_killFile && counter >= g_killCount)
        ::kill(::getpid(), SIGKILL);
    return rc;
}
int layerCheckReservedLock(sqlite3_file *f, int *out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int layerFileControl(sqlite3_file *f, int op, void *arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int layerSectorSize(sqlite3_file *f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int layerDeviceCharacteristics(sqlite3_file *f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

// Version 1 of the methods, without shared memory: SQLite keeps to its rollback journal, as
// the stores do anyway, and with it to the counter in the file's header.
const sqlite3_io_methods g_methods = { 1,
                                       layerClose,
                                       layerRead,
                                       layerWrite,
                                       layerTruncate,
                                       layerSync,
                                       layerFileSize,
                                       layerLock,
                                       layerUnlock,
                                       layerCheckReservedLock,
                                       layerFileControl,
                                       layerSectorSize,
                                       layerDeviceCharacteristics,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr };

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *out)
{
    auto *file = reinterpret_cast<LayerFile *>(f);
    file->inner = reinterpret_cast<sqlite3_file *>(file + 1);
    // SQLite calls xClose on a file whose pMethods is set, even when xOpen failed, so this stays
    // null until the default layer has opened the file.
    file->base.pMethods = nullptr;
    file->databaseFile = nullptr;
    file->lock = SQLITE_LOCK_NONE;
    const int rc = g_inner->xOpen(g_inner, name, file->inner, flags, out);
    if (rc != SQLITE_OK)
        return rc;
    file->base.pMethods = &g_methods;
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        const QString path = QFileInfo(QString::fromUtf8(name)).absoluteFilePath();
        {
            QMutexLocker locker(&g_mutex);
            if (path == g_holdFile && QThread::currentThread() != g_holdThread) {
                // One deadline for the whole loop, so that a wake-up with the hold still set does
                // not start the time again.
                const QDeadlineTimer bound(StoreCommits::holdBoundMs);
                while (!g_holdFile.isEmpty()) {
                    // wait gives up g_mutex while it sleeps, which lets releaseWriter take it.
                    // After a timeout, clearing g_holdFile is what ends the loop.
                    if (!g_released.wait(&g_mutex, bound)) {
                        g_holdFile.clear();
                        g_heldOut = true;
                    }
                }
            }
        }
        file->databaseFile = new QString(path);
        const quint32 counter = readCounter(file->inner);
        QMutexLocker locker(&g_mutex);
        // Only the first opening sets the starting counter. Were a later one to overwrite it
        // between another connection's commit and its unlock, layerUnlock would find the counter
        // equal and miss that commit.
        if (!g_seen.contains(*file->databaseFile))
            g_seen.insert(*file->databaseFile, counter);
    }
    return rc;
}

} // namespace

StoreCommits::StoreCommits(QObject *parent) : QObject(parent) { }

void StoreCommits::registerType()
{
    qmlRegisterType<StoreCommits>("SarvoStoreTest", 1, 0, "StoreCommits");
}

void StoreCommits::installFileLayer()
{
    // A second run would find the layer itself as the default, and layerOpen would then call
    // itself without end.
    if (g_inner)
        return;
    g_inner = sqlite3_vfs_find(nullptr);
    g_layer = *g_inner;
    g_layer.iVersion = qMin(g_inner->iVersion, 3);
    g_layer.szOsFile = int(sizeof(LayerFile)) + g_inner->szOsFile;
    g_layer.zName = "storecommits";
    g_layer.xOpen = layerOpen;
    sqlite3_vfs_register(&g_layer, 1);
}

qint64 StoreCommits::layerBytesWritten()
{
    return g_bytes.load();
}

int StoreCommits::layerSyncs()
{
    return g_syncs.load();
}

int StoreCommits::layerCommits()
{
    return g_commits.load();
}

QString StoreCommits::file(const QString &databaseName) const
{
    // Without an engine there is no storage folder to ask for; the empty path makes count return 0
    // and gives killAtCommit and holdWriter no target.
    const QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return QString();
    return QFileInfo(engine->offlineStorageDatabaseFilePath(databaseName)
                     + QLatin1String(".sqlite"))
            .absoluteFilePath();
}

void StoreCommits::killAtCommit(const QString &databaseName, int count)
{
    const QString path = file(databaseName);
    QMutexLocker locker(&g_mutex);
    g_killFile = path;
    g_killCount = quint32(count);
}

void StoreCommits::holdWriter(const QString &databaseName)
{
    // The writer opens a connection of its own for each write: the layer, put in front now,
    // sees it.
    installFileLayer();
    const QString path = file(databaseName);
    QMutexLocker locker(&g_mutex);
    g_holdFile = path;
    g_holdThread = QThread::currentThread();
    g_heldOut = false;
}

void StoreCommits::releaseWriter()
{
    QMutexLocker locker(&g_mutex);
    // Cleared before waking: a waiting thread checks g_holdFile again and would otherwise go back
    // to sleep.
    g_holdFile.clear();
    g_released.wakeAll();
}

bool StoreCommits::heldOut() const
{
    QMutexLocker locker(&g_mutex);
    return g_heldOut;
}

int StoreCommits::count(const QString &databaseName) const
{
    const QString path = file(databaseName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    // Through SQLite rather than a file of our own: closing another descriptor of the file
    // would drop the locks this process's connections hold on it.
    sqlite3 *db = nullptr;
    quint32 counter = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_file *handle = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK
            && handle && handle->pMethods)
            counter = readCounter(handle);
    }
    sqlite3_close(db);
    return int(counter);
}
