/*
 * Offers three kinds of ad, each with a has, cache and show slot, in two overloads. The overload
 * taking a Location turns it into a name with getLocation and calls the overload taking a string,
 * where the path ends in an empty body or a false result. The settings are independent of these
 * slots: five are stored and read back, and three answer with a constant. As no slot emits a
 * signal, QML handlers attached to the item are not run by these calls.
 */
#pragma once

#include "unsupportedpluginitem.h"

// Chartboost interstitials, more-apps pages and rewarded videos at named locations; inert on
// this desktop. Three settings of the service are fixed there and ignore writes.
class ChartboostItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString appId READ appId WRITE setAppId)
    Q_PROPERTY(QString appSignature READ appSignature WRITE setAppSignature)
    Q_PROPERTY(bool shouldDisplayInterstitial READ shouldDisplayInterstitial WRITE
                       setShouldDisplayInterstitial)
    Q_PROPERTY(bool shouldDisplayMoreApps READ shouldDisplayMoreApps WRITE setShouldDisplayMoreApps)
    Q_PROPERTY(bool shouldRequestInterstitial READ shouldRequestInterstitial WRITE
                       setShouldRequestInterstitial)
    Q_PROPERTY(bool shouldRequestMoreApps READ shouldRequestMoreApps WRITE setShouldRequestMoreApps)
    Q_PROPERTY(bool shouldDisplayRewardedVideo READ shouldDisplayRewardedVideo WRITE
                       setShouldDisplayRewardedVideo)
    Q_PROPERTY(bool shouldRequestInterstitialsInFirstSession READ
                       shouldRequestInterstitialsInFirstSession WRITE
                               setShouldRequestInterstitialsInFirstSession)
    Q_PROPERTY(bool shouldDisplayLoadingViewForMoreApps READ shouldDisplayLoadingViewForMoreApps
                       WRITE setShouldDisplayLoadingViewForMoreApps)
    Q_PROPERTY(bool shouldPrefetchVideoContent READ shouldPrefetchVideoContent WRITE
                       setShouldPrefetchVideoContent)

public:
    // Values run without gaps from 0 to 16 and serve as indexes into the name list in the source
    // file, so a new location needs an entry at the same position in both.
    enum Location : int {
        DefaultLocation = 0,
        StartupLocation,
        HomeScreenLocation,
        MainMenuLocation,
        GameScreenLocation,
        AchievementsLocation,
        QuestsLocation,
        PauseLocation,
        LevelStartLocation,
        LevelCompleteLocation,
        TurnCompleteLocation,
        IAPStoreLocation,
        GItemStoreLocation,
        GameOverLocation,
        LeaderboardLocation,
        SettingsLocation,
        QuitLocation
    };
    Q_ENUM(Location)

    explicit ChartboostItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.chartboost", "1.1", parent)
    {
    }

    // HomeScreenLocation, value 2, gives "Home Screen"; a value outside the enum gives the first
    // name, "Default".
    static QString getLocation(Location location);
    // Matches the whole name with its exact case, so "Pause" gives 7 while "pause" gives 0. An
    // unlisted name also gives 0, so converting it back yields "Default" and not the original
    // name.
    static Location getLocationFromString(const QString &name);

    QString appId() const { return m_appId; }
    void setAppId(const QString &appId) { m_appId = appId; }
    QString appSignature() const { return m_appSignature; }
    void setAppSignature(const QString &signature) { m_appSignature = signature; }
    Q_INVOKABLE bool shouldDisplayInterstitial() const { return m_shouldDisplayInterstitial; }
    // The property has no NOTIFY signal, so a binding that reads it is not run again after this
    // write; the same holds for the other settings of this class.
    void setShouldDisplayInterstitial(bool value) { m_shouldDisplayInterstitial = value; }
    Q_INVOKABLE bool shouldDisplayMoreApps() const { return m_shouldDisplayMoreApps; }
    void setShouldDisplayMoreApps(bool value) { m_shouldDisplayMoreApps = value; }
    Q_INVOKABLE bool shouldRequestInterstitial() const { return m_shouldRequestInterstitial; }
    void setShouldRequestInterstitial(bool value) { m_shouldRequestInterstitial = value; }
    Q_INVOKABLE bool shouldRequestMoreApps() const { return m_shouldRequestMoreApps; }
    void setShouldRequestMoreApps(bool value) { m_shouldRequestMoreApps = value; }
    Q_INVOKABLE bool shouldDisplayRewardedVideo() const { return m_shouldDisplayRewardedVideo; }
    void setShouldDisplayRewardedVideo(bool value) { m_shouldDisplayRewardedVideo = value; }
    Q_INVOKABLE bool shouldRequestInterstitialsInFirstSession() const { return false; }
    // The empty setter keeps the property writable, so an assignment in QML is accepted although
    // reads go on returning false.
    void setShouldRequestInterstitialsInFirstSession(bool) { }
    Q_INVOKABLE bool shouldDisplayLoadingViewForMoreApps() const { return false; }
    void setShouldDisplayLoadingViewForMoreApps(bool) { }
    // Fixed at true, unlike the two constant settings above, which are fixed at false.
    Q_INVOKABLE bool shouldPrefetchVideoContent() const { return true; }
    void setShouldPrefetchVideoContent(bool) { }

