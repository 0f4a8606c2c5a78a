#pragma once

#include "bodycodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace com::mossgrove::plumeagent {

// JSON bodies, walked through Qt's JSON model rather than the script engine's JSON object so
// that dates, functions and error objects are dropped the same way on every engine.
class JsonCodec : public BodyCodec
{
public:
    using BodyCodec::BodyCodec;

    QByteArray stringify(const QJSValue &value) override;
    QJSValue parse(const QByteArray &bytes) override;

private:
    QJSValue parseJsonDocument(const QJsonDocument &document);
    QJSValue parseJsonObject(const QJsonObject &object);
    QJSValue parseJsonArray(const QJsonArray &array);
    QJSValue parseJsonValue(const QJsonValue &value);
    void defineOwnProperty(QJSValue &object, const QString &name, const QJSValue &value);

    QJsonArray stringifyArray(const QJSValue &array);
    QJsonObject stringifyObject(const QJSValue &object);
    QJsonValue stringifyValue(const QJSValue &value);
};

} // namespace com::mossgrove::plumeagent
