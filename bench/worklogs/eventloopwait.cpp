/*
 * Waits in a nested event loop while a 1 ms timer calls the condition. The same checks measure
 * stalls: the timer fires on the waiting thread, so work that holds this thread delays the next
 * check.
 */
#include "eventloopwait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool EventLoopWait::until(const QJSValue &condition, int timeoutMs, double sinceMs)
{
    QJSValue check = condition;
    double lastCheck = sinceMs > 0 ? sinceMs : double(QDateTime::currentMSecsSinceEpoch());
    m_longestStall = 0;
    // A span runs from the end of one check to the start of the next, which leaves out the
    // condition's own time: a check ending at 103 ms and the next starting at 110 give 7.
    const auto met = [&check, &lastCheck, this](bool *failed) {
        const double now = double(QDateTime::currentMSecsSinceEpoch());
        m_longestStall = qMax(m_longestStall, now - lastCheck);
        const QJSValue value = check.call();
        lastCheck = double(QDateTime::currentMSecsSinceEpoch());
        *failed = value.isError();
        return !*failed && value.toBool();
    };
    bool failed = false;
    // A condition already met, or one that throws, returns without entering the loop.
    if (met(&failed))
        return true;
    if (failed)
        return false;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    bool result = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (met(&failed)) {
            result = true;
            loop.quit();
        } else if (failed || clock.elapsed() >= timeoutMs) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return result;
}

void EventLoopWait::spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
