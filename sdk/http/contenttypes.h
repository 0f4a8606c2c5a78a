#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace com::mossgrove::plumeagent {

// The process-wide table of media type aliases ("json", "form", ...) used by type(), accept()
// and send() of a request.
QHash<QString, QByteArray> &contentTypes();

// Puts the built-in aliases into the table (again).
void insertDefaultContentTypes();

} // namespace com::mossgrove::plumeagent
