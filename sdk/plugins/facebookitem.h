/*
 * Presents sign-in, profile and graph requests to QML. The app id, permissions and flags are
 * stored here, while the session state and profile change through the platform entry points, which
 * signal QML. Both graph request slots meet in sendGraphRequest, and answers take a separate way
 * through emitGraphRequestFinished, which picks the signal by method name. The session slots have
 * empty bodies, so the state stays at NoSession unless an entry point is called.
 */
#pragma once

#include "facebookprofile.h"
#include "unsupportedpluginitem.h"

#include <QStringList>
#include <QVariantMap>

// Facebook sign-in and graph requests; inert on this desktop.
class FacebookItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY appIdChanged)
    Q_PROPERTY(bool autoLogAppEventsEnabled MEMBER m_autoLogAppEventsEnabled NOTIFY
                       autoLogAppEventsEnabledChanged)
    Q_PROPERTY(bool advertiserIdCollectionEnabled MEMBER m_advertiserIdCollectionEnabled NOTIFY
                       advertiserIdCollectionEnabledChanged)
    Q_PROPERTY(QStringList readPermissions READ readPermissions WRITE setReadPermissions)
    Q_PROPERTY(QStringList publishPermissions READ publishPermissions WRITE setPublishPermissions)
    Q_PROPERTY(QStringList grantedPermissions READ grantedPermissions)
    Q_PROPERTY(SessionState sessionState READ sessionState NOTIFY sessionStateChanged)
    Q_PROPERTY(FacebookProfile *profile READ profile NOTIFY profileChanged)
    Q_PROPERTY(QString accessToken READ accessToken)

public:
    enum SessionState : int {
        NoSession = 0,
        SessionOpened,
        SessionClosed,
        SessionFailed,
        SessionOpening,
        SessionPermissionDenied
    };
    Q_ENUM(SessionState)
    enum ResultState : int {
        ResultOk = 0,
        ResultError,
        ResultInvalidSession,
        ResultPermissionDenied,
    };
    Q_ENUM(ResultState)

    explicit FacebookItem(QQuickItem *parent = nullptr);

    QString appId() const { return m_appId; }
    // Equal ids are ignored, and under live reloading a different id is refused with a warning,
    // leaving the old one in place.
    void setAppId(const QString &appId);
    QStringList readPermissions() const { return m_readPermissions; }
    void setReadPermissions(const QStringList &permissions)
    {
        // No signal depends on this comparison; it just spares an assignment.
        if (m_readPermissions != permissions)
            m_readPermissions = permissions;
    }
    QStringList publishPermissions() const { return m_publishPermissions; }
    void setPublishPermissions(const QStringList &permissions)
    {
        if (m_publishPermissions != permissions)
            m_publishPermissions = permissions;
    }
    // Always empty here, so the permissions asked for in readPermissions or publishPermissions do
    // not show up as granted.
    QStringList grantedPermissions() const { return {}; }
    SessionState sessionState() const { return m_sessionState; }
    // The item owns the profile and deletes it whenever the data is set or cleared, so fetch the
    // pointer again after profileChanged and do not keep it.
    FacebookProfile *profile() const { return m_profile; }
    QString accessToken() const { return {}; }

    // Entry points of the platform layer.
    void setSessionState(SessionState state);
    void setProfileFromMap(const QVariantMap &data);
    void clearProfile();
    void emitGraphRequestFinished(const QString &method, const QString &graphPath, int resultState,
                                  const QString &result);

    Q_INVOKABLE void printAndroidKeyHash() const { }

public slots:
    void openSession(bool allowUI = true) { Q_UNUSED(allowUI); }
    void closeSession() { }
    void fetchUserDetails() { }
    void getGraphRequest(const QString &graphPath, const QVariantMap &params = QVariantMap())
    {
        sendGraphRequest(QStringLiteral("GET"), graphPath, params);
    }
    void postGraphRequest(const QString &graphPath, const QVariantMap &params = QVariantMap())
    {
        sendGraphRequest(QStringLiteral("POST"), graphPath, params);
    }

signals:
    void appIdChanged();
    void sessionStateChanged();
    void sessionOpened(const QStringList &grantedPermissions, const QStringList &deniedPermissions);
    void openSessionFailed(const QString &reason);
    void profileChanged();
    void getGraphRequestFinished(const QString &graphPath, int resultState, const QString &result);
    void postGraphRequestFinished(const QString &graphPath, int resultState, const QString &result);
    void autoLogAppEventsEnabledChanged();
    void advertiserIdCollectionEnabledChanged();

protected:
    void itemInitialized() override;

private slots:
    // One slot for both flags' change signals, also called at initialization after platform_init.
    void platform_setConfigFlags() { }

private:
    // Graph requests end here without a result, so neither finished signal follows from a request
    // slot.
    void sendGraphRequest(const QString &, const QString &, const QVariantMap &) { }
    void platform_init() { }

    QString m_appId;
    bool m_autoLogAppEventsEnabled = false;
    bool m_advertiserIdCollectionEnabled = false;
    QStringList m_readPermissions;
    QStringList m_publishPermissions;
    // Changed through setSessionState alone, which stores the value at once and lets the signal
    // follow later.
    SessionState m_sessionState = NoSession;
    // Set in the constructor, so QML sees a profile object even before any user data arrives.
    FacebookProfile *m_profile = nullptr;
};
