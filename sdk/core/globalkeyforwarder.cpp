/*
 * Watches the whole application's events and emits pressed() for key presses delivered to a
 * QQuickRootItem. If the forwarded event ends up accepted, the original goes no further.
 */
#include "globalkeyforwarder.h"

#include "tundoquickkeyevent.h"

#include <QCoreApplication>
#include <cstring>

GlobalKeyForwarder::GlobalKeyForwarder(QObject *parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool GlobalKeyForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (std::strcmp(watched->metaObject()->className(), "QQuickRootItem") != 0)
        return false;
    // Lives on the stack, so receivers must use it during the emit and not keep it.
    TundoQuickKeyEvent forwarded(static_cast<QKeyEvent *>(event));
    emit pressed(&forwarded);
    return forwarded.isAccepted();
}
