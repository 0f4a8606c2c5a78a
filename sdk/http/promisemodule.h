/*
 * Declares the script-facing factory for promises, whose results come back as script objects
 * rather than Promise pointers.
 */
#pragma once

#include <QJSValue>
#include <QObject>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// The QML singleton Promise: makes and combines promises.
class PromiseModule : public QObject
{
    Q_OBJECT

public:
    explicit PromiseModule(QQmlEngine *engine, QObject *parent = nullptr);
    ~PromiseModule() override;

    Q_INVOKABLE QJSValue create(const QJSValue &executor = QJSValue());
    // Called without an argument, it gives a promise fulfilled with undefined.
    Q_INVOKABLE QJSValue resolve(const QJSValue &value = QJSValue());
    Q_INVOKABLE QJSValue reject(const QJSValue &reason = QJSValue());
    Q_INVOKABLE QJSValue all(const QJSValue &array = QJSValue());
    Q_INVOKABLE QJSValue race(const QJSValue &array = QJSValue());

private:
    // Not owned; new promises are created in this engine.
    QQmlEngine *m_engine;
};

} // namespace com::mossgrove::plumeagent
