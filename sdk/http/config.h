#pragma once

#include <QJSValue>
#include <QString>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// Process-wide options of the HTTP client: disk cache, persistent cookie jar and proxy.
// They are applied once, to the engine of the first request or cookie operation.
class Config
{
public:
    // None once the instance was destroyed at process exit.
    static Config *instance();

    void setOptions(const QJSValue &options);
    void init(QQmlEngine *engine);

    // Requests take the limit current when they are made; unlike the other options it may
    // change at any time.
    static constexpr qint64 defaultMaxResponseSize = 200 * 1024 * 1024;
    qint64 maxResponseSize() const { return m_maxResponseSize; }
    // Takes a script's value as a size limit into *limit as SizeLimit reads it: a number of 0
    // or less means no limit. Anything that is no size leaves *limit as it was, with a
    // warning.
    static bool readResponseSize(const QJSValue &value, qint64 *limit);

    bool initialised() const { return m_initialised; }
    QString cacheLocation() const { return m_cacheLocation; }
    QString cookieJarLocation() const { return m_cookieJarLocation; }

private:
    bool m_initialised = false;
    bool m_cacheDisabled = false;
    bool m_cookieJarDisabled = false;
    bool m_useSystemProxy = false;
    QString m_cacheLocation;
    qint64 m_maxCacheSize = -1;
    QString m_cookieJarLocation;
    bool m_persistSessions = false;
    qint64 m_maxResponseSize = defaultMaxResponseSize;
};

} // namespace com::mossgrove::plumeagent
