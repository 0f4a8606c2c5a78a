#include "pluginitem.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>

#include <cstdlib>

namespace {

// Misuse by a plugin's own code: the message is written in full before the process ends.
[[noreturn]] void failMisuse(const char *message)
{
    qWarning("%s", message);
    std::exit(1);
}

} // namespace

PluginItem::PluginItem(QQuickItem *parent) : QQuickItem(parent) { }

void PluginItem::initPlugin(const QString &identifier, const QString &version)
{
    if (!m_identifier.isEmpty() || !m_version.isEmpty())
        failMisuse("ERROR 2: Plugin was already initialized.");
    m_identifier = identifier;
    m_version = version;
    if (!identifier.isEmpty())
        m_shortName = identifier.split(QLatin1Char('.')).constLast();
}

void PluginItem::componentComplete()
{
    emit loadComponent();
    if (m_identifier.isEmpty() || m_version.isEmpty())
        failMisuse("ERROR 1: Plugin is not initialized.");
    QQuickItem::componentComplete();

    // Items of the main document wait until the whole document exists. Only an application
    // engine announces its root objects; any other engine (a view, a test runner) has no
    // such moment, so the item starts as one created after start-up does.
    auto *applicationEngine = qobject_cast<QQmlApplicationEngine *>(qmlEngine(this));
    if (!applicationEngine || !applicationEngine->rootObjects().isEmpty()) {
        objectCreatedHandler(this, QUrl());
        return;
    }
    connect(applicationEngine, &QQmlApplicationEngine::objectCreated, this,
            &PluginItem::objectCreatedHandler);
}

void PluginItem::objectCreatedHandler(QObject *, const QUrl &)
{
    if (!m_rootContext) {
        if (QQmlEngine *engine = qmlEngine(this))
            m_rootContext = engine->rootContext();
    }

    if (!nativePlatformSupported())
        qWarning() << "Warning: Plugin" << m_shortName << "disabled:"
                   << "Plugin not supported on this platform";
    else if (!nativeFrameworksAvailable())
        qWarning() << "Warning: Plugin" << m_shortName << "disabled:"
                   << "Native frameworks not found";
    else
        itemInitialized();

    m_initialized = true;
    emit pluginLoaded();
}

bool PluginItem::isReadyInternal(const QString &) const
{
    return nativePlatformSupported() && nativeFrameworksAvailable() && m_rootContext;
}

bool PluginItem::hasRootContextProperty(const char *name) const
{
    QQmlEngine *engine = qmlEngine(this);
    return engine && engine->rootContext()->contextProperty(QString::fromLatin1(name)).isValid();
}

bool PluginItem::isLiveReloading() const
{
    return hasRootContextProperty("tundoQmlLifeContextProperty");
}

bool PluginItem::isNativeIntegration() const
{
    return hasRootContextProperty("tundoNativeIntegrationContextProperty");
}
