/*
 * Keeps the two binding components and runs the platform step once QML has finished setting the
 * item up. That step only logs a warning, so binding() stays null.
 */
#include "dynamicnativeviewitem.h"

#include "nativeviewbinding.h"

#include <QQmlComponent>

DynamicNativeViewItem::DynamicNativeViewItem(QQuickItem *parent)
    : NativeQmlItem(parent)
{ }

DynamicNativeViewItem::~DynamicNativeViewItem() = default;

void DynamicNativeViewItem::setAndroidBinding(QQmlComponent *androidBinding)
{
    // Setting the same component again emits nothing, so dependent QML expressions are not
    // evaluated needlessly.
    if (m_androidBinding == androidBinding)
        return;
    m_androidBinding = androidBinding;
    emit androidBindingChanged(androidBinding);
}

void DynamicNativeViewItem::setIosBinding(QQmlComponent *iosBinding)
{
    if (m_iosBinding == iosBinding)
        return;
    m_iosBinding = iosBinding;
    emit iosBindingChanged(iosBinding);
}

void DynamicNativeViewItem::componentComplete()
{
    // Waits until here because the initial QML property values are assigned by now.
    createPlatformBinding();
    NativeQmlItem::componentComplete();
}

void DynamicNativeViewItem::createPlatformBinding()
{
    // Only Android and iOS have bindings; the desktop has no native view toolkit to embed.
    qWarning("NativeView: no binding for this platform available.");
}
