#pragma once

#include <QByteArray>
#include <QJSValue>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// Converts between script values and request or response bodies. A codec lives for one
// conversion and creates its script values in the engine it was made with.
class BodyCodec
{
public:
    explicit BodyCodec(QQmlEngine *engine);
    virtual ~BodyCodec();

    virtual QByteArray stringify(const QJSValue &value) = 0;
    virtual QJSValue parse(const QByteArray &bytes) = 0;

protected:
    QQmlEngine *m_engine;
};

} // namespace com::mossgrove::plumeagent
