#pragma once

#include <QString>

// Lock files as a process that ended while holding one leaves them.
class StaleLock
{
public:
    // Leaves at `path` the lock of a process that has ended: QLockFile takes it over.
    static bool leave(const QString &path);
};
