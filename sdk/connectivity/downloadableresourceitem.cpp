/*
 * Drives a resource from a URL to its place in local storage and tells QML how far it has got. An
 * attempt claims a staging area, lets a FileDownloader write into it, unpacks the archive on a
 * pool thread if a package is wanted, and then moves the result to the storage path and registers
 * that path for lookups. The status decides what is allowed: a download starts only from
 * UnAvailable, and the storage properties are locked while an attempt runs. Worker results come
 * back as queued calls, so signals and state changes happen on the item's own thread.
 */
#include "downloadableresourceitem.h"

#include "filedownloader.h"
#include "packageextractor.h"
#include "resourcestaging.h"
#include "sizelimit.h"
#include "system.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QMetaEnum>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Accepts the forms a QML header object can arrive in: a QJSValue is unwrapped first, then a map
// is taken as it is and a hash is copied into one. Any other value, including an unset property,
// gives an empty map and so no extra headers.
QVariantMap headerMap(const QVariant &value)
{
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() == QMetaType::fromType<QVariantMap>())
        return plain.toMap();
    if (plain.metaType() == QMetaType::fromType<QVariantHash>()) {
        const QVariantHash hash = plain.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return QVariantMap();
}

} // namespace

DownloadableResourceItem::DownloadableResourceItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Both phases feed the same progress property. For a package it therefore climbs during the
    // download and starts over with the percentages of the extraction.
    connect(this, &DownloadableResourceItem::downloadProgressChanged, this,
            &DownloadableResourceItem::setProgress);
    connect(this, &DownloadableResourceItem::extractionProgressChanged, this,
            &DownloadableResourceItem::setProgress);
}

DownloadableResourceItem::~DownloadableResourceItem()
{
    // The task reports back to this object; it must have stopped before the object goes.
    m_extractionCancelled = true;
    // Returns at once if no extraction was ever started, because a default-constructed QFuture
    // counts as finished.
    m_extraction.waitForFinished();
    // The downloader goes before the names of the attempt are let go of: it writes into one.
    if (m_downloader) {
        // Disconnected first, so that nothing the downloader emits while it is being deleted can
        // reach a half-destroyed item.
        m_downloader->disconnect(this);
        delete m_downloader;
    }
    m_staging.reset();
}

void DownloadableResourceItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
}

void DownloadableResourceItem::setSecret(const QString &secret)
{
    if (secret == m_secret)
        return;
    m_secret = secret;
    emit secretChanged();
}

void DownloadableResourceItem::setExtractAsPackage(bool extractAsPackage)
{
    if (extractAsPackage == m_extractAsPackage)
        return;
    m_extractAsPackage = extractAsPackage;
    emit extractAsPackageChanged(m_extractAsPackage);
}

void DownloadableResourceItem::setHeaderParameters(const QVariant &headerParameters)
{
    if (headerParameters == m_headerParameters)
        return;
    m_headerParameters = headerParameters;
    emit headersChanged();
}

void DownloadableResourceItem::setMaximumSize(const QJSValue &maximumSize)
{
    // An unreadable value gives no result, which is different from a readable 0 that lifts the
    // limit. A new limit counts from the next download, since download() hands it to the
    // downloader it creates.
    const std::optional<qint64> bytes = SizeLimit::fromScriptValue(maximumSize);
    if (!bytes) {
        qWarning("DownloadableResourceItem: maximumSize expects a number of bytes (0 or less "
                 "for no limit); the limit stays as it was");
        return;
    }
    if (*bytes == m_maximumSize)
        return;
    m_maximumSize = *bytes;
    emit maximumSizeChanged();
}

void DownloadableResourceItem::setStorageLocation(TundoFileUtils::StorageLocation storageLocation)
{
    // The staging area was built from the current path, while the search path is registered from
    // the property once the attempt ends. Changing the path in between would make the two
    // disagree.
    if (isBusy()) {
        qWarning("DownloadableResourceItem: Can't change storageLocation while a download or "
                 "extraction is running!");
        return;
    }
    if (storageLocation == m_storageLocation)
        return;
    m_storageLocation = storageLocation;
    rebuildStoragePath();
    emit storageLocationChanged();
}

