#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QQuickImageResponse>
#include <QSize>
#include <QString>

class QThreadPool;

// One asset request. The loading work runs on the given pool and hands its result back
// through a future, so the response can be dropped (cancelled, or its Image gone) while the
// work is still running without the work ever touching it.
class AssetImageResponse : public QQuickImageResponse
{
public:
    AssetImageResponse(const QString &id, const QSize &requestedSize, QThreadPool *pool);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override;

    // The message of a request for an asset that the platform cannot provide.
    static QString unavailableMessage();

private:
    struct Result
    {
        QImage image;
        QString error;
    };
    static Result load(const QString &id, const QSize &requestedSize);

    QFutureWatcher<Result> m_watcher;
    Result m_result;
};
