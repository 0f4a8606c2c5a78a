/*
 * Turns the animation clock into scheduler ticks by converting elapsed milliseconds to seconds.
 */
#include "tdstepdriver.h"

#include "tundoscheduler.h"

TDStepDriver::TDStepDriver(TundoScheduler *scheduler)
    : QAbstractAnimation(scheduler), m_scheduler(scheduler)
{
    setLoopCount(-1);
}

void TDStepDriver::updateCurrentTime(int currentTime)
{
    // The reset below calls this method again with 0, and that call has to end here.
    if (currentTime == 0)
        return;
    m_scheduler->scheduleUpdates(currentTime * 0.001);
    setCurrentTime(0);
}
