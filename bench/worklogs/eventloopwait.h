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
    // `sinceMs` (ms since the epoch, 0: none): when what is waited for began, the start of the
    // first span counted by longestStall.
    Q_INVOKABLE bool until(const QJSValue &condition, int timeoutMs, double sinceMs = 0);
    // The longest span (ms) in the last until() between two checks of its condition, from
    // its `sinceMs` on: how long the event loop was held, by that thread's own work.
    Q_INVOKABLE double longestStall() const { return m_longestStall; }
    // Runs the event loop for `ms` milliseconds.
    Q_INVOKABLE void spin(int ms);

private:
    double m_longestStall = 0;
};
