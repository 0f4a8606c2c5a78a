/*
 * Makes the filters usable from QML under the module name and version that the caller passes in.
 * It has to run before a QML document that uses these names is loaded.
 */
#include "qqsfpmtypes.h"

#include "filters/alloffilter.h"
#include "filters/anyoffilter.h"
#include "filters/expressionfilter.h"
#include "filters/filtercontainerattached.h"
#include "filters/indexfilter.h"
#include "filters/rangefilter.h"
#include "filters/regexpfilter.h"
#include "filters/valuefilter.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

void registerSarvoFilterTypes(const char *uri, int versionMajor, int versionMinor)
{
    // Registered without a constructor so that QML knows the base type and its properties; trying
    // to create one reports this text.
    qmlRegisterUncreatableType<Filter>(uri, versionMajor, versionMinor, "Filter",
                                       QStringLiteral("Filter is an abstract class"));
    qmlRegisterType<ValueFilter>(uri, versionMajor, versionMinor, "ValueFilter");
    qmlRegisterType<IndexFilter>(uri, versionMajor, versionMinor, "IndexFilter");
    qmlRegisterType<RegExpFilter>(uri, versionMajor, versionMinor, "RegExpFilter");
    qmlRegisterType<RangeFilter>(uri, versionMajor, versionMinor, "RangeFilter");
    qmlRegisterType<ExpressionFilter>(uri, versionMajor, versionMinor, "ExpressionFilter");
    // The two combining filters go by shorter names in QML than in C++.
    qmlRegisterType<AnyOfFilter>(uri, versionMajor, versionMinor, "AnyOf");
    qmlRegisterType<AllOfFilter>(uri, versionMajor, versionMinor, "AllOf");
    // This name gives access to the attached `container` property and cannot be instantiated.
    qmlRegisterUncreatableType<FilterContainerAttached>(
        uri, versionMajor, versionMinor, "FilterContainer",
        QStringLiteral("FilterContainer can only be used as an attaching type"));
}

} // namespace qqsfpm
