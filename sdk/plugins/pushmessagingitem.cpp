/*
 * Stores the shared push settings and tells QML about real changes. Each setter returns early on
 * an equal value, which also stops two-way bindings from looping, and stores the new value before
 * emitting, so that handlers read the new one.
 */
#include "pushmessagingitem.h"

#include <QDebug>

PushMessagingItem::PushMessagingItem(const char *identifier, const char *version,
                                     const char *stackSizeWarning, QQuickItem *parent)
    : UnsupportedPluginItem(identifier, version, parent), m_stackSizeWarning(stackSizeWarning)
{
}

void PushMessagingItem::setBackgroundFetchEnabled(bool enabled)
{
    if (m_backgroundFetchEnabled == enabled)
        return;
    m_backgroundFetchEnabled = enabled;
    emit backgroundFetchEnabledChanged();
}

void PushMessagingItem::setBackgroundFetchUrl(const QString &url)
{
    if (m_backgroundFetchUrl == url)
        return;
    m_backgroundFetchUrl = url;
    emit backgroundFetchUrlChanged();
}

void PushMessagingItem::setBackgroundFetchStackSize(int size)
{
    // Clamping comes before the comparison: with 1 stored, -5 warns, becomes 0 and emits; a second
    // -5 warns again but emits nothing.
    if (size < 0) {
        qWarning("%s", m_stackSizeWarning);
        size = 0;
    }
    if (m_backgroundFetchStackSize == size)
        return;
    m_backgroundFetchStackSize = size;
    emit backgroundFetchStackSizeChanged();
}

void PushMessagingItem::setProcessForegroundNotifications(bool process)
{
    if (m_processForegroundNotifications == process)
        return;
    m_processForegroundNotifications = process;
    emit processForegroundNotificationsChanged();
}

void PushMessagingItem::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        processBackgroundFetches();
}
