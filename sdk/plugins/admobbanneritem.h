/*
 * Keeps a banner ad's size class and lets a reported width and height resize the QML item, while
 * the hooks for size class, position and visibility have empty bodies.
 */
#pragma once

#include "admobitem.h"

class ScreenPlacementTracker;

// A banner ad laid over the item by the ad service's native view; inert on this desktop.
class AdMobBannerItem : public AdMobItem
{
    Q_OBJECT
    Q_PROPERTY(BannerType banner READ getBannerSize WRITE setBannerSize)

public:
    enum BannerType : int {
        None = 0,
        Standard = 1,
        Medium = 2,
        Large = 3,
        LeaderBoard = 4,
        Smart = 5,
    };
    Q_ENUM(BannerType)

    explicit AdMobBannerItem(QQuickItem *parent = nullptr);

    BannerType getBannerSize() const { return m_banner; }
    void setBannerSize(BannerType banner);
    // Sets width and height together, so a changed size reaches geometryChange once with both new
    // values instead of once for each.
    void sizeUpdated(int width, int height) { setSize(QSizeF(width, height)); }

signals:
    void adReceived();
    void adFailedToReceive();
    void adOpened();
    void adClosed();
    void adLeftApplication();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void bannerChanged() { }
    void updateBannerPosition() { }
    void platform_visibleChanged() { }

    // Read as the size class until QML writes one.
    BannerType m_banner = Smart;
    ScreenPlacementTracker *m_tracker = nullptr;
};
