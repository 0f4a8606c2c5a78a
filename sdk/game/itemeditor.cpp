/*
 * Stores the delegates that QML assigns; the public setters differ only in the member and signal
 * they pass to setDelegate, which does the comparison, the write and the notification.
 */
#include "itemeditor.h"

ItemEditor::ItemEditor(QQuickItem *parent)
    : QQuickItem(parent)
{ }

// The field is a reference to the caller's member, so the write lands there; the signal must be
// the notify signal of that same property, or QML bindings on it go stale.
void ItemEditor::setDelegate(QQmlComponent *&field, QQmlComponent *delegate,
                             void (ItemEditor::*signal)())
{
    if (delegate == field)
        return;
    // Written before the signal, so a handler that reads the property sees the new delegate.
    field = delegate;
    emit(this->*signal)();
}

void ItemEditor::setContentDelegate(QQmlComponent *delegate)
{
    setDelegate(m_contentDelegate, delegate, &ItemEditor::contentDelegateChanged);
}

void ItemEditor::setGroupDelegate(QQmlComponent *delegate)
{
    setDelegate(m_groupDelegate, delegate, &ItemEditor::groupDelegateChanged);
}

void ItemEditor::setBoolDelegate(QQmlComponent *delegate)
{
    setDelegate(m_boolDelegate, delegate, &ItemEditor::boolDelegateChanged);
}

void ItemEditor::setNumberDelegate(QQmlComponent *delegate)
{
    setDelegate(m_numberDelegate, delegate, &ItemEditor::numberDelegateChanged);
}

void ItemEditor::setStringDelegate(QQmlComponent *delegate)
{
    setDelegate(m_stringDelegate, delegate, &ItemEditor::stringDelegateChanged);
}

void ItemEditor::setPointDelegate(QQmlComponent *delegate)
{
    setDelegate(m_pointDelegate, delegate, &ItemEditor::pointDelegateChanged);
}

void ItemEditor::setColorDelegate(QQmlComponent *delegate)
{
    setDelegate(m_colorDelegate, delegate, &ItemEditor::colorDelegateChanged);
}

void ItemEditor::setTextureDelegate(QQmlComponent *delegate)
{
    setDelegate(m_textureDelegate, delegate, &ItemEditor::textureDelegateChanged);
}

void ItemEditor::setArrayDelegate(QQmlComponent *delegate)
{
    setDelegate(m_arrayDelegate, delegate, &ItemEditor::arrayDelegateChanged);
}
