/*
 * Keeps documents that use HockeyApp loading on this desktop: the properties store what they are
 * given, while both invokable methods do nothing, so forceCrash() leaves the process running.
 */
#pragma once

#include "unsupportedpluginitem.h"

// HockeyApp crash reports and update view; inert on this desktop.
class HockeyItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString appId MEMBER m_appId)
    Q_PROPERTY(bool disableCrashManager MEMBER m_disableCrashManager)
    Q_PROPERTY(bool disableUpdateManager MEMBER m_disableUpdateManager)

public:
    explicit HockeyItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.hockeyapp", "1.0", parent)
    {
    }

    Q_INVOKABLE void showUpdateView() { }
    Q_INVOKABLE void forceCrash() { }

private:
    QString m_appId;
    bool m_disableCrashManager = false;
    bool m_disableUpdateManager = false;
};
