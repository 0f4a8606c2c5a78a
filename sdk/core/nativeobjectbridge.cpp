/*
 * Turns calls and property accesses made by scripts into Qt meta-object operations on a wrapped
 * QObject. The shorter callMethod() overloads fill in defaults and end in the five-argument one,
 * which has invoke() find and run the target, converts its QVariant with toScriptValue() and
 * passes the outcome to deliver(). The wrapped object is checked before each use, so once it is
 * destroyed calls and reads give undefined and writes do nothing.
 */
#include "nativeobjectbridge.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaObject>
#include <QVariant>

NativeObjectBridge::NativeObjectBridge(QObject *object, QObject *parent)
    : QObject(parent)
    , m_object(object)
{ }

NativeObjectBridge::~NativeObjectBridge() = default;

QJSValue NativeObjectBridge::callMethod(const QString &methodName)
{
    return callMethod(false, methodName, emptyParameters(), CurrentThread, QJSValue());
}

QJSValue NativeObjectBridge::callMethod(const QString &methodName, const QJSValue &parameters)
{
    return callMethod(false, methodName, parameters, CurrentThread, QJSValue());
}

QJSValue NativeObjectBridge::callMethod(const QString &methodName, const QJSValue &parameters,
                                        Thread thread)
{
    return callMethod(false, methodName, parameters, thread, QJSValue());
}

QJSValue NativeObjectBridge::callMethod(const QString &methodName, const QJSValue &parameters,
                                        Thread thread, const QJSValue &resultHandler)
{
    return callMethod(false, methodName, parameters, thread, resultHandler);
}

QJSValue NativeObjectBridge::callMethod(bool isStatic, const QString &methodName,
                                        const QJSValue &parameters, Thread thread,
                                        const QJSValue &resultHandler)
{
    // Static calls and thread choices only mean something to platform classes.
    Q_UNUSED(isStatic)
    Q_UNUSED(thread)
    QVariant result;
    // `result` is converted only after a successful call. A failed one yields undefined, and the
    // handler is still told.
    const QJSValue value
        = invoke(methodName, parameters, &result) ? toScriptValue(result) : QJSValue();
    return deliver(value, resultHandler);
}

QJSValue NativeObjectBridge::getProperty(const QString &propertyName)
{
    if (!m_object)
        return QJSValue();
    return toScriptValue(m_object->property(propertyName.toLocal8Bit().constData()));
}

void NativeObjectBridge::setProperty(const QString &propertyName, const QJSValue &propertyValue)
{
    if (!m_object)
        return;
    // For a name the object does not declare, Qt adds a dynamic property instead of failing.
    m_object->setProperty(propertyName.toLocal8Bit().constData(), propertyValue.toVariant());
}

QJSValue NativeObjectBridge::getClass() { return QJSValue(); }

QJSValue NativeObjectBridge::emptyParameters() const
{
    QJSEngine *engine = qjsEngine(this);
    return engine ? engine->newArray() : QJSValue();
}

QJSValue NativeObjectBridge::deliver(const QJSValue &value, const QJSValue &handler)
{
    // The handler runs before callMethod() returns, and its own return value is dropped.
    if (handler.isCallable())
        QJSValue(handler).call({ value });
    return value;
}

bool NativeObjectBridge::invoke(const QString &methodName, const QJSValue &parameters,
                                QVariant *result) const
{
    if (!m_object)
        return false;
    // Looked up beforehand rather than left to invokeMethod, which would warn about every
    // name a script tries.
    const QByteArray signature = QMetaObject::normalizedSignature(
        (methodName.toLocal8Bit() + QByteArrayLiteral("(QJSValue)")).constData());
    const QMetaObject *metaObject = m_object->metaObject();
    // The name `open` is looked up as `open(QJSValue)`, inherited methods included.
    const int index = metaObject->indexOfMethod(signature.constData());
    if (index < 0)
        return false;
    const QMetaMethod method = metaObject->method(index);
    // Q_RETURN_ARG below writes into a QVariant, so a method returning another type, or void, is
    // treated as not found.
    if (method.returnMetaType() != QMetaType::fromType<QVariant>())
        return false;
    // A direct call has filled `result` by the time invoke() returns.
    return method.invoke(m_object.data(), Qt::DirectConnection, Q_RETURN_ARG(QVariant, *result),
                         Q_ARG(QJSValue, parameters));
}

QJSValue NativeObjectBridge::toScriptValue(const QVariant &value) const
{
    QJSEngine *engine = qjsEngine(this);
    return engine ? engine->toScriptValue(value) : QJSValue();
}
