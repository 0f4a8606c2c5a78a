/*
 * Flattens images onto an opaque white background and answers both tracking questions with a fixed
 * false.
 */
#include "tundolinux.h"

#include <QPainter>

QImage TundoLinux::fromPlatformImage(const QImage &image)
{
    if (image.isNull())
        return QImage();
    QImage result(image.size(), QImage::Format_RGB32);
    // The pixel buffer could not be allocated, so the result is null.
    if (result.isNull())
        return QImage();
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

bool TundoLinux::requestAppTrackingAuthorization(const std::function<void()> &callback)
{
    Q_UNUSED(callback)
    return false;
}

bool TundoLinux::hasAppTrackingAuthorization() { return false; }
