#include "tundotask.h"

#include "ischedulable.h"

#include <QtGlobal>
#include <algorithm>

TundoTask::TundoTask(QObject *parent, ISchedulable *item, double step)
    : QObject(parent), m_step(step), m_item(item)
{
    if (!m_item) {
        m_paused = true;
        qWarning("SchedulableTask: WARNING: No schedulable found, task will not run!");
    }
}

void TundoTask::run(double dt)
{
    if (m_paused || !m_item)
        return;
    const double d = std::min(0.1, dt);
    if (m_schedulingMethod != 0) {
        m_item->scheduledUpdate(d);
        return;
    }
    // Fixed steps need a positive step to ever finish; without one the frame time is handed
    // out whole, as with the frame-time method.
    if (!(m_step > 0)) {
        m_accumulated = 0;
        m_item->scheduledUpdate(d);
        return;
    }
    m_accumulated += d;
    while (m_accumulated > m_step) {
        m_accumulated -= m_step;
        m_item->scheduledUpdate(m_step);
    }
}
