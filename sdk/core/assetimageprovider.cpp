#include "assetimageprovider.h"

#include "assetimageresponse.h"

AssetImageProvider::AssetImageProvider() = default;

// The pool waits for its running loads before it goes, so none outlives the provider.
AssetImageProvider::~AssetImageProvider() = default;

QQuickImageResponse *AssetImageProvider::requestImageResponse(const QString &id,
                                                              const QSize &requestedSize)
{
    return new AssetImageResponse(id, requestedSize, &m_threadPool);
}
