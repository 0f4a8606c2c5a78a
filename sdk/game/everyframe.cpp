#include "everyframe.h"

#include <QDateTime>
#include <QQuickWindow>

EveryFrame::EveryFrame(QQuickItem *parent)
    : QQuickItem(parent)
{
    connect(this, &QQuickItem::windowChanged, this, &EveryFrame::onWindowChanged);
}

EveryFrame::~EveryFrame()
{
    // QQuickItem's destructor leaves the window and announces it; by then this object's own
    // members are gone, so the slot must not run any more.
    disconnect(this, &QQuickItem::windowChanged, this, &EveryFrame::onWindowChanged);
    disconnect(m_frameConnection);
}

qint64 EveryFrame::currentTimeMs() const { return QDateTime::currentMSecsSinceEpoch(); }

void EveryFrame::onWindowChanged()
{
    disconnect(m_frameConnection);
    m_frameConnection = {};
    if (QQuickWindow *frameWindow = window()) {
        m_previous = currentTimeMs();
        m_frameConnection = connect(frameWindow, &QQuickWindow::frameSwapped, this,
                                    &EveryFrame::onFrameSwapped, Qt::AutoConnection);
    }
}

void EveryFrame::onFrameSwapped()
{
    const qint64 now = currentTimeMs();
    if (isEnabled())
        emit update(double(now - m_previous) / 1000.0);
    m_previous = now;
}
