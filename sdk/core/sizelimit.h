#pragma once

#include <QtGlobal>

#include <optional>

class QJSValue;

// A limit on a size in bytes, as script code gives one (a request's or every request's
// response size, a download's maximum size). 0 means no limit.
class SizeLimit
{
public:
    // Only a number of 0 or less means no limit; a positive number is at least one byte (a
    // fraction counts as a whole byte, a number beyond qint64 as the largest). Anything else
    // (NaN, a text, an object, undefined, null) is no size: nothing, so that a slip never
    // switches a limit off; the caller keeps its limit and says so.
    static std::optional<qint64> fromScriptValue(const QJSValue &value);
};
