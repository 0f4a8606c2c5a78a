#pragma once

#include <QObject>

class ISchedulable;

// One scheduled item: hands it the frame time, or fixed steps that add up to it.
class TundoTask : public QObject
{
public:
    explicit TundoTask(QObject *parent = nullptr, ISchedulable *item = nullptr,
                       double step = double(1.0f / 60.0f));

    void run(double dt);

    double accumulated() const { return m_accumulated; }
    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    int schedulingMethod() const { return m_schedulingMethod; }
    void setSchedulingMethod(int method) { m_schedulingMethod = method; }

private:
    double m_accumulated = 0;
    double m_step;
    bool m_paused = false;
    ISchedulable *m_item;
    int m_schedulingMethod = 1;
};
