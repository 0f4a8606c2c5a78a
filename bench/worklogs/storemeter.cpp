/*
 * Gives the benchmark figures on what the stores write and occupy. Write counts come from the
 * StoreCommits file layer, process figures from /proc, and stored sizes from the database files
 * themselves, through SQLite connections of its own. hookConnections() collects the file names
 * that storedBytes(), storedValue() and compactStores() go through, so it has to run before them,
 * once the databases are open.
 */
#include "storemeter.h"

#include "storecommits.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <unistd.h>

#include <set>

namespace {

// Shared by all meters of the process. Entries are not removed, so hookConnections() returns the
// number of distinct handles met so far, not of those now open.
std::set<sqlite3 *> g_hooked;
std::set<QString> g_databaseFiles;

} // namespace

void StoreMeter::install()
{
    StoreCommits::installFileLayer();
}

double StoreMeter::bytesWritten() const
{
    return double(StoreCommits::layerBytesWritten());
}

int StoreMeter::syncs() const
{
    return StoreCommits::layerSyncs();
}

int StoreMeter::transactions() const
{
    return StoreCommits::layerCommits();
}

int StoreMeter::hookConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The false keeps the lookup from opening a connection that is closed.
        const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
        // The variant holds the handle itself, so data() points to a sqlite3 pointer. The type
        // name is checked first because another driver's handle must not be cast to it.
        auto *db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                ? *static_cast<sqlite3 *const *>(handle.data())
                : nullptr;
        if (db && g_hooked.insert(db).second) {
            const char *file = sqlite3_db_filename(db, "main");
            // SQLite gives no file name, or an empty one, for in-memory and temporary databases.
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
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give
    // 104857600.
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

double StoreMeter::storedBytes() const
{
    double bytes = 0;
    for (const QString &file : g_databaseFiles)
        bytes += double(QFileInfo(file).size());
    return bytes;
}

QVariantMap StoreMeter::storedValue(const QString &key) const
{
    for (const QString &file : g_databaseFiles) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // too.
            sqlite3_close(db);
            continue;
        }
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt *statement = nullptr;
        // Stays -1 when no row is found, which tells a missing key from an empty value of length
        // 0; the search then goes on in the next file.
        qint64 bytes = -1;
        // length() of a text counts characters; the cast to a blob makes it count stored bytes.
        if (sqlite3_prepare_v2(db,
                               "SELECT length(CAST(value AS BLOB)) FROM settings "
                               "WHERE setting = ?",
                               -1, &statement, nullptr)
            == SQLITE_OK) {
            const QByteArray name = key.toUtf8();
            sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                bytes = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        if (bytes >= 0)
            return { { "value", double(bytes) }, { "file", double(QFileInfo(file).size()) } };
    }
    return {};
}

bool StoreMeter::compactStores() const
{
    bool compacted = true;
    for (const QString &file : g_databaseFiles) {
        sqlite3 *db = nullptr;
        bool done = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                    nullptr)
                == SQLITE_OK;
        if (done) {
            sqlite3_busy_timeout(db, 10000);
            // A file that fails does not stop the others from being compacted, but makes the
            // result false.
            done = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(db);
        compacted = compacted && done;
    }
    return compacted;
}

double StoreMeter::ioWriteBytes() const
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // The prefix is 12 characters long, hence mid(12). Matching at the line's start keeps out
        // "cancelled_write_bytes:".
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toDouble();
    }
    return 0;
}
