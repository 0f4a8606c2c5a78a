#include "facebookitem.h"

FacebookItem::FacebookItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.facebook", "1.0", parent),
      m_profile(new FacebookProfile(this))
{
    qRegisterMetaType<FacebookItem::SessionState>();
    qRegisterMetaType<FacebookItem::ResultState>();
    connect(this, &FacebookItem::autoLogAppEventsEnabledChanged, this,
            &FacebookItem::platform_setConfigFlags);
    connect(this, &FacebookItem::advertiserIdCollectionEnabledChanged, this,
            &FacebookItem::platform_setConfigFlags);
}

void FacebookItem::setAppId(const QString &appId)
{
    if (m_appId == appId)
        return;
    if (isLiveReloading()) {
        qWarning("Warning: Failed to set custom Facebook appId. Facebook with Sarvo Live "
                 "Reloading is using a public test app. If you want to use your own facebook "
                 "app, build & run your app with Qt Creator.");
        return;
    }
    m_appId = appId;
    emit appIdChanged();
}
