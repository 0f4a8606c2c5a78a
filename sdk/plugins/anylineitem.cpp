#include "anylineitem.h"

#include "screenplacementtracker.h"
#include "tundofileutils.h"

AnylineItem::AnylineItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.anyline", "1.0", parent)
{
    m_tracker = new ScreenPlacementTracker(this, [this] { platform_updateViewPosition(); });
    connect(this, &QQuickItem::visibleChanged, this, &AnylineItem::platform_visibleChanged);
    connect(this, &AnylineItem::runningChanged, this, &AnylineItem::platform_setRunning);
}

AnylineItem::~AnylineItem()
{
    // Qt Quick's own destructor, which runs after this one, still reports that the item turns
    // invisible; this part of the object is gone by then.
    disconnect(this, &QQuickItem::visibleChanged, this, &AnylineItem::platform_visibleChanged);
}

QString AnylineItem::getConfigJson() const
{
    return TundoFileUtils().readFile(m_configFileUrl.toString());
}
