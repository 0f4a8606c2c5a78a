/*
 * Makes the proxy role classes known to the QML engine under the module URI and version that the
 * caller passes. It must run before QML that uses these types is loaded.
 */
#include "qqsfpmtypes.h"

#include "proxyroles/expressionrole.h"
#include "proxyroles/filterrole.h"
#include "proxyroles/joinrole.h"
#include "proxyroles/regexprole.h"
#include "proxyroles/switchrole.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

void registerSarvoProxyRoleTypes(const char *uri, int versionMajor, int versionMinor)
{
    // The abstract base is registered by name only, so QML can refer to the type, while an attempt
    // to create one fails with this message.
    qmlRegisterUncreatableType<ProxyRole>(uri, versionMajor, versionMinor, "ProxyRole",
                                          QStringLiteral("ProxyRole is an abstract class"));
    qmlRegisterType<JoinRole>(uri, versionMajor, versionMinor, "JoinRole");
    qmlRegisterType<SwitchRole>(uri, versionMajor, versionMinor, "SwitchRole");
    qmlRegisterType<ExpressionRole>(uri, versionMajor, versionMinor, "ExpressionRole");
    qmlRegisterType<RegExpRole>(uri, versionMajor, versionMinor, "RegExpRole");
    qmlRegisterType<FilterRole>(uri, versionMajor, versionMinor, "FilterRole");
}

} // namespace qqsfpm
