#include "applesigninitem.h"

#include "sarvoqmlresources.h"

AppleSignInItem::AppleSignInItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.applesignin", "1.0", parent)
{
    // The sign-in documents live in the module's resources.
    sarvoInitQmlResources();
}
