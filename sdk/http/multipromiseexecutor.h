#pragma once

#include "promise.h"

#include <QJSValue>
#include <QObject>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// Combines the promises of an array for Promise.all and Promise.race. It belongs to the
// combined promise and goes with it.
class MultiPromiseExecutor : public QObject
{
    Q_OBJECT

public:
    enum Behavior { All = 0, Race = 1 };

    MultiPromiseExecutor(QQmlEngine *engine, Behavior behavior);
    ~MultiPromiseExecutor() override;

    QJSValue addIterable(const QJSValue &array);

public slots:
    void handlePromise(com::mossgrove::plumeagent::Promise::State state, const QJSValue &value);

private:
    void promiseDone(Promise *promise);

    QQmlEngine *m_engine;
    quint32 m_index = 0;
    qint32 m_missing = 0;
    Behavior m_behavior;
    QJSValue m_results;
    Promise *m_combined = nullptr;
};

} // namespace com::mossgrove::plumeagent
