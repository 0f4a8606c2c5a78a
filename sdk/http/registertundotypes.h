#pragma once

namespace com::mossgrove::plumeagent {

// Publishes the HTTP client's QML types (HttpRequest, Promise, HttpNetworkActivityIndicator,
// HttpImageUtils, HttpCacheControl) under the given module and version.
void registerTundoTypes(const char *uri, int versionMajor, int versionMinor);

} // namespace com::mossgrove::plumeagent
