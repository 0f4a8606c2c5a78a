#pragma once

#include "pluginitem.h"

#include <QStringList>

// Plugin items whose platform answers the tests choose; they log their start-up steps.
class ProbePluginItem : public PluginItem
{
    Q_OBJECT
    Q_PROPERTY(bool supported MEMBER m_supported)
    Q_PROPERTY(bool frameworks MEMBER m_frameworks)

public:
    explicit ProbePluginItem(QQuickItem *parent = nullptr);

    Q_INVOKABLE bool ready() const { return isReadyInternal(QStringLiteral("probe")); }
    using PluginItem::isLiveReloading;
    using PluginItem::isNativeIntegration;

    static QStringList log;
    bool readyDuringStartUp = false;

protected:
    bool nativePlatformSupported() const override { return m_supported; }
    bool nativeFrameworksAvailable() const override { return m_frameworks; }
    void itemInitialized() override;

private:
    bool m_supported = true;
    bool m_frameworks = true;
};

// Identity only: constructed in C++ with the identifier under test.
class NamedProbeItem : public PluginItem
{
    Q_OBJECT

public:
    NamedProbeItem(const QString &identifier, const QString &version)
    {
        initPlugin(identifier, version);
    }

protected:
    bool nativePlatformSupported() const override { return false; }
    bool nativeFrameworksAvailable() const override { return false; }
    void itemInitialized() override { }
};

// Misuse: a constructor that names its plugin twice, and one that never does.
class TwiceNamedProbeItem : public NamedProbeItem
{
    Q_OBJECT

public:
    TwiceNamedProbeItem() : NamedProbeItem(QStringLiteral("Tundo.plugins.a"), QStringLiteral("1"))
    {
        initPlugin(QStringLiteral("Tundo.plugins.b"), QStringLiteral("1"));
    }
};

class UnnamedProbeItem : public PluginItem
{
    Q_OBJECT

protected:
    bool nativePlatformSupported() const override { return true; }
    bool nativeFrameworksAvailable() const override { return true; }
    void itemInitialized() override { }
};

void registerProbePlugins();
