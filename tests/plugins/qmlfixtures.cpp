#include "qmlfixtures.h"

#include "loopbackserver.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtQml>

void ServiceSettings::setServiceUrl(const QString &key, const QString &url)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Services/") + key, url);
    settings.sync();
}

static void registerPluginFixtures()
{
    qmlRegisterType<LoopbackServer>("PluginTests", 1, 0, "LoopbackServer");
    qmlRegisterType<ServiceSettings>("PluginTests", 1, 0, "ServiceSettings");
}
Q_COREAPP_STARTUP_FUNCTION(registerPluginFixtures)
