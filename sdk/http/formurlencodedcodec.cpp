/*
 * Turns a script value into a URL-encoded form body. The recursive stringify methods flatten it
 * into an ordered list of pairs whose keys spell out the path to each value; queryText and
 * QUrlQuery then do the escaping. Objects and arrays are marked with enter while they are walked
 * and released with leave, and the two calls must stay paired on every path.
 */
#include "formurlencodedcodec.h"

#include <QJSValueIterator>
#include <QQmlEngine>
#include <QUrl>
#include <QUrlQuery>

namespace com::mossgrove::plumeagent {

QByteArray FormUrlEncodedCodec::stringify(const QJSValue &value)
{
    // { user: { name: "Ann" }, tags: ["x"] } gives the pairs user[name]=Ann and tags[0]=x. A value
    // that is not an object gives no pairs and so an empty body.
    Pairs pairs;
    if (value.isObject() && enter(value)) {
        // The top level walks every own key, an array's length included.
        QJSValueIterator it(value);
        while (it.hasNext()) {
            it.next();
            pairs += stringifyValue(it.name(), it.value());
        }
        leave();
    }
    // Checked only after the whole walk: an error recorded deep inside it discards the pairs
    // already gathered.
    if (!m_errorString.isEmpty())
        return QByteArray();
    QUrlQuery query;
    for (const auto &pair : std::as_const(pairs))
        query.addQueryItem(queryText(pair.first), queryText(pair.second));
    return query.query(QUrl::FullyEncoded).toUtf8();
}

QString FormUrlEncodedCodec::queryText(const QString &text)
{
    // Returning the text itself also keeps a null QString null, which addQueryItem needs to write
    // a bare "key" rather than "key=".
    if (!text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('+')))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    // One pass over the source characters, so the "%" of an inserted escape is not escaped again:
    // "50%+1" becomes "50%25%2B1".
    for (const QChar c : text) {
        if (c == QLatin1Char('%'))
            escaped += QLatin1String("%25");
        else if (c == QLatin1Char('+'))
            escaped += QLatin1String("%2B");
        else
            escaped += c;
    }
    return escaped;
}

QJSValue FormUrlEncodedCodec::parse(const QByteArray &bytes)
{
    Q_UNUSED(bytes);
    return m_engine->newObject();
}

FormUrlEncodedCodec::Pairs FormUrlEncodedCodec::stringifyValue(const QString &prefix,
                                                               const QJSValue &value)
{
    // Arrays are objects to QJSValue as well, so they must be tested first.
    if (value.isArray())
        return stringifyArray(prefix, value);
    if (value.isObject()) {
        // A Date has a toJSON method of its own, so it is sent as the ISO text that this returns.
        QJSValue toJson = value.property(QStringLiteral("toJSON"));
        if (toJson.isCallable()) {
            if (!enter(value))
                return {};
            const QJSValue replaced = toJson.callWithInstance(value);
            // An object handed back is walked as it stands, never asked for toJSON again.
            const bool itself = replaced.strictlyEquals(value);
            // stringifyObject and stringifyArray enter what they are given, so an object that
            // returned itself must be released first or it would be taken for a loop.
            if (itself)
                leave();
            Pairs pairs;
            if (replaced.isArray())
                pairs = stringifyArray(prefix, replaced);
            else if (replaced.isObject())
                pairs = stringifyObject(prefix, replaced);
            else
                pairs = stringifyValue(prefix, replaced);
            if (!itself)
                leave();
            return pairs;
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
    // An empty object, like an empty array, adds no pairs, so its key does not appear in the body.
    Pairs pairs;
    if (!enter(object))
        return pairs;
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        // Each level adds one bracket: prefix "user[address]" and key "city" make
        // "user[address][city]".
        pairs += stringifyValue(prefix + QLatin1Char('[') + it.name() + QLatin1Char(']'),
                                it.value());
    }
    leave();
    return pairs;
}

FormUrlEncodedCodec::Pairs FormUrlEncodedCodec::stringifyArray(const QString &prefix,
                                                               const QJSValue &array)
{
    Pairs pairs;
    if (!enter(array))
        return pairs;
    // Walks by index rather than by key, which keeps "length" out of nested arrays.
    const quint32 length = array.property(QStringLiteral("length")).toUInt();
    for (quint32 i = 0; i < length; ++i) {
        pairs += stringifyValue(prefix + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'),
                                array.property(i));
    }
    leave();
    return pairs;
}

} // namespace com::mossgrove::plumeagent
