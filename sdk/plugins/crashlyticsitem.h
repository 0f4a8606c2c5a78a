#pragma once

#include "unsupportedpluginitem.h"

// Crashlytics crash reports; inert on this desktop, forceCrash included.
class CrashlyticsItem : public UnsupportedPluginItem
{
    Q_OBJECT

public:
    explicit CrashlyticsItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.crashlytics", "1.0", parent)
    {
    }

    Q_INVOKABLE void forceCrash() { }
};
