/*
 * Makes promises and returns their script objects. resolve() and reject() settle the new promise
 * before returning it, while all() and race() check for an array and leave the rest to a fresh
 * executor.
 */
#include "promisemodule.h"

#include "multipromiseexecutor.h"
#include "promise.h"

#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

PromiseModule::PromiseModule(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
}

PromiseModule::~PromiseModule() = default;

QJSValue PromiseModule::create(const QJSValue &executor)
{
    // The executor runs inside the constructor, so the promise may be settled already.
    return (new Promise(m_engine, executor))->self();
}

QJSValue PromiseModule::resolve(const QJSValue &value)
{
    auto *promise = new Promise(m_engine);
    promise->fulfill(value);
    return promise->self();
}

QJSValue PromiseModule::reject(const QJSValue &reason)
{
    auto *promise = new Promise(m_engine);
    promise->reject(reason);
    return promise->self();
}

QJSValue PromiseModule::all(const QJSValue &array)
{
    // An omitted argument fails this test too and comes back as a rejected promise.
    if (!array.isArray())
        return reject(QStringLiteral("Argument passed to Promise.all was not iterable"));
    return (new MultiPromiseExecutor(m_engine, MultiPromiseExecutor::All))->addIterable(array);
}

QJSValue PromiseModule::race(const QJSValue &array)
{
    if (!array.isArray())
        return reject(QStringLiteral("Argument passed to Promise.race was not iterable"));
    return (new MultiPromiseExecutor(m_engine, MultiPromiseExecutor::Race))->addIterable(array);
}

} // namespace com::mossgrove::plumeagent
