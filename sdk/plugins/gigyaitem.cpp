/*
 * Wires a sign-in item's signals together and passes changes of its place and visibility on to the
 * platform hooks. Either sign-in signal leads to an announcement of the login state.
 */
#include "gigyaitem.h"

#include "screenplacementtracker.h"

GigyaItem::GigyaItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.gigya", "1.0", parent)
{
    m_tracker = new ScreenPlacementTracker(this, [this] {
        // The position is passed on only while the plugin is ready, so the hook is not reached
        // before that.
        if (isReadyInternal(QStringLiteral("void GigyaItem::checkViewPosition()")))
            platform_updateViewPosition();
    });
    // Reads the state at the time of the signal, so isLoggedInChanged carries what the property
    // returns.
    const auto announce = [this] { emit isLoggedInChanged(isLoggedIn()); };
    connect(this, &GigyaItem::loggedIn, this, announce);
    connect(this, &GigyaItem::loggedOut, this, announce);
}

void GigyaItem::setUserData(const QVariant &userData)
{
    if (m_userData != userData)
        m_userData = userData;
    // Sent on every call, also when the value is equal.
    emit userDataChanged(m_userData);
}

void GigyaItem::setIdToken(const QString &idToken)
{
    if (m_idToken == idToken)
        return;
    m_idToken = idToken;
    emit idTokenChanged(m_idToken);
}

void GigyaItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemVisibleHasChanged)
        platform_visibleChanged();
    // The base class must still see each change, including the visibility one, as QQuickItem
    // subclasses build on this notification.
    UnsupportedPluginItem::itemChange(change, data);
}
