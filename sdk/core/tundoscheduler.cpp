/*
 * Keeps one task per scheduled item and passes the elapsed time of a tick to the tasks that are
 * not paused. Items are the keys, so an item has to be scheduled before its rate or pause state
 * can be changed; for an unknown item those calls have no effect. The scheduling method is held
 * here and copied to new and existing tasks.
 */
#include "tundoscheduler.h"

#include "tundotask.h"

TundoScheduler::TundoScheduler(QObject *parent) : QObject(parent) { }

void TundoScheduler::schedule(ISchedulable *item, double step)
{
    if (!item) {
        qWarning("WARNING: No schedulable element found! Schedulable element not added!");
        return;
    }
    // A second call keeps the running task and its step; setUpdateRate() is the way to change the
    // step.
    if (!m_tasks.isEmpty() && m_tasks.contains(item)) {
        qWarning("WARNING: Schedulable element already sheduling! Schedulable element not added!");
        return;
    }
    auto *task = new TundoTask(this, item, step);
    task->setSchedulingMethod(m_schedulingMethod);
    m_tasks.insert(item, task);
}

bool TundoScheduler::isScheduled(ISchedulable *item) const
{
    return m_tasks.contains(item);
}

void TundoScheduler::unschedule(ISchedulable *item)
{
    // With nothing scheduled the call ends silently, even for a null item.
    if (m_tasks.isEmpty())
        return;
    if (!item) {
        qWarning("WARNING: No shedulable element found! Schedulable element not removed!");
        return;
    }
    if (m_tasks.remove(item) == 0)
        qWarning("WARNING: Schedulable element not found! Schedulable element not removed!");
}

void TundoScheduler::setUpdateRate(ISchedulable *item, double step)
{
    if (m_tasks.isEmpty())
        return;
    TundoTask *task = item ? m_tasks.value(item) : nullptr;
    if (!task) {
        qWarning("WARNING: No shedulable element found! UpdateRate of Schedulable element not "
                 "removed!");
        return;
    }
    task->setStep(step);
}

void TundoScheduler::setPauseState(ISchedulable *item, bool paused)
{
    if (m_tasks.isEmpty())
        return;
    TundoTask *task = item ? m_tasks.value(item) : nullptr;
    if (!task) {
        qWarning("WARNING: No shedulable element found! Pause state of Schedulable element not "
                 "changed!");
        return;
    }
    task->setPaused(paused);
}

void TundoScheduler::setSchedulingMethod(int method)
{
    if (method == m_schedulingMethod)
        return;
    m_schedulingMethod = method;
    // Directly connected listeners run before the loop, so they see the new value while existing
    // tasks have not been told yet.
    emit schedulingMethodChanged();
    for (TundoTask *task : std::as_const(m_tasks))
        task->setSchedulingMethod(method);
}

void TundoScheduler::scheduleUpdates(double dt)
{
    if (m_tasks.isEmpty())
        return;
    // Items may schedule or unschedule themselves from their update; the pass walks a
    // snapshot that shares the map's data until somebody changes it.
    const QMap<ISchedulable *, TundoTask *> snapshot = m_tasks;
    for (TundoTask *task : snapshot) {
        // The pause state is read at the task's turn, so an item can pause a later one within the
        // same pass. An item scheduled during the pass first runs in the next one.
        if (!task->paused())
            task->run(dt);
    }
}
