/*
 * Holds the setters of the binding item, which return early on an unchanged value so that no
 * needless change signal goes out.
 */
#include "nativeviewbinding.h"

#include "nativeobjectbridge.h"

NativeViewBinding::NativeViewBinding(QQuickItem *parent)
    : QQuickItem(parent)
{ }

NativeViewBinding::~NativeViewBinding() = default;

void NativeViewBinding::setViewClassName(const QString &viewClassName)
{
    if (m_viewClassName == viewClassName)
        return;
    m_viewClassName = viewClassName;
    emit viewClassNameChanged(m_viewClassName);
}

void NativeViewBinding::setView(NativeObjectBridge *view)
{
    if (m_view == view)
        return;
    // Must be read before m_view is overwritten. A view deleted elsewhere reads as null, so its
    // replacement counts as first again.
    const bool first = !m_view;
    m_view = view;
    emit viewChanged(view);
    if (first)
        emit viewCreated();
}

void NativeViewBinding::setOnCreateView(const QQmlScriptString &script)
{
    if (m_onCreateView == script)
        return;
    m_onCreateView = script;
}
