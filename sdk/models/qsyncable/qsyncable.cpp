/*
 * Registers QSJsonListModel under the QML name JsonListModel, so that QML code can instantiate it.
 */
#include "qsyncable.h"

#include "qsjsonlistmodel.h"

#include <QtQml>

namespace QSyncable {

void registerTundoTypes(const char *uri, int versionMajor, int versionMinor)
{
    qmlRegisterType<QSJsonListModel>(uri, versionMajor, versionMinor, "JsonListModel");
}

} // namespace QSyncable
