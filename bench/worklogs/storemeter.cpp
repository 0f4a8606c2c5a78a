#include "storemeter.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <set>

namespace {

std::atomic<qint64> g_bytes{0};
std::atomic<int> g_syncs{0};
std::atomic<int> g_commits{0};
sqlite3_vfs *g_inner = nullptr;
sqlite3_vfs g_vfs;
std::set<sqlite3 *> g_hooked;
std::set<QString> g_databaseFiles;

// A file of the inner layer followed by our header: the inner file's room comes after ours.
struct MeteredFile
{
    sqlite3_file base;
    sqlite3_file *inner;
};

sqlite3_file *inner(sqlite3_file *file)
{
    return reinterpret_cast<MeteredFile *>(file)->inner;
}

int meteredClose(sqlite3_file *file)
{
    const int rc = inner(file)->pMethods ? inner(file)->pMethods->xClose(inner(file))
                                         : SQLITE_OK;
    return rc;
}
int meteredRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
int meteredWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    g_bytes += amount;
    return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
}
int meteredTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int meteredSync(sqlite3_file *f, int flags)
{
    ++g_syncs;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int meteredFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int meteredLock(sqlite3_file *f, int lock)
{
    return inner(f)->pMethods->xLock(inner(f), lock);
}
int meteredUnlock(sqlite3_file *f, int lock)
{
    return inner(f)->pMethods->xUnlock(inner(f), lock);
}
int meteredCheckReservedLock(sqlite3_file *f, int *out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int meteredFileControl(sqlite3_file *f, int op, void *arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int meteredSectorSize(sqlite3_file *f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int meteredDeviceCharacteristics(sqlite3_file *f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

// Version 1 of the methods: no shared memory, so SQLite keeps to its rollback journal as it
// would without the meter (the store never asks for the write-ahead log).
const sqlite3_io_methods g_methods = {
    1,
    meteredClose,
    meteredRead,
    meteredWrite,
    meteredTruncate,
    meteredSync,
    meteredFileSize,
    meteredLock,
    meteredUnlock,
    meteredCheckReservedLock,
    meteredFileControl,
    meteredSectorSize,
    meteredDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
};

int meteredOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *out)
{
    auto *metered = reinterpret_cast<MeteredFile *>(file);
    metered->inner = reinterpret_cast<sqlite3_file *>(metered + 1);
    metered->base.pMethods = nullptr;
    const int rc = g_inner->xOpen(g_inner, name, metered->inner, flags, out);
    if (rc == SQLITE_OK)
        metered->base.pMethods = &g_methods;
    return rc;
}

int countCommit(void *)
{
    ++g_commits;
    return 0;
}

} // namespace

void StoreMeter::install()
{
    if (g_inner)
        return;
    g_inner = sqlite3_vfs_find(nullptr);
    g_vfs = *g_inner;
    g_vfs.iVersion = qMin(g_inner->iVersion, 3);
    g_vfs.szOsFile = int(sizeof(MeteredFile)) + g_inner->szOsFile;
    g_vfs.zName = "metered";
    g_vfs.xOpen = meteredOpen;
    sqlite3_vfs_register(&g_vfs, 1);
}

double StoreMeter::bytesWritten() const
{
    return double(g_bytes.load());
}

int StoreMeter::syncs() const
{
    return g_syncs.load();
}

int StoreMeter::transactions() const
{
    return g_commits.load();
}

int StoreMeter::hookConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
        auto *db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                ? *static_cast<sqlite3 *const *>(handle.data())
                : nullptr;
        if (db && g_hooked.insert(db).second) {
            sqlite3_commit_hook(db, countCommit, nullptr);
            const char *file = sqlite3_db_filename(db, "main");
            if (file && *file)
                g_databaseFiles.insert(QString::fromUtf8(file));
        }
    }
    return int(g_hooked.size());
}

double StoreMeter::residentBytes() const
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

double StoreMeter::storedBytes() const
{
    double bytes = 0;
    for (const QString &file : g_databaseFiles)
        bytes += double(QFileInfo(file).size());
    return bytes;
}
