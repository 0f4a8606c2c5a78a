#pragma once

#include "unsupportedpluginitem.h"

#include <QUrl>
#include <QVariantMap>

class ScreenPlacementTracker;

// The Anyline scanner's camera view laid over the item; inert on this desktop, where only
// the item's place on the screen is still followed.
class AnylineItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl configFileUrl MEMBER m_configFileUrl NOTIFY configFileUrlChanged)
    Q_PROPERTY(bool running MEMBER m_running NOTIFY runningChanged)

public:
    explicit AnylineItem(QQuickItem *parent = nullptr);
    ~AnylineItem() override;

    QString getConfigJson() const;
    QSizeF getSizeOfQuickItem() const { return size(); }

public slots:
    void startScanFullscreen() { }

signals:
    void configFileUrlChanged(const QUrl &configFileUrl);
    void runningChanged(bool running);
    void scanResult(bool success, const QVariantMap &data);

private slots:
    void platform_setRunning() { }
    void platform_visibleChanged() { }

private:
    void platform_updateViewPosition() { }

    QUrl m_configFileUrl;
    bool m_running = false;
    ScreenPlacementTracker *m_tracker = nullptr;
};
