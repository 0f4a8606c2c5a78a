/*
 * Keeps an AdMob banner in step with its Qt Quick item: tracker callbacks and geometry changes
 * both lead to updateBannerPosition(), but only when isReadyInternal() returns true.
 */
#include "admobbanneritem.h"

#include "screenplacementtracker.h"

AdMobBannerItem::AdMobBannerItem(QQuickItem *parent) : AdMobItem(parent)
{
    m_tracker = new ScreenPlacementTracker(this, [this] {
        if (isReadyInternal(QStringLiteral("void AdMobBannerItem::checkPosition()")))
            updateBannerPosition();
    });
}

void AdMobBannerItem::setBannerSize(BannerType banner)
{
    // Stored before the readiness check, so a size chosen too early is kept.
    m_banner = banner;
    if (isReadyInternal(QStringLiteral("void AdMobBannerItem::setBannerSize(BannerType)")))
        bannerChanged();
}

void AdMobBannerItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    AdMobItem::geometryChange(newGeometry, oldGeometry);
    if (isReadyInternal(QStringLiteral(
                "virtual void AdMobBannerItem::geometryChange(const QRectF &, const QRectF &)")))
        updateBannerPosition();
}

void AdMobBannerItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    // Visibility changes are passed on without the readiness check used by the other paths.
    if (change == ItemVisibleHasChanged)
        platform_visibleChanged();
    AdMobItem::itemChange(change, data);
}
