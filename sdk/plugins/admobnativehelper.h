#pragma once

#include <QJSValue>
#include <QObject>

// Loads the ad plugin's native classes for native-view banners and asks for ad-tracking
// permission where the platform has such a question; this desktop has none, so the callback
// is never called.
class AdMobNativeHelper : public QObject
{
    Q_OBJECT

public:
    explicit AdMobNativeHelper(QObject *parent = nullptr) : QObject(parent) { platform_init(); }

    Q_INVOKABLE void requestAppTrackingAuthorization(const QJSValue &) { }

private:
    void platform_init() { }
};
