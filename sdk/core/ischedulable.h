#pragma once

// Something that the frame scheduler advances every frame.
class ISchedulable
{
public:
    virtual ~ISchedulable() = default;
    virtual void scheduledUpdate(double dt) = 0;
};
