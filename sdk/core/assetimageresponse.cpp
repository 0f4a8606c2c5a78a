/*
 * Starts one load on the given pool as soon as it is constructed and turns the end of that load
 * into finished(). The worker shares only a promise with the response. The watcher copies the
 * outcome into m_result, which textureFactory() and errorString() read.
 */
#include "assetimageresponse.h"

#include <QPromise>
#include <QThreadPool>

#include <memory>

AssetImageResponse::AssetImageResponse(const QString &id, const QSize &requestedSize,
                                       QThreadPool *pool)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
        if (m_watcher.future().resultCount() > 0)
            m_result = m_watcher.future().result();
        else
            m_result.error = unavailableMessage();
        // Goes last, because receivers ask for the texture or the error once this arrives.
        emit finished();
    });

    // Shared so that the lambda stays copyable, as std::function needs; QPromise itself can only
    // be moved.
    auto promise = std::make_shared<QPromise<Result>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    pool->start([promise, id, requestedSize] {
        promise->addResult(load(id, requestedSize));
        promise->finish();
    });
}

QQuickTextureFactory *AssetImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_result.image);
}

QString AssetImageResponse::errorString() const { return m_result.error; }

QString AssetImageResponse::unavailableMessage()
{
    return QStringLiteral("No photo gallery on this platform");
}

AssetImageResponse::Result AssetImageResponse::load(const QString &id, const QSize &requestedSize)
{
    Q_UNUSED(id)
    Q_UNUSED(requestedSize)
    return { QImage(), unavailableMessage() };
}
