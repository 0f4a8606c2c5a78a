// Registers the application's QML module when the executable is loaded; its documents are
// found through the qmldir held in the resources.
#include <QtQml/qqml.h>
#include <QtQml/qqmlmoduleregistration.h>

void qml_register_types_Zolu()
{
    qmlRegisterModule("Zolu", 1, 0);
}

static const QQmlModuleRegistration zoluRegistration("Zolu", qml_register_types_Zolu);
