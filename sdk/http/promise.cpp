#include "promise.h"

#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

Promise::Promise(QQmlEngine *engine, const QJSValue &executor, bool scriptOwned)
    : m_engine(engine)
{
    QQmlEngine::setObjectOwnership(this, scriptOwned ? QQmlEngine::JavaScriptOwnership
                                                     : QQmlEngine::CppOwnership);
    const QJSValue script = self();

    if (executor.isCallable()) {
        // A throwing executor leaves the promise pending; its result is of no interest.
        QJSValue(executor).call({ settler(script, QStringLiteral("fulfill")),
                                  settler(script, QStringLiteral("reject")) });
    }
}

Promise::~Promise() = default;

QJSValue Promise::self()
{
    QJSValue script = m_engine->newQObject(this);
    // A promise that the request owns may outlive its wrapper and get a new one.
    if (!script.hasOwnProperty(QStringLiteral("catch")))
        script.setProperty(QStringLiteral("catch"), script.property(QStringLiteral("katch")));
    return script;
}

QJSValue Promise::settler(const QJSValue &script, const QString &name)
{
    // A method of a wrapped object does not keep the wrapper alive, but whoever may still
    // settle a promise must keep the promise; a method bound to the wrapper does.
    QJSValue method = script.property(name);
    return method.property(QStringLiteral("bind")).callWithInstance(method, { script });
}

QJSValue Promise::then(const QJSValue &onFulfilled, const QJSValue &onRejected)
{
    auto *derived = new Promise(m_engine);
    const QJSValue derivedSelf = derived->self();
    if (m_state == REJECTED)
        call(onRejected, m_value, derived);
    else if (m_state == FULFILLED)
        call(onFulfilled, m_value, derived);
    else
        m_handlers.append({ onFulfilled, onRejected, derived, derivedSelf });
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
                result, { settler(derived->self(), QStringLiteral("fulfill")),
                          settler(derived->self(), QStringLiteral("reject")) });
        if (outcome.isError())
            derived->reject(outcome);
        return;
    }
    derived->fulfill(result);
}

void Promise::merge(Promise *other)
{
    if (other->isPending()) {
        // The promise followed keeps its follower alive until it settles, as a script promise
        // keeps the reactions registered on it; then the link goes.
        connect(
                other, &Promise::settled, this,
                [this, follower = self()](Promise::State state, const QJSValue &value) {
                    Q_UNUSED(follower);
                    settle(state, value);
                },
                Qt::SingleShotConnection);
    } else
        settle(other->state(), other->value());
}

} // namespace com::mossgrove::plumeagent
