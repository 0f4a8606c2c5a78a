#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <functional>

class QQuickItem;
class QQuickWindow;

// Follows an item's place on the screen for a native view laid over it: after every frame
// its window swaps, the item's global top-left corner and size are compared with the last
// ones, and a change is stored and reported. The first frame always counts as a change.
class ScreenPlacementTracker : public QObject
{
    Q_OBJECT

public:
    ScreenPlacementTracker(QQuickItem *item, std::function<void()> moved);
    ~ScreenPlacementTracker() override;

    QPointF lastPosition() const { return m_lastPosition; }
    QSizeF lastSize() const { return m_lastSize; }

private:
    void windowChanged(QQuickWindow *window);
    void check();

    QQuickItem *m_item;
    std::function<void()> m_moved;
    QPointF m_lastPosition;
    QSizeF m_lastSize { -1, -1 };
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_frameConnection;
};
