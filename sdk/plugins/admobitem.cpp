#include "admobitem.h"

#include "sarvoqmlresources.h"

AdMobItem::AdMobItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.admob", "1.0", parent)
{
    // The ad plugin's documents (the native banner) live in the module's resources.
    sarvoInitQmlResources();
}
