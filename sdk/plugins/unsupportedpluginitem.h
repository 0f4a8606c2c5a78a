#pragma once

#include "pluginitem.h"

// Base of the plugin items whose mobile service has no desktop counterpart. Both platform
// answers are false, so the start-up only warns and emits pluginLoaded, the start-up hook
// never runs and every platform operation stays empty; the items keep their whole QML
// interface: writes are stored with their change signals and methods return at once with
// neutral answers.
class UnsupportedPluginItem : public PluginItem
{
    Q_OBJECT

public:
    UnsupportedPluginItem(const char *identifier, const char *version, QQuickItem *parent)
        : PluginItem(parent)
    {
        initPlugin(QString::fromLatin1(identifier), QString::fromLatin1(version));
    }

protected:
    bool nativePlatformSupported() const override { return false; }
    bool nativeFrameworksAvailable() const override { return false; }
    void itemInitialized() override { }
};
