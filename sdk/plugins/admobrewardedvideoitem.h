/*
 * Gives QML the load and show slots and the outcome signals of a rewarded video, including the
 * reward's type and amount; both slots are empty, so calling them emits nothing.
 */
#pragma once

#include "admobitem.h"

// A rewarded video ad; inert on this desktop.
class AdMobRewardedVideoItem : public AdMobItem
{
    Q_OBJECT

public:
    explicit AdMobRewardedVideoItem(QQuickItem *parent = nullptr) : AdMobItem(parent) { }

public slots:
    void loadRewardedVideo() { }
    void showRewardedVideoIfLoaded() { }

signals:
    void rewardedVideoRewarded(const QString &type, int amount);
    void rewardedVideoClosed();
    void rewardedVideoFailedToReceive();
    void rewardedVideoOpened();
    void rewardedVideoStarted();
    void rewardedVideoReceived();
    void rewardedVideoLeftApplication();
};
