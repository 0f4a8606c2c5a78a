#include "formurlencodedcodec.h"

#include <QJSValueIterator>
#include <QQmlEngine>
#include <QUrl>
#include <QUrlQuery>

namespace com::mossgrove::plumeagent {

QByteArray FormUrlEncodedCodec::stringify(const QJSValue &value)
{
    Pairs pairs;
    if (value.isObject()) {
        // The top level walks every own key, an array's length included.
        QJSValueIterator it(value);
        while (it.hasNext()) {
            it.next();
            pairs += stringifyValue(it.name(), it.value());
        }
    }
    QUrlQuery query;
    for (const auto &pair : std::as_const(pairs))
        query.addQueryItem(pair.first, pair.second);
    return query.query(QUrl::FullyEncoded).toUtf8();
}

QJSValue FormUrlEncodedCodec::parse(const QByteArray &bytes)
{
    Q_UNUSED(bytes);
    return m_engine->newObject();
}

FormUrlEncodedCodec::Pairs FormUrlEncodedCodec::stringifyValue(const QString &prefix,
                                                               const QJSValue &value)
{
    if (value.isArray())
        return stringifyArray(prefix, value);
    if (value.isObject()) {
        QJSValue toJson = value.property(QStringLiteral("toJSON"));
        if (toJson.isCallable()) {
            const QJSValue replaced = toJson.callWithInstance(value);
            // An object handed back is walked as it stands, never asked for toJSON again.
            if (replaced.isArray())
                return stringifyArray(prefix, replaced);
            if (replaced.isObject())
                return stringifyObject(prefix, replaced);
            return stringifyValue(prefix, replaced);
        }
        return stringifyObject(prefix, value);
    }
    if (value.isNull())
        return { qMakePair(prefix, QString()) };
    // An empty text must stay distinct from null: it is written as "key=", null as "key".
    QString text = value.toString();
    if (text.isNull())
        text = QStringLiteral("");
    return { qMakePair(prefix, text) };
}

FormUrlEncodedCodec::Pairs FormUrlEncodedCodec::stringifyObject(const QString &prefix,
                                                                const QJSValue &object)
{
    Pairs pairs;
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        pairs += stringifyValue(prefix + QLatin1Char('[') + it.name() + QLatin1Char(']'),
                                it.value());
    }
    return pairs;
}

FormUrlEncodedCodec::Pairs FormUrlEncodedCodec::stringifyArray(const QString &prefix,
                                                               const QJSValue &array)
{
    Pairs pairs;
    const quint32 length = array.property(QStringLiteral("length")).toUInt();
    for (quint32 i = 0; i < length; ++i) {
        pairs += stringifyValue(prefix + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'),
                                array.property(i));
    }
    return pairs;
}

} // namespace com::mossgrove::plumeagent
