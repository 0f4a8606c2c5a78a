/*
 * Injects application state changes into Qt through its window system interface, as a QML
 * singleton registered at application start.
 */
#include "applicationstate.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <qpa/qwindowsysteminterface.h>

void ApplicationState::deactivate()
{
    // Synchronous delivery handles the change before the call returns; the true argument passes it
    // on even if the state is unchanged.
    QWindowSystemInterface::handleApplicationStateChanged<
            QWindowSystemInterface::SynchronousDelivery>(Qt::ApplicationInactive, true);
}

void ApplicationState::activate()
{
    QWindowSystemInterface::handleApplicationStateChanged<
            QWindowSystemInterface::SynchronousDelivery>(Qt::ApplicationActive, true);
}

static void registerDialogFixtures()
{
    qmlRegisterSingletonType<ApplicationState>(
            "DialogFixtures", 1, 0, "ApplicationState",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new ApplicationState; });
}
Q_COREAPP_STARTUP_FUNCTION(registerDialogFixtures)
