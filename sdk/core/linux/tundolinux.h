#pragma once

#include <QImage>

#include <functional>

// The Linux side of the platform layer: what the image providers and the service plugins
// ask of the platform, answered with Qt's own types. There is no separate platform object
// model here, so the only conversion left is the one of rendered images.
class TundoLinux
{
public:
    // A rendered image as QML expects previews: 32-bit RGB of the same size. Pages and
    // thumbnails come back with transparent areas where nothing was drawn; those show white,
    // as paper does, instead of whatever colour the dropped alpha would leave behind. A null
    // image stays null.
    static QImage fromPlatformImage(const QImage &image);

    // The desktop asks nobody for permission to track: no request is made, the callback is
    // never called and tracking is never authorised.
    static bool requestAppTrackingAuthorization(const std::function<void()> &callback);
    static bool hasAppTrackingAuthorization();
};
