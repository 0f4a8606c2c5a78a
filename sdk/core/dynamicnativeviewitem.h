#pragma once

#include "nativeqmlitem.h"
#include "nativeviewbinding.h"

#include <QPointer>
#include <QQmlComponent>

// QML `NativeView`: hosts the native view that the binding of the running platform creates.
// Each platform has its own binding component; the desktop has none and leaves `binding`
// null, so the item only keeps its place in the scene.
class DynamicNativeViewItem : public NativeQmlItem
{
    Q_OBJECT
    Q_PROPERTY(QQmlComponent *androidBinding READ androidBinding WRITE setAndroidBinding NOTIFY
                   androidBindingChanged)
    Q_PROPERTY(
        QQmlComponent *iosBinding READ iosBinding WRITE setIosBinding NOTIFY iosBindingChanged)
    Q_PROPERTY(NativeViewBinding *binding READ binding NOTIFY bindingChanged)

public:
    explicit DynamicNativeViewItem(QQuickItem *parent = nullptr);
    ~DynamicNativeViewItem() override;

    QQmlComponent *androidBinding() const { return m_androidBinding; }
    void setAndroidBinding(QQmlComponent *androidBinding);
    QQmlComponent *iosBinding() const { return m_iosBinding; }
    void setIosBinding(QQmlComponent *iosBinding);
    NativeViewBinding *binding() const { return m_binding; }

    void componentComplete() override;

signals:
    void androidBindingChanged(QQmlComponent *androidBinding);
    void iosBindingChanged(QQmlComponent *iosBinding);
    void bindingChanged(NativeViewBinding *binding);

private:
    void createPlatformBinding();

    QPointer<QQmlComponent> m_androidBinding;
    QPointer<QQmlComponent> m_iosBinding;
    QPointer<NativeViewBinding> m_binding;
};
