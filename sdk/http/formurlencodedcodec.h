#pragma once

#include "bodycodec.h"

#include <QList>
#include <QPair>
#include <QString>

namespace com::mossgrove::plumeagent {

// URL-encoded form bodies; nested objects and arrays become bracketed keys (user[name],
// tags[0]). Form bodies are never parsed back.
class FormUrlEncodedCodec : public BodyCodec
{
public:
    using BodyCodec::BodyCodec;
    using Pairs = QList<QPair<QString, QString>>;

    QByteArray stringify(const QJSValue &value) override;
    QJSValue parse(const QByteArray &bytes) override;

    // A key or value as QUrlQuery must be given it to hand the text back unchanged: QUrlQuery
    // takes "%" as the start of an escape and writes "+" as it is, which form decoders read as
    // a space, so both are escaped here; QUrlQuery escapes the rest ("&", "=", "#", spaces,
    // non-ASCII) itself.
    static QString queryText(const QString &text);

private:
    Pairs stringifyValue(const QString &prefix, const QJSValue &value);
    Pairs stringifyObject(const QString &prefix, const QJSValue &object);
    Pairs stringifyArray(const QString &prefix, const QJSValue &array);
};

} // namespace com::mossgrove::plumeagent
