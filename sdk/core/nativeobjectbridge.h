#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>

// QML `NativeObject`: a script handle on one platform object. Calls and property accesses go
// to the wrapped object; here, where platform objects are QObjects, through Qt's meta-object
// system. The bridge never owns what it wraps, and a wrapped object that goes away leaves
// every call answering undefined.
class NativeObjectBridge : public QObject
{
    Q_OBJECT

public:
    // On which thread a platform call runs. The desktop calls directly on the caller's thread
    // whatever is asked.
    enum Thread { CurrentThread = 0, UiThread = 1, BackgroundThread = 2 };
    Q_ENUM(Thread)

    NativeObjectBridge(QObject *object, QObject *parent);
    ~NativeObjectBridge() override;

    QObject *object() const { return m_object; }

    // Calls the wrapped object's invokable `QVariant methodName(QJSValue parameters)` and
    // answers its result as a script value (undefined when there is no such method), also
    // passing it to `resultHandler` when that is callable.
    Q_INVOKABLE QJSValue callMethod(const QString &methodName);
    Q_INVOKABLE QJSValue callMethod(const QString &methodName, const QJSValue &parameters);
    Q_INVOKABLE QJSValue callMethod(const QString &methodName, const QJSValue &parameters,
                                    NativeObjectBridge::Thread thread);
    Q_INVOKABLE QJSValue callMethod(const QString &methodName, const QJSValue &parameters,
                                    NativeObjectBridge::Thread thread,
                                    const QJSValue &resultHandler);
    Q_INVOKABLE QJSValue callMethod(bool isStatic, const QString &methodName,
                                    const QJSValue &parameters, NativeObjectBridge::Thread thread,
                                    const QJSValue &resultHandler);

    Q_INVOKABLE QJSValue getProperty(const QString &propertyName);
    Q_INVOKABLE void setProperty(const QString &propertyName, const QJSValue &propertyValue);

    // The platform class of the wrapped object; platform objects have none here.
    Q_INVOKABLE QJSValue getClass();

protected:
    // A new empty array of the bridge's engine, the parameters of a call that names none.
    QJSValue emptyParameters() const;
    // Calls `handler` with `value` when it is callable, and answers `value`.
    static QJSValue deliver(const QJSValue &value, const QJSValue &handler);

private:
    bool invoke(const QString &methodName, const QJSValue &parameters, QVariant *result) const;
    QJSValue toScriptValue(const QVariant &value) const;

    QPointer<QObject> m_object;
};
