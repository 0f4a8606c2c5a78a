/*
 * Gives QML the load and show slots and the outcome signals of a full-screen ad; both slots are
 * empty, so calling them emits nothing.
 */
#pragma once

#include "admobitem.h"

// A full-screen interstitial ad; inert on this desktop.
class AdMobInterstitialItem : public AdMobItem
{
    Q_OBJECT

public:
    explicit AdMobInterstitialItem(QQuickItem *parent = nullptr) : AdMobItem(parent) { }

public slots:
    void loadInterstitial() { }
    void showInterstitialIfLoaded() { }

signals:
    void interstitialReceived();
    void interstitialFailedToReceive();
    void interstitialOpened();
    void interstitialClosed();
    void interstitialLeftApplication();
};
