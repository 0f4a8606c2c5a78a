/*
 * Settles one combined promise from the elements of an array. addIterable numbers each element and
 * passes it to promiseDone, at once if it is settled or else when its settled signal comes.
 * promiseDone gathers values by number for All and takes the first outcome for Race. Blocked
 * signals double as the mark that the outcome is decided. The counters and results belong to a
 * single array, so each array needs its own executor.
 */
#include "multipromiseexecutor.h"

#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

namespace {
const char *const valueIndexProperty = "value_index";
}

MultiPromiseExecutor::MultiPromiseExecutor(QQmlEngine *engine, Behavior behavior)
    : m_engine(engine), m_behavior(behavior)
{
    // The script engine must not collect this object; its life is tied to the combined promise by
    // setParent in addIterable.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

MultiPromiseExecutor::~MultiPromiseExecutor() = default;

QJSValue MultiPromiseExecutor::addIterable(const QJSValue &array)
{
    m_combined = new Promise(m_engine);
    const QJSValue combined = m_combined->self();
    setParent(m_combined);
    m_missing = array.property(QStringLiteral("length")).toInt();
    m_results = m_engine->newArray(uint(qMax(m_missing, 0)));

    // With no elements promiseDone would never run, so All is fulfilled here with an empty array;
    // Race stays pending.
    if (m_missing <= 0 && m_behavior == All)
        m_combined->fulfill(m_results);

    // Copied because promiseDone lowers m_missing during the loop: with three settled elements, a
    // loop bounded by m_missing would stop after two.
    const qint32 length = m_missing;
    for (qint32 i = 0; i < length; ++i) {
        const QJSValue element = array.property(quint32(i));
        auto *promise = qobject_cast<Promise *>(element.toQObject());
        QJSValue script = element;
        // A plain value is wrapped in a fulfilled promise, so that it takes the same path as a
        // real one.
        if (!promise) {
            promise = new Promise(m_engine);
            script = promise->self();
            promise->fulfill(element);
        }
        promise->setProperty(valueIndexProperty, m_index++);
        if (!promise->isPending()) {
            promiseDone(promise);
        } else {
            // A pending element keeps the combined promise alive, as the reaction a script
            // promise registers on each element would; the link goes when the element settles.
            connect(
                    promise, &Promise::settled, this,
                    [this, promise, combined](Promise::State, const QJSValue &) {
                        Q_UNUSED(combined);
                        promiseDone(promise);
                    },
                    Qt::SingleShotConnection);
        }
    }
    return combined;
}

void MultiPromiseExecutor::handlePromise(Promise::State state, const QJSValue &value)
{
    Q_UNUSED(state);
    Q_UNUSED(value);
    if (auto *promise = qobject_cast<Promise *>(sender()))
        promiseDone(promise);
}

void MultiPromiseExecutor::promiseDone(Promise *promise)
{
    // Set after a race is won or an element is rejected; later elements are ignored.
    if (signalsBlocked())
        return;
    if (m_behavior == Race) {
        m_combined->settle(promise->isRejected() ? Promise::REJECTED : Promise::FULFILLED,
                           promise->value());
        blockSignals(true);
        return;
    }
    if (promise->isRejected()) {
        m_combined->reject(promise->value());
        blockSignals(true);
        return;
    }
    bool ok = false;
    const uint index = promise->property(valueIndexProperty).toUInt(&ok);
    if (!ok)
        return;
    // Stored by position, not by order of settling: if element 2 settles before element 0, the
    // results still follow the array.
    m_results.setProperty(index, promise->value());
    if (--m_missing == 0)
        m_combined->fulfill(m_results);
}

} // namespace com::mossgrove::plumeagent
