/*
 * Declares a sign-in item that stores its settings, user data and token but opens no sign-in view.
 * User data can be assigned as a property; the token is a read-only property that changes through
 * the setIdToken() slot. The hooks for visibility and position are empty, though the item still
 * calls them.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QVariant>
#include <QVariantMap>

// A forward declaration is enough for the pointer member and keeps the tracker's header out of the
// files that include this one.
class ScreenPlacementTracker;

// Gigya social sign-in, shown as a native view over the item; inert on this desktop, where
// only the item's place on the screen is still followed.
class GigyaItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString apiKey MEMBER m_apiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QString dataCenter MEMBER m_dataCenter NOTIFY dataCenterChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QVariant userData READ userData WRITE setUserData NOTIFY userDataChanged)
    Q_PROPERTY(QString idToken READ idToken NOTIFY idTokenChanged)

public:
    explicit GigyaItem(QQuickItem *parent = nullptr);

    // Constant, so isLoggedInChanged reports false even after the loggedIn signal.
    bool isLoggedIn() const { return false; }
    QVariant userData() const { return m_userData; }
    QString idToken() const { return m_idToken; }

    // Arguments are ignored and no signal follows, so a script gets neither loggedIn nor loggedOut
    // from these two calls.
    Q_INVOKABLE void showPlugin(const QString &, const QVariantMap &) { }
    Q_INVOKABLE void logout() { }

public slots:
    void setUserData(const QVariant &userData);
    // Signals only when the token differs from the stored one.
    void setIdToken(const QString &idToken);

signals:
    void loggedIn(const QVariantMap &user);
    void loggedOut();
    void isLoggedInChanged(bool isLoggedIn);
    void userDataChanged(const QVariant &userData);
    void profileUpdated();
    void afterSubmit(const QString &screenName);
    void apiKeyChanged(const QString &apiKey);
    void dataCenterChanged(const QString &dataCenter);
    void idTokenChanged(const QString &idToken);

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void platform_visibleChanged() { }
    void platform_updateViewPosition() { }

    QString m_apiKey;
    QString m_dataCenter;
    QVariant m_userData;
    QString m_idToken;
    ScreenPlacementTracker *m_tracker = nullptr;
};
