/*
 * Follows an item through two connections: one to its window changes, the other to the frames of
 * its current window. Frames are hooked only in windowChanged(), so the tracker must exist before
 * the item enters its window.
 */
#include "screenplacementtracker.h"

#include <QQuickItem>
#include <QQuickWindow>

ScreenPlacementTracker::ScreenPlacementTracker(QQuickItem *item, std::function<void()> moved)
    : QObject(item), m_item(item), m_moved(std::move(moved))
{
    m_windowConnection = connect(item, &QQuickItem::windowChanged, this,
                                 &ScreenPlacementTracker::windowChanged);
}

ScreenPlacementTracker::~ScreenPlacementTracker()
{
    if (m_frameConnection)
        disconnect(m_frameConnection);
    if (m_windowConnection)
        disconnect(m_windowConnection);
}

void ScreenPlacementTracker::windowChanged(QQuickWindow *window)
{
    if (m_frameConnection)
        disconnect(m_frameConnection);
    // Without a window, checking stops but the last values stay, so returning at the same place
    // and size reports nothing.
    if (!window)
        return;
    // The tracker is the context: a frame swapped on the render thread is checked here.
    m_frameConnection = connect(window, &QQuickWindow::frameSwapped, this,
                                &ScreenPlacementTracker::check);
}

void ScreenPlacementTracker::check()
{
    const QPointF position = m_item->mapToGlobal(QPointF(0, 0));
    const QSizeF size = m_item->size();
    if (position == m_lastPosition && size == m_lastSize)
        return;
    // Stored before the callback runs, so that lastPosition() and lastSize() already give the new
    // values inside it.
    m_lastPosition = position;
    m_lastSize = size;
    m_moved();
}
