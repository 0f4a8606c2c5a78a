#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// A promise for QML scripts that settles once and runs its handlers synchronously: handlers
// registered on a settled promise run inside then(), earlier ones inside the settling call.
class Promise : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPending READ isPending CONSTANT)
    Q_PROPERTY(bool isFulfilled READ isFulfilled CONSTANT)
    Q_PROPERTY(bool isRejected READ isRejected CONSTANT)
    Q_PROPERTY(int length READ length CONSTANT)

public:
    enum State { PENDING = 0, FULFILLED = 1, REJECTED = 2 };
    Q_ENUM(State)

    Promise(QQmlEngine *engine, const QJSValue &executor = QJSValue(),
            bool scriptOwned = true);
    ~Promise() override;

    Q_INVOKABLE QJSValue then(const QJSValue &onFulfilled = QJSValue(),
                              const QJSValue &onRejected = QJSValue());
    Q_INVOKABLE QJSValue katch(const QJSValue &onRejected = QJSValue());
    Q_INVOKABLE void fulfill(const QJSValue &value = QJSValue());
    Q_INVOKABLE void reject(const QJSValue &reason = QJSValue());

    bool isPending() const { return m_state == PENDING; }
    bool isFulfilled() const { return m_state == FULFILLED; }
    bool isRejected() const { return m_state == REJECTED; }
    int length() const { return 1; }

    State state() const { return m_state; }
    QJSValue value() const { return m_value; }
    // The promise's script object. Nothing in the promise holds it, so that the garbage
    // collector frees a promise no script refers to; the engine hands back the same wrapper as
    // long as one lives.
    QJSValue self();

signals:
    void settled(com::mossgrove::plumeagent::Promise::State state, const QJSValue &value);

public slots:
    void settle(com::mossgrove::plumeagent::Promise::State state, const QJSValue &value);

private:
    struct Handler
    {
        QJSValue onFulfilled;
        QJSValue onRejected;
        Promise *derived;
        // Keeps the derived promise alive until this one settles: its handlers wait for that.
        QJSValue derivedSelf;
    };

    void settleWith(State state, const QJSValue &value);
    void call(const QJSValue &handler, const QJSValue &value, Promise *derived);
    void merge(Promise *other);
    static QJSValue settler(const QJSValue &script, const QString &name);

    QQmlEngine *m_engine;
    State m_state = PENDING;
    QJSValue m_value;
    QList<Handler> m_handlers;
};

} // namespace com::mossgrove::plumeagent
