/*
 * Copies the handed-in key event field by field, so this object stays readable after the original
 * is gone.
 */
#include "tundoquickkeyevent.h"

TundoQuickKeyEvent::TundoQuickKeyEvent(QKeyEvent *event)
    : m_event(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
              event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
              event->isAutoRepeat(), quint16(event->count()), event->device())
{
    m_event.setAccepted(false);
}
