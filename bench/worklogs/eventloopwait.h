#pragma once

#include <QJSValue>
#include <QObject>

// Waits in a real event loop. A Qt Quick test's wait() sleeps up to 10 ms between passes of
// the event loop, so an answer or a frame that comes meanwhile waits for the sleep to end:
// steps of a few milliseconds measured through it came out in steps of about 10 ms, and
// frame gaps grew by the sleep.
class EventLoopWait : public QObject
{
    Q_OBJECT

public:
    // Runs the event loop until `condition` (a function) returns true, checked every
    // millisecond, or `timeoutMs` passed. True when the condition was met; false at the
    // time-out and when the condition threw.
    Q_INVOKABLE bool until(const QJSValue &condition, int timeoutMs);
    // Runs the event loop for `ms` milliseconds.
    Q_INVOKABLE void spin(int ms);
};
