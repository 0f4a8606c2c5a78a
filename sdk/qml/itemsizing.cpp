/*
 * Sets an item's implicit width, then its height; null is ignored.
 */
#include "itemsizing.h"

#include <QQuickItem>

void ItemSizing::setImplicitSize(QQuickItem *item, qreal width, qreal height) const
{
    if (!item)
        return;
    item->setImplicitWidth(width);
    item->setImplicitHeight(height);
}
