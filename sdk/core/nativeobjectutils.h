#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

class QJSEngine;
class QQmlEngine;

// QML singleton `NativeObjectUtils`: finds platform classes by name for scripts. The desktop
// has none, so every lookup answers undefined.
class NativeObjectUtils : public QObject
{
    Q_OBJECT

public:
    explicit NativeObjectUtils(QObject *parent = nullptr);
    ~NativeObjectUtils() override;

    Q_INVOKABLE QJSValue getClass(const QString &className);

    // The singleton's provider: one object per engine, a child of the engine and living in
    // its root context.
    static QObject *provide(QQmlEngine *engine, QJSEngine *scriptEngine);
};