public slots:
    // A call without arguments comes here, since the string overload has no default, and is
    // treated as one for the "Default" location.
    bool hasInterstitial(Location location = DefaultLocation)
    {
        // getLocation returns a QString, which selects the string overload, so this does not call
        // itself.
        return hasInterstitial(getLocation(location));
    }
    void cacheInterstitial(Location location = DefaultLocation)
    {
        cacheInterstitial(getLocation(location));
    }
    void showInterstitial(Location location = DefaultLocation)
    {
        showInterstitial(getLocation(location));
    }
    bool hasMoreApps(Location location = DefaultLocation) { return hasMoreApps(getLocation(location)); }
    void cacheMoreApps(Location location = DefaultLocation) { cacheMoreApps(getLocation(location)); }
    void showMoreApps(Location location = DefaultLocation) { showMoreApps(getLocation(location)); }
    bool hasRewardedVideo(Location location = DefaultLocation)
    {
        return hasRewardedVideo(getLocation(location));
    }
    void cacheRewardedVideo(Location location = DefaultLocation)
    {
        cacheRewardedVideo(getLocation(location));
    }
    void showRewardedVideo(Location location = DefaultLocation)
    {
        showRewardedVideo(getLocation(location));
    }
    // Accepts names that the enum lacks; the answer is false even after cacheInterstitial, as
    // nothing is recorded there.
    bool hasInterstitial(const QString &) { return false; }
    void cacheInterstitial(const QString &) { }
    void showInterstitial(const QString &) { }
    bool hasMoreApps(const QString &) { return false; }
    void cacheMoreApps(const QString &) { }
    void showMoreApps(const QString &) { }
    bool hasRewardedVideo(const QString &) { return false; }
    void cacheRewardedVideo(const QString &) { }
    void showRewardedVideo(const QString &) { }

signals:
    void interstitialCached(const QString &location, int locationType);
    void interstitialFailedToLoad(const QString &location, const QString &error, int locationType);
    void interstitialDismissed(const QString &location, int locationType);
    void interstitialClosed(const QString &location, int locationType);
    void interstitialClicked(const QString &location, int locationType);
    void interstitialDisplayed(const QString &location, int locationType);
    void moreAppsCached(const QString &location, int locationType);
    void moreAppsFailedToLoad(const QString &location, const QString &error, int locationType);
    void moreAppsDismissed(const QString &location, int locationType);
    void moreAppsClosed(const QString &location, int locationType);
    void moreAppsClicked(const QString &location, int locationType);
    void moreAppsDisplayed(const QString &location, int locationType);
    void recordClickFailed(const QString &uri, const QString &error);
    void rewardedVideoCached(const QString &location, int locationType);
    void rewardedVideoFailedToLoad(const QString &location, const QString &error, int locationType);
    void rewardedVideoDismissed(const QString &location, int locationType);
    void rewardedVideoClosed(const QString &location, int locationType);
    void rewardedVideoClicked(const QString &location, int locationType);
    // A completed video reports its reward between the name and the number, so the location type
    // is the third parameter here and the second in the other rewarded video signals that carry no
    // error text.
    void rewardedVideoCompleted(const QString &location, int reward, int locationType);
    void rewardedVideoDisplayed(const QString &location, int locationType);
    void rewardedVideoDisplaying(const QString &location, int locationType);

private:
    QString m_appId;
    QString m_appSignature;
    // These five flags start as true and are not consulted by the slots above; hasInterstitial
    // returns false whatever they hold.
    bool m_shouldDisplayInterstitial = true;
    bool m_shouldDisplayMoreApps = true;
    bool m_shouldRequestInterstitial = true;
    bool m_shouldRequestMoreApps = true;
    bool m_shouldDisplayRewardedVideo = true;
};
