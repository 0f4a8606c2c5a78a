#pragma once

#include <QAbstractAnimation>

class TundoScheduler;

// An endless animation that ticks the scheduler with the time since its previous tick.
class TDStepDriver : public QAbstractAnimation
{
public:
    explicit TDStepDriver(TundoScheduler *scheduler);

    int duration() const override { return 1000; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    TundoScheduler *m_scheduler;
};
