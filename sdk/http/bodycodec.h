#pragma once

#include <QByteArray>
#include <QJSValue>
#include <QList>
#include <QString>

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

    // Why the last stringify produced nothing usable; empty when it succeeded.
    QString errorString() const { return m_errorString; }

protected:
    // Marks the start of walking an object; false (with the error set) when the object is
    // already being walked further up, that is, when the value refers to itself.
    bool enter(const QJSValue &object);
    void leave() { m_walking.removeLast(); }

    QQmlEngine *m_engine;
    QString m_errorString;

private:
    QList<QJSValue> m_walking;
};

} // namespace com::mossgrove::plumeagent