// Empty when the item has no QML engine or the context has no fileUtils object.
QString DownloadableResourceItem::storageLocationDisplayName() const
{
    const TundoFileUtils *fileUtils = contextFileUtils();
    return fileUtils ? fileUtils->storageLocationDisplayName(m_storageLocation) : QString();
}

void DownloadableResourceItem::setStoragePath(const QUrl &storagePath)
{
    if (isBusy()) {
        qWarning("DownloadableResourceItem: Can't change storagePath while a download or "
                 "extraction is running!");
        return;
    }
    // Compared in the form that is stored, so setting the same path again without its scheme emits
    // no change.
    const QUrl withScheme = TundoFileUtils().getUrlByAddingSchemeToFilename(storagePath.toString());
    if (withScheme == m_storagePath)
        return;
    m_storagePath = withScheme;
    emit storagePathChanged();
}

void DownloadableResourceItem::setStorageName(const QString &storageName)
{
    if (isBusy()) {
        qWarning("DownloadableResourceItem: Can't change storageName while a download or "
                 "extraction is running!");
        return;
    }
    if (storageName == m_storageName)
        return;
    m_storageName = storageName;
    // Rebuilt before the signal, so a storageNameChanged handler already reads the new storage
    // path.
    rebuildStoragePath();
    emit storageNameChanged();
}

QString DownloadableResourceItem::statusText() const
{
    // Gives the enumerator's own name, for example "Downloading" for status 2.
    return QString::fromLatin1(QMetaEnum::fromType<Status>().valueToKey(m_status));
}

