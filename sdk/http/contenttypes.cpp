/*
 * Keeps one shared alias table, which starts empty until insertDefaultContentTypes() or a caller
 * fills it.
 */
#include "contenttypes.h"

namespace com::mossgrove::plumeagent {

// Returned by reference, so callers change the shared table itself.
QHash<QString, QByteArray> &contentTypes()
{
    static QHash<QString, QByteArray> table;
    return table;
}

// insert() replaces an existing entry, so changed built-in aliases go back while added ones stay.
void insertDefaultContentTypes()
{
    QHash<QString, QByteArray> &table = contentTypes();
    table.insert(QStringLiteral("html"), QByteArrayLiteral("text/html"));
    table.insert(QStringLiteral("json"), QByteArrayLiteral("application/json"));
    table.insert(QStringLiteral("xml"), QByteArrayLiteral("application/xml"));
    table.insert(QStringLiteral("form"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Not a multipart type: the alias names the URL-encoded form as well.
    table.insert(QStringLiteral("form-data"),
                 QByteArrayLiteral("application/x-www-form-urlencoded"));
}

} // namespace com::mossgrove::plumeagent
