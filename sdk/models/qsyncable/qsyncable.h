#pragma once

namespace QSyncable {

// Makes JsonListModel known to QML under the given module and version.
void registerTundoTypes(const char *uri, int versionMajor, int versionMinor);

} // namespace QSyncable