QString DownloadableResourceItem::requestToken(const QString &identifier, const QString &secret,
                                               const QString &timestamp)
{
    // The order of the parts and the colons belong to what the server recomputes, so changing
    // either invalidates the token. The result is 40 lowercase hex digits for the 20 bytes of
    // SHA-1.
    const QString material = identifier + QLatin1Char(':') + secret + QLatin1Char(':') + timestamp;
    return QString::fromLatin1(
        QCryptographicHash::hash(material.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void DownloadableResourceItem::download()
{
    // A call during a running attempt or with the resource already in place is ignored without a
    // signal.
    if (m_status != UnAvailable)
        return;
    const QString sourceText = m_source.toString();
    if (sourceText.isEmpty()) {
        qWarning("DownloadableResource: Can't download package of empty source");
        return;
    }

    // The staging object fixes the target path for the whole attempt. If the claim fails, the
    // attempt ends with downloadFinished but without a preceding downloadStarted.
    m_staging = std::make_unique<ResourceStaging>(localStoragePath());
    if (!m_staging->claim()) {
        m_staging.reset();
        becomeUnavailable();
        emit downloadFinished(FilePathError);
        return;
    }
    // A single file is the resource itself, so it is fetched under a name of this attempt's
    // own and moved into place once whole; so is an archive, which is no package yet.
    const QString downloadPath
        = m_extractAsPackage ? m_staging->archivePath() : m_staging->partialPath();

    // The URL carries the token and is never written to the log.
    QString urlText = sourceText;
    if (!m_secret.isEmpty()) {
        // The same timestamp goes into the hash and into the query, as the server needs it to
        // recompute the token.
        const QString timestamp = QString::number(QDateTime::currentSecsSinceEpoch());
        const QString identifier = System::configValue(QStringLiteral("identifier")).toString();
        // A source that already has a query, such as one ending in "?v=2", is continued with
        // "&token=", and one without gets "?token=".
        urlText += urlText.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
        urlText += QStringLiteral("token=") + requestToken(identifier, m_secret, timestamp)
            + QStringLiteral("&timestamp=") + timestamp;
    }

    discardDownloader();
    m_downloader = new FileDownloader(urlText, downloadPath, this);
    // Must be set before the transfer starts, because the downloader checks the limit against the
    // announced length and again for each chunk.
    m_downloader->setMaximumSize(m_maximumSize);
    connect(m_downloader, &FileDownloader::downloadFinished, this,
            &DownloadableResourceItem::downloaderDownloadFinished);
    connect(m_downloader, &FileDownloader::downloadProgress, this,
            &DownloadableResourceItem::downloaderDownloadProgress);

    // FileDownloader sends these headers with the first request only and leaves them out after a
    // redirect.
    const QVariantMap headers = headerMap(m_headerParameters);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        m_downloader->setAdditionalHeader(it.key().toUtf8(), it.value().toString().toUtf8());

    emit downloadStarted();
    // Set before the downloader runs, because FileDownloader::download() can report a file error
    // from within the call. Set afterwards, the status would stay at Downloading with nothing
    // under way.
    setStatus(Downloading);
    m_downloader->download();
}

// Only asks for the stop; the end is reported later through the usual path. A cancelled transfer
// ends as DownloadCancelledError, while an extraction that gives up ends as FileExtractionError.
// In the other states there is nothing to stop.
void DownloadableResourceItem::cancel()
{
    if (m_status == Downloading && m_downloader)
        m_downloader->cancelDownload();
    else if (m_status == Extracting)
        m_extractionCancelled = true;
}

void DownloadableResourceItem::remove()
{
    if (!m_available)
        return;
    TundoFileUtils fileUtils;
    const bool removed = m_extractAsPackage
        ? fileUtils.removeDir(m_storagePath.toString())
        : fileUtils.removeFile(fileUtils.stripSchemeFromUrl(m_storagePath));
    // After a failed deletion the item stays available, so remove() can be tried again.
    if (!removed) {
        qWarning("DownloadableResource: Could not delete package files.");
        return;
    }
    becomeUnavailable();
}

// Builds the URL by joining texts and does not look whether the file exists. With a storage path
// ending in "/maps", the name "a.png" gives a URL ending in "/maps/a.png". A single-file resource
// gives an empty URL.
QUrl DownloadableResourceItem::getExtractedFileUrl(const QString &fileName) const
{
    if (!m_extractAsPackage) {
        qWarning("DownloadableResource: getExtractedFilePath() can only be used if "
                 "extractAsPackage is true.");
        return QUrl();
    }
    QString path = m_storagePath.toString();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return TundoFileUtils().getUrlByAddingSchemeToFilename(path + fileName);
}

void DownloadableResourceItem::componentComplete()
{
    // The base call marks the item complete, and from then on rebuildStoragePath() acts on
    // changes. By now the declared properties are set, so a derived path uses their final values.
    QQuickItem::componentComplete();
    checkPackage();
}

void DownloadableResourceItem::downloaderDownloadFinished(int status)
{
    // Back to the value no percentage can have, so the first report of the next download is passed
    // on even if it equals the last one of this download.
    m_lastDownloadPercent = -1;
    discardDownloader();
    // After a success the staging area is still needed, because the fetched file lies in it. After
    // a failure the downloader has already closed and removed its file.
    if (status != FileDownloader::DownloadSucceeded)
        m_staging.reset();
    switch (status) {
    case FileDownloader::DownloadSucceeded:
        if (m_extractAsPackage) {
            startExtraction();
            return;
        }
        placeSingleFile();
        return;
    case FileDownloader::DownloadNetworkError:
        // In the failure cases the state is settled before the signal, so a downloadFinished
        // handler sees UnAvailable and can call download() again.
        becomeUnavailable();
        emit downloadFinished(NetworkError);
        return;
    case FileDownloader::DownloadAccessDenied:
        becomeUnavailable();
        emit downloadFinished(UnauthorizedError);
        return;
    case FileDownloader::DownloadFileError:
        becomeUnavailable();
        emit downloadFinished(FilePathError);
        return;
    case FileDownloader::DownloadCancelled:
        becomeUnavailable();
        emit downloadFinished(DownloadCancelledError);
        return;
    case FileDownloader::DownloadTooLarge:
        becomeUnavailable();
        emit downloadFinished(DownloadTooLargeError);
        return;
    default:
        becomeUnavailable();
        emit downloadFinished(UnknownError);
        return;
    }
}

void DownloadableResourceItem::downloaderDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // Without a usable total there is no percentage to give, and the progress stays where it was.
    if (bytesTotal <= 0 || bytesTotal < bytesReceived)
        return;
    // Multiplied first: 29 / 100 * 100 is 28.999... in floating point and would repeat 28.
    const int percent = int(double(bytesReceived) * 100 / double(bytesTotal));
    // Many reports fall within one percent and only the first is passed on: 1500 and 1510 of 4000
    // bytes are both 37.
    if (percent != m_lastDownloadPercent)
        emit downloadProgressChanged(percent);
    m_lastDownloadPercent = percent;
}

void DownloadableResourceItem::startExtraction()
{
    // Cleared before the status changes, so a cancel() from a statusChanged handler is kept. A
    // flag left over from an earlier attempt would stop this one.
    m_extractionCancelled = false;
    setStatus(Extracting);
    const QString archive = m_staging->archivePath();
    // Unpacked beside its place, into a folder of this attempt's own, and moved there once
    // whole.
    const QString packageDirectory = m_staging->partialPath();
    // Probe and limits are copied for the task, so setting new ones on the item's thread never
    // touches what the worker is reading.
    const ExtractionProbe probe = m_extractionProbe;
    const PackageExtractor::Limits limits = m_extractionLimits;
    // The destructor cancels and waits for the task, so the item outlives every report the
    // task posts; reports still queued when the item goes are dropped with it.
    m_extraction = QtConcurrent::run(QThreadPool::globalInstance(), [=]() {
        // Runs on the worker thread, so the signal is posted to the item's thread instead of being
        // emitted here.
        const auto report = [this, probe](int percent) {
            QMetaObject::invokeMethod(
                this, [this, percent]() { emit extractionProgressChanged(percent); },
                Qt::QueuedConnection);
            if (probe)
                probe(percent, m_extractionCancelled);
        };
        const bool success
            = PackageExtractor::extract(archive, packageDirectory, m_extractionCancelled, report,
                                        limits);
        // Posted from the same thread as the progress reports and therefore delivered after them.
        QMetaObject::invokeMethod(
            this, [this, success]() { fileExtractFinished(success); }, Qt::QueuedConnection);
        return success;
    });
}

void DownloadableResourceItem::fileExtractFinished(bool success)
{
    // Tells only whether the unpacking worked. The package is not in place yet;
    // downloadFinished(NoError) announces that.
    emit extractFinished(success);
    const ResourceStaging::Placement placement
        = success ? m_staging->placeFolder() : ResourceStaging::Placement::Failed;
    // Registration is tried only for a placed package. If it fails, relative URLs could not
    // resolve into the package, so the attempt counts as failed.
    if (placement != ResourceStaging::Placement::Failed && registerSearchPath()) {
        becomeAvailable();
        emit downloadFinished(NoError);
    } else {
        // Only what this extraction made is removed: a package that was there before or
        // appeared meanwhile belongs to someone else.
        if (placement == ResourceStaging::Placement::Whole)
            TundoFileUtils().removeDir(m_staging->targetPath());
        becomeUnavailable();
        emit downloadFinished(FileExtractionError);
    }
    m_staging.reset();
}

void DownloadableResourceItem::placeSingleFile()
{
    // Replaces a file at the storage path (one another item of the same source put there
    // meanwhile, or one the storage path led to) at once; anything else there stays.
    const bool placed = m_staging->placeFile();
    // Copied because the staging object is released on the next line, before any signal goes out.
    const QString target = m_staging->targetPath();
    m_staging.reset();
    if (placed && registerSearchPath()) {
        becomeAvailable();
        emit downloadFinished(NoError);
        return;
    }
    if (placed)
        QFile::remove(target);
    becomeUnavailable();
    emit downloadFinished(FilePathError);
}

// Looks the object up on each call instead of keeping a pointer. Gives null without an engine,
// without the property, or when the property holds another type.
TundoFileUtils *DownloadableResourceItem::contextFileUtils() const
{
    const QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    const QVariant property = engine->rootContext()->contextProperty(QStringLiteral("fileUtils"));
    return qobject_cast<TundoFileUtils *>(property.value<QObject *>());
}

// Staging, the existence check and the search path work on a plain path, while the property keeps
// a URL.
QString DownloadableResourceItem::localStoragePath() const
{
    return TundoFileUtils().getFilenameWithoutSchemeAndResourcePath(m_storagePath);
}

void DownloadableResourceItem::rebuildStoragePath()
{
    // While the engine is still setting declared properties the path would be built from a
    // half-known item (a source not yet set); completion builds it once everything is known.
    if (!isComponentComplete())
        return;
    // An empty path makes checkPackage() derive a new one, which also replaces a path that was set
    // explicitly. Because it is cleared here, storagePathChanged follows even if the derived path
    // is the same as before.
    m_storagePath = QUrl();
    checkPackage();
}

void DownloadableResourceItem::checkPackage()
{
    // A path that was set explicitly is kept. Otherwise a base of "/data" and the name "maps" give
    // "/data/_packages/maps".
    if (m_storagePath.isEmpty()) {
        QString base = TundoFileUtils().storageLocation(m_storageLocation);
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        // Without a name, the hash of the source stands in. The fixed seed 0 keeps it independent
        // of the random hash seed of the process, so a later start can find the resource again.
        const QString name = m_storageName.isEmpty()
            ? QString::number(quint64(qHash(m_source.toString(), 0)))
            : m_storageName;
        setStoragePath(QUrl(base + QStringLiteral("_packages/") + name));
    }
    // Existence alone counts as available; the content is not looked at. This relies on attempts
    // working under other names and moving their result here only once it is whole.
    const QFileInfo package(localStoragePath());
    if (package.exists()) {
        registerSearchPath();
        becomeAvailable();
    } else if (m_available) {
        // Reached when the path has moved from a place with a resource to one without.
        becomeUnavailable();
    }
}

bool DownloadableResourceItem::registerSearchPath()
{
    TundoFileUtils *fileUtils = contextFileUtils();
    if (!fileUtils) {
        qWarning("DownloadableResource: fileUtils Context Property was not found, can't register "
                 "new path");
        return false;
    }
    // The lookup joins search paths with relative names and checks the result on disk, so
    // the directory goes in as a path, not as a "file:" URL.
    fileUtils->addSearchPath(localStoragePath(), -1);
    return true;
}

void DownloadableResourceItem::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void DownloadableResourceItem::setProgress(int progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void DownloadableResourceItem::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    emit availableChanged();
}

void DownloadableResourceItem::becomeAvailable()
{
    if (m_status != Available) {
        // Progress goes first, so a statusChanged handler already reads 100. The available
        // property follows last and still has its old value in that handler.
        setProgress(100);
        setStatus(Available);
    }
    setAvailable(true);
}

void DownloadableResourceItem::becomeUnavailable()
{
    // An item that is already UnAvailable keeps its progress and emits no status change, so the
    // call is harmless on paths that fail early.
    if (m_status != UnAvailable) {
        setProgress(0);
        setStatus(UnAvailable);
    }
    setAvailable(false);
}

void DownloadableResourceItem::discardDownloader()
{
    if (m_downloader) {
        // Often called from within the downloader's own signal, so the object may only be deleted
        // later. Disconnecting keeps it silent until then, and the cleared pointer makes a second
        // call do nothing.
        m_downloader->disconnect(this);
        m_downloader->deleteLater();
        m_downloader = nullptr;
    }
}
