/*
 * Converts script values to JSON bytes and back by way of Qt's JSON classes. Both directions
 * recurse over objects and arrays, with one method per kind of value. On the way out, objects and
 * arrays are marked with enter while they are walked, so that a body containing itself is noticed,
 * and an error recorded anywhere yields empty bytes instead of partial JSON.
 */
#include "jsoncodec.h"

#include <QJSValueIterator>
#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

namespace {

// Asked for array elements and object members before stringifyValue sees them, so a Date is left
// out even though it has a toJSON method.
bool isSkipped(const QJSValue &value)
{
    return value.isUndefined() || value.isCallable() || value.isDate() || value.isError();
}

} // namespace

void JsonCodec::defineOwnProperty(QJSValue &object, const QString &name, const QJSValue &value)
{
    // Assigning "__proto__" would replace the object's prototype instead of adding a member;
    // the engine's own JSON.parse defines it as an ordinary property, and so does this.
    QJSValue descriptor = m_engine->newObject();
    descriptor.setProperty(QStringLiteral("value"), value);
    // defineProperty takes each of these three flags as false when it is absent; set to true, they
    // make the member behave like one added by assignment.
    descriptor.setProperty(QStringLiteral("writable"), true);
    descriptor.setProperty(QStringLiteral("enumerable"), true);
    descriptor.setProperty(QStringLiteral("configurable"), true);
    QJSValue define = m_engine->globalObject()
                              .property(QStringLiteral("Object"))
                              .property(QStringLiteral("defineProperty"));
    define.call({ object, name, descriptor });
}

QByteArray JsonCodec::stringify(const QJSValue &value)
{
    QJsonDocument document;
    if (value.isArray())
        document.setArray(stringifyArray(value));
    else if (value.isObject())
        document.setObject(stringifyObject(value));
    // A top-level value that is neither array nor object leaves the document null and gives empty
    // bytes; an empty object is not null and gives "{}".
    if (document.isNull() || !m_errorString.isEmpty())
        return QByteArray();
    return document.toJson(QJsonDocument::Compact);
}

QJSValue JsonCodec::parse(const QByteArray &bytes)
{
    // Malformed input yields a null document, which reaches the script as null; no error is
    // recorded here.
    return parseJsonDocument(QJsonDocument::fromJson(bytes));
}

QJSValue JsonCodec::parseJsonDocument(const QJsonDocument &document)
{
    if (document.isObject())
        return parseJsonObject(document.object());
    if (document.isArray())
        return parseJsonArray(document.array());
    return QJSValue(QJSValue::NullValue);
}

QJSValue JsonCodec::parseJsonObject(const QJsonObject &object)
{
    QJSValue result = m_engine->newObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("__proto__"))
            defineOwnProperty(result, it.key(), parseJsonValue(it.value()));
        else
            result.setProperty(it.key(), parseJsonValue(it.value()));
    }
    return result;
}

QJSValue JsonCodec::parseJsonArray(const QJsonArray &array)
{
    QJSValue result = m_engine->newArray(uint(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i)
        result.setProperty(quint32(i), parseJsonValue(array.at(i)));
    return result;
}

QJSValue JsonCodec::parseJsonValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QJSValue(value.toBool());
    case QJsonValue::Double:
        // Script numbers are doubles, so integers above 2^53 may be rounded: 9007199254740993
        // arrives as 9007199254740992.
        return QJSValue(value.toDouble());
    case QJsonValue::String:
        return QJSValue(value.toString());
    case QJsonValue::Array:
        return parseJsonArray(value.toArray());
    case QJsonValue::Object:
        return parseJsonObject(value.toObject());
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QJSValue(QJSValue::NullValue);
}

QJsonArray JsonCodec::stringifyArray(const QJSValue &array)
{
    QJsonArray result;
    // When enter refuses, nothing was marked, so leave must not be called. After a successful
    // enter it must be, or the same array used a second time elsewhere in the body would look like
    // a loop.
    if (!enter(array))
        return result;
    const quint32 length = array.property(QStringLiteral("length")).toUInt();
    for (quint32 i = 0; i < length; ++i) {
        const QJSValue element = array.property(i);
        // Skipped elements leave no gap: [1, undefined, 3] is written as [1,3], so later elements
        // move down.
        if (isSkipped(element))
            continue;
        result.append(stringifyValue(element));
    }
    leave();
    return result;
}

QJsonObject JsonCodec::stringifyObject(const QJSValue &object)
{
    // QJsonObject keeps its keys sorted, so { b: 1, a: 2 } is written as {"a":2,"b":1}. A skipped
    // member loses its key as well.
    QJsonObject result;
    if (!enter(object))
        return result;
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        const QJSValue member = it.value();
        if (isSkipped(member))
            continue;
        result.insert(it.name(), stringifyValue(member));
    }
    leave();
    return result;
}

QJsonValue JsonCodec::stringifyValue(const QJSValue &value)
{
    // Must come before the object test, which is true for arrays too.
    if (value.isArray())
        return stringifyArray(value);
    if (value.isObject()) {
        // toJSON is looked up here only, so it is honoured for members and elements but not for
        // the top-level value that stringify receives.
        QJSValue toJson = value.property(QStringLiteral("toJSON"));
        if (toJson.isCallable()) {
            // The object stays marked while its replacement is walked: a replacement that
            // holds the object again is a body that refers to itself.
            if (!enter(value))
                return QJsonValue();
            const QJSValue replaced = toJson.callWithInstance(value);
            // A replacement that is an object again is taken as it stands, so that a toJSON
            // returning its own object cannot recurse without end.
            const bool itself = replaced.strictlyEquals(value);
            // The walk below enters the same object again, which would be refused if it were still
            // marked.
            if (itself)
                leave();
            // The last branch recurses only with a value that is neither array nor object, so it
            // ends in the plain cases at the bottom of this method.
            QJsonValue result;
            if (replaced.isArray())
                result = stringifyArray(replaced);
            else if (replaced.isObject())
                result = stringifyObject(replaced);
            else
                result = stringifyValue(replaced);
            if (!itself)
                leave();
            return result;
        }
        return stringifyObject(value);
    }
    if (value.isBool())
        return value.toBool();
    // NaN and the infinities have no JSON form; QJsonDocument writes them as null.
    if (value.isNumber())
        return value.toNumber();
    if (value.isNull())
        return QJsonValue(QJsonValue::Null);
    return value.toString();
}

} // namespace com::mossgrove::plumeagent
