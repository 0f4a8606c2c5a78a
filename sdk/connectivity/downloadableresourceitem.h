#pragma once

#include "filedownloader.h"
#include "packageextractor.h"
#include "resourcestaging.h"
#include "tundofileutils.h"

#include <QFuture>
#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

// Fetches a resource at run time into the application's storage: a zip archive unpacked into
// a package directory, or a single file kept as it is. The package directory becomes a search
// path of the file utilities, so relative URLs resolve into it. Draws nothing.
class DownloadableResourceItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString secret READ secret WRITE setSecret NOTIFY secretChanged)
    Q_PROPERTY(bool extractAsPackage READ extractAsPackage WRITE setExtractAsPackage NOTIFY
                   extractAsPackageChanged)
    Q_PROPERTY(QVariant headerParameters READ headerParameters WRITE setHeaderParameters NOTIFY
                   headersChanged)
    Q_PROPERTY(TundoFileUtils::StorageLocation storageLocation READ storageLocation WRITE
                   setStorageLocation NOTIFY storageLocationChanged)
    Q_PROPERTY(QString storageLocationDisplayName READ storageLocationDisplayName NOTIFY
                   storageLocationChanged)
    Q_PROPERTY(QUrl storagePath READ storagePath WRITE setStoragePath NOTIFY storagePathChanged)
    Q_PROPERTY(QString storageName READ storageName WRITE setStorageName NOTIFY storageNameChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    // Bytes a download may have at most (the archive, for a package); 0 or less allows any
    // size, a fraction of a byte counts as a whole one. A larger answer fails with
    // DownloadTooLargeError and leaves no file behind. Taken as SizeLimit reads a script's
    // size: a value that is no size (NaN, a text, an object) keeps the maximum, with a
    // warning. Reads as a number.
    Q_PROPERTY(QJSValue maximumSize READ maximumSize WRITE setMaximumSize NOTIFY
                   maximumSizeChanged)

public:
    enum Status : int { UnAvailable = 0, Available = 1, Downloading = 2, Extracting = 3 };
    Q_ENUM(Status)

    enum DownloadError : int {
        NoError = 0,
        NetworkError = 1,
        UnauthorizedError = 2,
        FilePathError = 3,
        FileExtractionError = 4,
        DownloadCancelledError = 5,
        UnknownError = 6,
        DownloadTooLargeError = 7,
    };
    Q_ENUM(DownloadError)

    explicit DownloadableResourceItem(QQuickItem *parent = nullptr);
    ~DownloadableResourceItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QString secret() const { return m_secret; }
    void setSecret(const QString &secret);
    bool extractAsPackage() const { return m_extractAsPackage; }
    void setExtractAsPackage(bool extractAsPackage);
    QVariant headerParameters() const { return m_headerParameters; }
    void setHeaderParameters(const QVariant &headerParameters);
    TundoFileUtils::StorageLocation storageLocation() const { return m_storageLocation; }
    void setStorageLocation(TundoFileUtils::StorageLocation storageLocation);
    QString storageLocationDisplayName() const;
    QUrl storagePath() const { return m_storagePath; }
    void setStoragePath(const QUrl &storagePath);
    QString storageName() const { return m_storageName; }
    void setStorageName(const QString &storageName);
    Status status() const { return m_status; }
    QString statusText() const;
    int progress() const { return m_progress; }
    bool available() const { return m_available; }
    QJSValue maximumSize() const { return QJSValue(double(m_maximumSize)); }
    void setMaximumSize(const QJSValue &maximumSize);
    // Applies to extractions started afterwards.
    PackageExtractor::Limits extractionLimits() const { return m_extractionLimits; }
    void setExtractionLimits(const PackageExtractor::Limits &limits) { m_extractionLimits = limits; }
    // For tests: called on the extraction's thread after each progress report, with the flag
    // that stops the extraction, so that a test can act at a known point of an extraction
    // under way. Applies to extractions started afterwards.
    using ExtractionProbe = std::function<void(int percent, const std::atomic_bool &cancelled)>;
    void setExtractionProbe(const ExtractionProbe &probe) { m_extractionProbe = probe; }

    // The request token a server checks: SHA-1 over "identifier:secret:timestamp" in hex.
    static QString requestToken(const QString &identifier, const QString &secret,
                                const QString &timestamp);

public slots:
    void download();
    void cancel();
    void remove();
    QUrl getExtractedFileUrl(const QString &fileName) const;

signals:
    void sourceChanged();
    void secretChanged();
    void extractAsPackageChanged(bool extractAsPackage);
    void headersChanged();
    void storageLocationChanged();
    void storagePathChanged();
    void storageNameChanged();
    void statusChanged();
    void progressChanged();
    void availableChanged();
    void maximumSizeChanged();
    void downloadStarted();
    void downloadProgressChanged(int progress);
    void extractionProgressChanged(int progress);
    void downloadFinished(DownloadableResourceItem::DownloadError error);
    void extractFinished(bool success);

protected:
    void componentComplete() override;

private slots:
    void downloaderDownloadFinished(int status);
    void downloaderDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void fileExtractFinished(bool success);

private:
    bool isBusy() const { return m_status == Downloading || m_status == Extracting; }
    TundoFileUtils *contextFileUtils() const;
    QString localStoragePath() const;
    void rebuildStoragePath();
    void checkPackage();
    bool registerSearchPath();
    void setStatus(Status status);
    void setProgress(int progress);
    void setAvailable(bool available);
    void becomeAvailable();
    void becomeUnavailable();
    void startExtraction();
    void placeSingleFile();
    void discardDownloader();

    QUrl m_source;
    QString m_secret;
    bool m_extractAsPackage = true;
    QVariant m_headerParameters;
    TundoFileUtils::StorageLocation m_storageLocation = TundoFileUtils::AppDataLocation;
    QUrl m_storagePath;
    QString m_storageName;
    Status m_status = UnAvailable;
    int m_progress = 0;
    bool m_available = false;
    qint64 m_maximumSize = FileDownloader::DefaultMaximumSize;
    PackageExtractor::Limits m_extractionLimits;

    // Where the attempt under way downloads and unpacks until the resource is whole.
    std::unique_ptr<ResourceStaging> m_staging;
    ExtractionProbe m_extractionProbe;
    int m_lastDownloadPercent = -1;
    std::atomic_bool m_extractionCancelled { false };
    QPointer<FileDownloader> m_downloader;
    QFuture<bool> m_extraction;
};
