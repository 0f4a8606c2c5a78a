#pragma once

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

// Serves "image://imageasset/<asset id>": previews of photos in the device's gallery. Loading
// runs on a pool of the provider's own, so slow assets never hold up the global pool. The
// desktop has no gallery: every request finishes with an error and no image.
class AssetImageProvider : public QQuickAsyncImageProvider
{
public:
    AssetImageProvider();
    ~AssetImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

    QThreadPool *threadPool() { return &m_threadPool; }

private:
    QThreadPool m_threadPool;
};
