/*
 * Measures the gaps between a window's swapped frames. The swap handler runs on the thread that
 * emits the signal, while QML restarts and reads the figures from its own, so the mutex guards the
 * clock and the counters.
 */
#include "framemeter.h"

#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWindow>

void FrameMeter::watch(QObject *windowOrItem)
{
    auto *window = qobject_cast<QQuickWindow *>(windowOrItem);
    if (!window) {
        if (auto *item = qobject_cast<QQuickItem *>(windowOrItem))
            window = item->window();
    }
    // Without this, frames of the window watched before would still be counted.
    disconnect(m_connection);
    m_window = window;
    if (window) {
        // On the render thread: the page's thread may be the one that is busy.
        m_connection = connect(window, &QQuickWindow::frameSwapped, this,
                               &FrameMeter::frameSwapped, Qt::DirectConnection);
    }
    restart();
}

void FrameMeter::restart()
{
    QMutexLocker lock(&m_mutex);
    if (!m_clock.isValid())
        m_clock.start();
    m_lastFrame = m_clock.elapsed();
    m_longest = 0;
    m_frames = 0;
}

double FrameMeter::longestGap()
{
    QMutexLocker lock(&m_mutex);
    // Includes the gap still open: with a longest of 20, the last frame at 100 and now 150, the
    // result is 50.
    return double(qMax(m_longest, m_clock.elapsed() - m_lastFrame));
}

int FrameMeter::frames()
{
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

void FrameMeter::frameSwapped()
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock.elapsed();
    m_longest = qMax(m_longest, now - m_lastFrame);
    m_lastFrame = now;
    ++m_frames;
}
