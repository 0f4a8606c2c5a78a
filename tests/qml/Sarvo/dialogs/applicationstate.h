#pragma once

#include <QObject>

// Lets a QML test play the window system: another application becoming active, or this one
// coming back.
class ApplicationState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void deactivate();
    Q_INVOKABLE void activate();
};
