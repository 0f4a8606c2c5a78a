#pragma once

// QML registration of the sort/filter proxy model's declarative parts. The model itself is
// registered by the application as `SortFilterProxyModel`.
namespace qqsfpm {

void registerSarvoFilterTypes(const char *uri, int versionMajor, int versionMinor);
void registerSarvoProxyRoleTypes(const char *uri, int versionMajor, int versionMinor);
void registerSarvoSorterTypes(const char *uri, int versionMajor, int versionMinor);

} // namespace qqsfpm
