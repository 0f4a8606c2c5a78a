#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>

class QQuickWindow;

// The longest time between two frames a window showed: frames are counted where the render
// thread swaps them, so a page's thread that is busy shows as the gap it leaves.
class FrameMeter : public QObject
{
    Q_OBJECT

public:
    // Counts the frames of `window` from now on (the item's window when given an item).
    Q_INVOKABLE void watch(QObject *windowOrItem);
    // Starts a new span: its longest gap and frame count begin at zero.
    Q_INVOKABLE void restart();
    // The longest gap (ms) since restart(), up to now: a span without frames is one gap.
    Q_INVOKABLE double longestGap();
    Q_INVOKABLE int frames();

private:
    void frameSwapped();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_connection;
    QElapsedTimer m_clock;
    QMutex m_mutex;
    qint64 m_lastFrame = 0;
    qint64 m_longest = 0;
    int m_frames = 0;
};
