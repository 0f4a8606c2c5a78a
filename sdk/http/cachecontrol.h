#pragma once

#include <QNetworkRequest>
#include <QObject>

namespace com::mossgrove::plumeagent {

// Carries the cache-load modes for a request's cacheLoad() (HttpCacheControl in QML).
class CacheControl : public QObject
{
    Q_OBJECT

public:
    enum CacheLoadControl {
        AlwaysNetwork = QNetworkRequest::AlwaysNetwork,
        PreferNetwork = QNetworkRequest::PreferNetwork,
        PreferCache = QNetworkRequest::PreferCache,
        AlwaysCache = QNetworkRequest::AlwaysCache,
    };
    Q_ENUM(CacheLoadControl)

    using QObject::QObject;
};

} // namespace com::mossgrove::plumeagent
