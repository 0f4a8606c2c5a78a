/*
 * Answers class lookups from scripts with undefined and creates the lookup object for an engine.
 */
#include "nativeobjectutils.h"

#include <QQmlContext>
#include <QQmlEngine>

NativeObjectUtils::NativeObjectUtils(QObject *parent)
    : QObject(parent)
{ }

NativeObjectUtils::~NativeObjectUtils() = default;

QJSValue NativeObjectUtils::getClass(const QString &className)
{
    Q_UNUSED(className)
    return QJSValue();
}

QObject *NativeObjectUtils::provide(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    auto *utils = new NativeObjectUtils(engine);
    // An object created in C++ has no QML context until one is set.
    QQmlEngine::setContextForObject(utils, engine->rootContext());
    return utils;
}
