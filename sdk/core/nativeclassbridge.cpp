/*
 * Offers class-level operations to scripts: static calls, static properties and construction. The
 * shorter overloads fill in defaults: no parameters, the current thread, and an undefined value
 * for the result handler. Static calls all end in callMethod() with true as first argument, while
 * construction ends in deliver().
 */
#include "nativeclassbridge.h"

// The class name is kept here; the object and the parent go straight to the base class.
NativeClassBridge::NativeClassBridge(const QString &className, QObject *object, QObject *parent)
    : NativeObjectBridge(object, parent)
    , m_className(className)
{ }

NativeClassBridge::~NativeClassBridge() = default;

QJSValue NativeClassBridge::callStaticMethod(const QString &methodName)
{
    return callMethod(true, methodName, emptyParameters(), CurrentThread, QJSValue());
}

QJSValue NativeClassBridge::callStaticMethod(const QString &methodName, const QJSValue &parameters)
{
    return callMethod(true, methodName, parameters, CurrentThread, QJSValue());
}

QJSValue NativeClassBridge::callStaticMethod(const QString &methodName, const QJSValue &parameters,
                                             Thread thread)
{
    return callMethod(true, methodName, parameters, thread, QJSValue());
}

// The handler is passed on unchecked, and the shorter overloads send an undefined one through the
// same path.
QJSValue NativeClassBridge::callStaticMethod(const QString &methodName, const QJSValue &parameters,
                                             Thread thread, const QJSValue &resultHandler)
{
    return callMethod(true, methodName, parameters, thread, resultHandler);
}

QJSValue NativeClassBridge::getStaticProperty(const QString &fieldName)
{
    // The name is not looked at: reading gives undefined for any field.
    Q_UNUSED(fieldName)
    return QJSValue();
}

void NativeClassBridge::setStaticProperty(const QString &fieldName, const QJSValue &value)
{
    // Both arguments are ignored, so a value set here does not show up in getStaticProperty().
    Q_UNUSED(fieldName)
    Q_UNUSED(value)
}

QJSValue NativeClassBridge::newInstance()
{
    return newInstance(emptyParameters(), QString(), CurrentThread, QJSValue());
}

QJSValue NativeClassBridge::newInstance(const QJSValue &parameters)
{
    return newInstance(parameters, QString(), CurrentThread, QJSValue());
}

QJSValue NativeClassBridge::newInstance(const QJSValue &parameters, const QString &constructorName)
{
    return newInstance(parameters, constructorName, CurrentThread, QJSValue());
}

QJSValue NativeClassBridge::newInstance(const QJSValue &parameters, const QString &constructorName,
                                        Thread thread)
{
    return newInstance(parameters, constructorName, thread, QJSValue());
}

QJSValue NativeClassBridge::newInstance(const QJSValue &parameters, const QString &constructorName,
                                        Thread thread, const QJSValue &resultHandler)
{
    // No object is created: whatever the arguments, an undefined value goes to deliver() along
    // with the handler. The other overloads end here, so a change applies to all of them.
    Q_UNUSED(parameters)
    Q_UNUSED(constructorName)
    Q_UNUSED(thread)
    return deliver(QJSValue(), resultHandler);
}
