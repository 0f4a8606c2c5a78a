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
        const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
        auto *db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                ? *static_cast<sqlite3 *const *>(handle.data())
                : nullptr;
        if (db && g_hooked.insert(db).second) {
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
