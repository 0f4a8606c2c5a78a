#include "promise.h"

#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

Promise::Promise(QQmlEngine *engine, const QJSValue &executor, bool scriptOwned)
    : m_engine(engine)
{
    QQmlEngine::setObjectOwnership(this, scriptOwned ? QQmlEngine::JavaScriptOwnership
                                                     : QQmlEngine::CppOwnership);
    m_self = engine->newQObject(this);
    m_self.setProperty(QStringLiteral("catch"), m_self.property(QStringLiteral("katch")));

    if (executor.isCallable()) {
        // A throwing executor leaves the promise pending; its result is of no interest.
        QJSValue(executor).call({ m_self.property(QStringLiteral("fulfill")),
                                  m_self.property(QStringLiteral("reject")) });
    }
}

Promise::~Promise() = default;

QJSValue Promise::then(const QJSValue &onFulfilled, const QJSValue &onRejected)
{
    auto *derived = new Promise(m_engine);
    const QJSValue derivedSelf = derived->self();
    if (m_state == REJECTED)
        call(onRejected, m_value, derived);
    else if (m_state == FULFILLED)
        call(onFulfilled, m_value, derived);
    else
        m_handlers.append({ onFulfilled, onRejected, derived });
    return derivedSelf;
}

QJSValue Promise::katch(const QJSValue &onRejected)
{
    return then(QJSValue(), onRejected);
}

void Promise::fulfill(const QJSValue &value)
{
    settleWith(FULFILLED, value);
}

void Promise::reject(const QJSValue &reason)
{
    settleWith(REJECTED, reason);
}

void Promise::settle(Promise::State state, const QJSValue &value)
{
    if (state == FULFILLED)
        fulfill(value);
    else
        reject(value);
}

void Promise::settleWith(State state, const QJSValue &value)
{
    if (m_state != PENDING)
        return;
    m_state = state;
    m_value = value;
    while (!m_handlers.isEmpty()) {
        const Handler handler = m_handlers.takeFirst();
        call(state == FULFILLED ? handler.onFulfilled : handler.onRejected, value,
             handler.derived);
    }
    emit settled(m_state, m_value);
}

void Promise::call(const QJSValue &handler, const QJSValue &value, Promise *derived)
{
    if (!handler.isCallable()) {
        derived->settleWith(m_state, handler.isUndefined() ? value : handler);
        return;
    }

    const QJSValue result = QJSValue(handler).call({ value });
    if (result.isError()) {
        derived->reject(result);
        return;
    }

    if (auto *promise = qobject_cast<Promise *>(result.toQObject())) {
        if (promise == derived) {
            derived->reject(m_engine->newErrorObject(QJSValue::TypeError));
            return;
        }
        derived->merge(promise);
        return;
    }

    if (!result.isObject() && !result.isCallable()) {
        derived->fulfill(result);
        return;
    }

    QJSValue then = result.property(QStringLiteral("then"));
    if (then.isError()) {
        derived->reject(then);
        return;
    }
    if (then.isCallable()) {
        const QJSValue outcome = then.callWithInstance(
                result, { derived->self().property(QStringLiteral("fulfill")),
                          derived->self().property(QStringLiteral("reject")) });
        if (outcome.isError())
            derived->reject(outcome);
        return;
    }
    derived->fulfill(result);
}

void Promise::merge(Promise *other)
{
    if (other->isPending())
        connect(other, &Promise::settled, this, &Promise::settle);
    else
        settle(other->state(), other->value());
}

} // namespace com::mossgrove::plumeagent
