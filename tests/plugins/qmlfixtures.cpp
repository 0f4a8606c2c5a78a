/*
 * Lets QML tests redirect the plugins' service URLs and look at the files they store. The two
 * types register themselves when the application object is constructed, so a test's main needs no
 * extra call.
 */
#include "qmlfixtures.h"

#include "loopbackserver.h"

#include <QCoreApplication>
#include <QSettings>
#include <QFile>
#include <QtQml>

#include <sys/stat.h>

void ServiceSettings::setServiceUrl(const QString &key, const QString &url)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Services/") + key, url);
    // Written out at once, so another QSettings object reads the new value.
    settings.sync();
}

QString ServiceSettings::storePath(const QString &name) const
{
    const QQmlEngine *engine = qmlEngine(this);
    return engine ? engine->offlineStorageDatabaseFilePath(name) : QString();
}

int ServiceSettings::fileMode(const QString &path) const
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Drops the file type bits: 0100600 becomes 0600.
    return int(status.st_mode & 0777);
}

static void registerPluginFixtures()
{
    qmlRegisterType<LoopbackServer>("PluginTests", 1, 0, "LoopbackServer");
    qmlRegisterType<ServiceSettings>("PluginTests", 1, 0, "ServiceSettings");
}
Q_COREAPP_STARTUP_FUNCTION(registerPluginFixtures)
