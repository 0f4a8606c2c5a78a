#pragma once

#include "nativeobjectbridge.h"

// QML `NativeClass`: a script handle on one platform class, for its static members and for
// making instances. The desktop has no platform classes: static calls reach the wrapped
// object like any call, static fields read as undefined and nothing is ever instantiated.
class NativeClassBridge : public NativeObjectBridge
{
    Q_OBJECT

public:
    NativeClassBridge(const QString &className, QObject *object, QObject *parent);
    ~NativeClassBridge() override;

    QString className() const { return m_className; }

    Q_INVOKABLE QJSValue callStaticMethod(const QString &methodName);
    Q_INVOKABLE QJSValue callStaticMethod(const QString &methodName, const QJSValue &parameters);
    Q_INVOKABLE QJSValue callStaticMethod(const QString &methodName, const QJSValue &parameters,
                                          NativeObjectBridge::Thread thread);
    Q_INVOKABLE QJSValue callStaticMethod(const QString &methodName, const QJSValue &parameters,
                                          NativeObjectBridge::Thread thread,
                                          const QJSValue &resultHandler);

    Q_INVOKABLE QJSValue getStaticProperty(const QString &fieldName);
    Q_INVOKABLE void setStaticProperty(const QString &fieldName, const QJSValue &value);

    Q_INVOKABLE QJSValue newInstance();
    Q_INVOKABLE QJSValue newInstance(const QJSValue &parameters);
    Q_INVOKABLE QJSValue newInstance(const QJSValue &parameters, const QString &constructorName);
    Q_INVOKABLE QJSValue newInstance(const QJSValue &parameters, const QString &constructorName,
                                     NativeObjectBridge::Thread thread);
    Q_INVOKABLE QJSValue newInstance(const QJSValue &parameters, const QString &constructorName,
                                     NativeObjectBridge::Thread thread,
                                     const QJSValue &resultHandler);

private:
    QString m_className;
};
