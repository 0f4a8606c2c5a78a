/*
 * Converts a script number to whole bytes within qint64's range, or yields nothing.
 */
#include "sizelimit.h"

#include <QJSValue>

#include <cmath>
#include <limits>

std::optional<qint64> SizeLimit::fromScriptValue(const QJSValue &value)
{
    if (!value.isNumber())
        return std::nullopt;
    const double bytes = value.toNumber();
    if (std::isnan(bytes))
        return std::nullopt;
    if (bytes <= 0)
        return 0;
    // 2^63 is the first double beyond qint64.
    constexpr double beyond = 9223372036854775808.0;
    // Rounding up turns 0.5 into 1; truncation would give 0, meaning no limit.
    const double whole = std::ceil(bytes);
    return whole >= beyond ? std::numeric_limits<qint64>::max() : qint64(whole);
}
