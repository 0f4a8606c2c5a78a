/*
 * Records in one shared log the order in which a plugin item's start-up steps happen, and
 * registers the probe types for QML as PluginTests 1.0.
 */
#include "probeplugins.h"

#include <QtQml>

QStringList ProbePluginItem::log;

ProbePluginItem::ProbePluginItem(QQuickItem *parent) : PluginItem(parent)
{
    initPlugin(QStringLiteral("Tundo.plugins.probe"), QStringLiteral("1.0"));
    connect(this, &PluginItem::loadComponent, this, [this] {
        log.append(QStringLiteral("loadComponent"));
        // If ready() is already true at this point, an extra entry lands in the log, where a
        // comparison will show it.
        if (ready())
            log.append(QStringLiteral("ready too early"));
    });
    connect(this, &PluginItem::pluginLoaded, this, [] { log.append(QStringLiteral("pluginLoaded")); });
}

void ProbePluginItem::itemInitialized()
{
    readyDuringStartUp = ready();
    log.append(QStringLiteral("itemInitialized"));
}

void registerProbePlugins()
{
    qmlRegisterType<ProbePluginItem>("PluginTests", 1, 0, "ProbePlugin");
    qmlRegisterType<TwiceNamedProbeItem>("PluginTests", 1, 0, "TwiceNamedPlugin");
    qmlRegisterType<UnnamedProbeItem>("PluginTests", 1, 0, "UnnamedPlugin");
}
