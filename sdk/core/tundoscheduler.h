/*
 * Maps schedulable items to their tasks and hands each tick to the tasks that are not paused.
 */
#pragma once

#include <QMap>
#include <QObject>

class ISchedulable;
class TundoTask;

// Drives every scheduled item once per frame; ticked by the step driver.
class TundoScheduler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int schedulingMethod READ schedulingMethod WRITE setSchedulingMethod NOTIFY
                       schedulingMethodChanged)

public:
    enum SchedulingMethod { Accumulated = 0, None = 1 };
    Q_ENUM(SchedulingMethod)

    explicit TundoScheduler(QObject *parent = nullptr);

    void schedule(ISchedulable *item, double step);
    bool isScheduled(ISchedulable *item) const;
    void unschedule(ISchedulable *item);
    void setUpdateRate(ISchedulable *item, double step);
    void setPauseState(ISchedulable *item, bool paused);
    // Null when the item is not scheduled.
    TundoTask *task(ISchedulable *item) const { return m_tasks.value(item); }

    int schedulingMethod() const { return m_schedulingMethod; }
    void setSchedulingMethod(int method);

    // The time is in seconds: a tick of 16 ms arrives as 0.016.
    void scheduleUpdates(double dt);

signals:
    void schedulingMethodChanged();

private:
    // Sorted by item address, so the run order does not follow the order of scheduling.
    QMap<ISchedulable *, TundoTask *> m_tasks;
    int m_schedulingMethod = None;
};
