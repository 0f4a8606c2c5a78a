/*
 * Keeps the sign-in state, profile and app id of the item and reports changes to QML by signals.
 * At start the app id may be replaced by a test id before the platform hooks run. Session and
 * profile data from the platform layer come in through methods that update the stored data first
 * and signal afterwards.
 */
#include "facebookitem.h"

#include <QSettings>
#include <QTimer>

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

void FacebookItem::setSessionState(SessionState state)
{
    if (m_sessionState == state)
        return;
    m_sessionState = state;
    // The signal waits for the event loop, so handlers read the state at that time: setting
    // SessionOpening and then SessionOpened in one go gives two signals that both read
    // SessionOpened.
    QTimer::singleShot(0, this, &FacebookItem::sessionStateChanged);
}

void FacebookItem::setProfileFromMap(const QVariantMap &data)
{
    // The old object is gone before the new one exists; the signal makes bindings fetch the new
    // pointer.
    delete m_profile;
    m_profile = new FacebookProfile(data, this);
    emit profileChanged();
}

void FacebookItem::clearProfile()
{
    delete m_profile;
    m_profile = new FacebookProfile(this);
    emit profileChanged();
}

void FacebookItem::emitGraphRequestFinished(const QString &method, const QString &graphPath,
                                            int resultState, const QString &result)
{
    // Anything but an exact "POST" is reported as a GET.
    if (method == QLatin1String("POST"))
        emit postGraphRequestFinished(graphPath, resultState, result);
    else
        emit getGraphRequestFinished(graphPath, resultState, result);
}

// Under the live-reloading client the makers' public test app is used; its id is the
// setting "Services/facebookTestAppId".
void FacebookItem::itemInitialized()
{
    if (isLiveReloading()) {
        qWarning("Warning: Facebook with Sarvo Live Reloading is using a public test app. If you "
                 "want to use your own facebook app, build & run your app with Qt Creator.");
        // Set directly, since setAppId refuses changes under live reloading.
        m_appId = QSettings().value(QStringLiteral("Services/facebookTestAppId")).toString();
    }
    platform_init();
    platform_setConfigFlags();
}
