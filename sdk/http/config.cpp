/*
 * Collects the HTTP client's options from script and applies them to an engine's network manager.
 * setOptions() only stores values, and init() turns them into a disk cache, a proxy setting and a
 * cookie jar the first time it is called. Options for these three therefore have to be set before
 * that call, while the response size limit plays no part in init().
 */
#include "config.h"

#include "cookiejar.h"
#include "sizelimit.h"

#include <QGlobalStatic>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QQmlEngine>
#include <QStandardPaths>

namespace com::mossgrove::plumeagent {

Q_GLOBAL_STATIC(Config, s_config)

Config *Config::instance()
{
    // Callers that run late during exit get null here instead of a destroyed object and must check
    // for it.
    if (s_config.isDestroyed())
        return nullptr;
    return s_config();
}

void Config::setOptions(const QJSValue &options)
{
    const QString cache = QStringLiteral("cache");
    if (options.hasProperty(cache)) {
        const QJSValue value = options.property(cache);
        // An object counts as true, so { maxSize: 1000 } enables the cache and sets its size,
        // while plain false disables it. Options left out keep their values.
        m_cacheDisabled = !value.toBool();
        if (value.hasProperty(QStringLiteral("maxSize")))
            m_maxCacheSize = value.property(QStringLiteral("maxSize")).toUInt();
        if (value.hasProperty(QStringLiteral("location")))
            m_cacheLocation = value.property(QStringLiteral("location")).toString();
    }

    const QString cookieJar = QStringLiteral("cookieJar");
    if (options.hasProperty(cookieJar)) {
        const QJSValue value = options.property(cookieJar);
        m_cookieJarDisabled = !value.toBool();
        if (value.hasProperty(QStringLiteral("location")))
            m_cookieJarLocation = value.property(QStringLiteral("location")).toString();
        if (value.hasProperty(QStringLiteral("persistSessions")))
            m_persistSessions = value.property(QStringLiteral("persistSessions")).toBool();
    }

    const QString proxy = QStringLiteral("proxy");
    // A value other than the string system turns the stored proxy choice off again.
    if (options.hasProperty(proxy))
        m_useSystemProxy = options.property(proxy).toString() == QLatin1String("system");

    const QString maxResponseSize = QStringLiteral("maxResponseSize");
    if (options.hasProperty(maxResponseSize))
        readResponseSize(options.property(maxResponseSize), &m_maxResponseSize);
}

bool Config::readResponseSize(const QJSValue &value, qint64 *limit)
{
    const std::optional<qint64> bytes = SizeLimit::fromScriptValue(value);
    if (!bytes) {
        qWarning("maxResponseSize expects a number of bytes (0 or less for no limit); the "
                 "limit stays as it was");
        return false;
    }
    *limit = *bytes;
    return true;
}

void Config::init(QQmlEngine *engine)
{
    if (m_initialised)
        return;
    m_initialised = true;

    QNetworkAccessManager *manager = engine->networkAccessManager();

    if (!m_cacheDisabled) {
        // No parent is given because setCache() hands ownership to the manager.
        auto *cache = new QNetworkDiskCache;
        // The default is stored back, so cacheLocation() reports the directory in use.
        if (m_cacheLocation.isEmpty()) {
            m_cacheLocation = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                    + QStringLiteral("/plumeagent");
        }
        cache->setCacheDirectory(m_cacheLocation);
        // A size of 0, or none given, leaves the cache's own default limit.
        if (m_maxCacheSize > 0)
            cache->setMaximumCacheSize(m_maxCacheSize);
        manager->setCache(cache);
    }

    // This applies to the whole application, not just to this manager.
    if (m_useSystemProxy)
        QNetworkProxyFactory::setUseSystemConfiguration(true);

    // Leaves the function, so steps unrelated to cookies belong above this line.
    if (m_cookieJarDisabled)
        return;

    if (m_cookieJarLocation.isEmpty()) {
        m_cookieJarLocation = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                + QStringLiteral("/plumeagent_cookies.txt");
    }
    auto *jar = new CookieJar(m_cookieJarLocation, manager);
    if (m_persistSessions)
        jar->setPersistSessions(true);
    manager->setCookieJar(jar);
}

} // namespace com::mossgrove::plumeagent
