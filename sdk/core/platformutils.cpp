#include "platformutils.h"

#include "system.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QScreen>

#include <sys/utsname.h>

QAtomicPointer<PlatformUtils> PlatformUtils::s_instance;
QString PlatformUtils::s_deviceUuid;

namespace {

QMutex s_instanceMutex;

QString configText(const char *key)
{
    return System::configValue(QString::fromLatin1(key)).toString();
}

} // namespace

PlatformUtils *PlatformUtils::instance()
{
    // The pointer is atomic so that the unlocked fast path is not a data race with the
    // thread that publishes the instance.
    PlatformUtils *existing = s_instance.loadAcquire();
    if (existing)
        return existing;
    const QMutexLocker locker(&s_instanceMutex);
    existing = s_instance.loadRelaxed();
    if (!existing) {
        existing = new PlatformUtils;
        s_instance.storeRelease(existing);
    }
    return existing;
}

QString PlatformUtils::appId() { return configText("identifier"); }

QString PlatformUtils::appTitle() { return QCoreApplication::applicationName(); }

QString PlatformUtils::appVersionCode() { return configText("versioncode"); }

QString PlatformUtils::appVersionName() { return configText("versionname"); }

QString PlatformUtils::platform() { return QStringLiteral("linux"); }

// Browsers on Linux name the window system and the machine (uname's machine field) rather
// than a system version.
QString PlatformUtils::userAgent()
{
    struct utsname names;
    const QString machine = uname(&names) == 0 ? QString::fromLocal8Bit(names.machine) : QString();
    if (machine.isEmpty())
        return QStringLiteral("Mozilla/5.0 (X11; Linux)");
    return QStringLiteral("Mozilla/5.0 (X11; Linux %1)").arg(machine);
}

QString PlatformUtils::deviceUuid()
{
    if (!s_deviceUuid.isEmpty())
        return s_deviceUuid;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString address = interface.hardwareAddress();
        if (address.isEmpty())
            continue;
        s_deviceUuid = QString::number(static_cast<quint64>(qHash(QStringView(address), 0)));
        return s_deviceUuid;
    }
    return QString();
}

// Without a screen (a console application, or a display that has none) there is nothing to
// report.
QString PlatformUtils::screenResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QString();
    return QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height());
}

QString PlatformUtils::screenColors()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QString();
    return QStringLiteral("%1-bits").arg(screen->depth());
}

QString PlatformUtils::userLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty())
        return QString();
    return languages.first().left(2);
}
