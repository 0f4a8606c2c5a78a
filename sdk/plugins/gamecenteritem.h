/*
 * Answers score and achievement requests with a failure signal and otherwise keeps just a
 * signed-in flag. The result signals are emitted inside the request call itself, so a handler has
 * to be connected before the request is made. The calls that show a leaderboard or the
 * achievements do nothing and send no signal.
 */
#pragma once

#include "unsupportedpluginitem.h"

// Game Center scores and achievements. There is no game service on this desktop: requests
// answer at once through their result signals with false.
class GameCenterItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticatedChanged)

public:
    explicit GameCenterItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.gamecenter", "1.0", parent)
    {
    }

    bool authenticated() const { return m_authenticated; }
    // Neither a slot nor the property's write function, so C++ can set the flag but QML cannot. An
    // equal value returns early and sends no signal.
    void setAuthenticated(bool authenticated)
    {
        if (m_authenticated == authenticated)
            return;
        m_authenticated = authenticated;
        emit authenticatedChanged();
    }

public slots:
    // Signals without touching the flag, so a script waiting for an answer gets one and then reads
    // the unchanged state.
    void authenticateLocalPlayer() { emit authenticatedChanged(); }
    void showLeaderboard(const QString &identifier = QString()) { Q_UNUSED(identifier); }
    void showAchievements() { }
    void reportScore(int score, const QString &identifier = QString())
    {
        Q_UNUSED(score);
        Q_UNUSED(identifier);
        emit scoreReported(false);
    }
    // The defaults let a script report a full achievement by its identifier alone; the answer is
    // false whatever the percentage.
    void reportAchievement(const QString &identifier, double percentComplete = 100.0,
                           bool bannerVisible = false)
    {
        Q_UNUSED(identifier);
        Q_UNUSED(percentComplete);
        Q_UNUSED(bannerVisible);
        emit achievementReported(false);
    }
    void resetAchievements() { emit achievementsReset(false); }

signals:
    void authenticatedChanged();
    void scoreReported(bool success);
    void achievementReported(bool success);
    void achievementsReset(bool success);

private:
    bool m_authenticated = false;
};
