#include "eventloopwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool EventLoopWait::until(const QJSValue &condition, int timeoutMs)
{
    QJSValue check = condition;
    const auto met = [&check](bool *failed) {
        const QJSValue value = check.call();
        *failed = value.isError();
        return !*failed && value.toBool();
    };
    bool failed = false;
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
