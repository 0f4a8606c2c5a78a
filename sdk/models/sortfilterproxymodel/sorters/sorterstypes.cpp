/*
 * Makes the sorter classes known to QML under the module URI and version given by the caller.
 * Sorter and SorterContainer are registered as uncreatable, so QML can refer to them by name, but
 * instantiating either one fails with the message passed here.
 */
#include "qqsfpmtypes.h"

#include "sorters/expressionsorter.h"
#include "sorters/filtersorter.h"
#include "sorters/localeawaresorter.h"
#include "sorters/rolesorter.h"
#include "sorters/sortercontainerattached.h"
#include "sorters/stringsorter.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

void registerSarvoSorterTypes(const char *uri, int versionMajor, int versionMinor)
{
    qmlRegisterUncreatableType<Sorter>(uri, versionMajor, versionMinor, "Sorter",
                                       QStringLiteral("Sorter is an abstract class"));
    qmlRegisterType<RoleSorter>(uri, versionMajor, versionMinor, "RoleSorter");
    qmlRegisterType<StringSorter>(uri, versionMajor, versionMinor, "StringSorter");
    qmlRegisterType<LocaleAwareSorter>(uri, versionMajor, versionMinor, "LocaleAwareSorter");
    qmlRegisterType<FilterSorter>(uri, versionMajor, versionMinor, "FilterSorter");
    qmlRegisterType<ExpressionSorter>(uri, versionMajor, versionMinor, "ExpressionSorter");
    // The QML name differs from the C++ class, so QML reaches the attached object as
    // SorterContainer.
    qmlRegisterUncreatableType<SorterContainerAttached>(
        uri, versionMajor, versionMinor, "SorterContainer",
        QStringLiteral("SorterContainer can only be used as an attaching type"));
}

} // namespace qqsfpm
