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
};

} // namespace com::mossgrove::plumeagent
