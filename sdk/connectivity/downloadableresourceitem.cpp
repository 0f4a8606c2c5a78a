#include "downloadableresourceitem.h"

#include "filedownloader.h"
#include "packageextractor.h"
#include "system.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QLockFile>
#include <QMetaEnum>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <cstdio>

namespace {

// What is being fetched or unpacked waits beside its place under this suffix, so that a
// transfer or extraction cut short (by a failure, or by the process ending) never leaves
// something at the storage path that the next start would take for the finished resource.
const QString kPartialSuffix = QStringLiteral(".partial");
const QString kArchivePartialSuffix = QStringLiteral(".zip.partial");
const QString kLockSuffix = QStringLiteral(".lock");

// Clears the place of something left over from an attempt cut short, whatever it became.
void removeLeftover(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        TundoFileUtils().removeDir(path);
    else if (entry.exists() || entry.isSymLink())
        QFile::remove(path);
}

bool occupied(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Moves what one extraction unpacked into a package directory that is there already: files
// of the same name are replaced, each at once, and other files stay.
bool mergeInto(const QString &from, const QString &into)
{
    if (!QDir().mkpath(into))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                           | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString target = into + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            if (!mergeInto(entry.filePath(), target))
                return false;
        } else if (std::rename(QFile::encodeName(entry.filePath()).constData(),
                               QFile::encodeName(target).constData())
                   != 0) {
            return false;
        }
    }
    return true;
}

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
    connect(this, &DownloadableResourceItem::downloadProgressChanged, this,
            &DownloadableResourceItem::setProgress);
    connect(this, &DownloadableResourceItem::extractionProgressChanged, this,
            &DownloadableResourceItem::setProgress);
}

DownloadableResourceItem::~DownloadableResourceItem()
{
    // The task reports back to this object; it must have stopped before the object goes.
    m_extractionCancelled = true;
    m_extraction.waitForFinished();
    // The downloader goes before the names of the attempt are let go of: it writes into one.
    if (m_downloader) {
        m_downloader->disconnect(this);
        delete m_downloader;
    }
    releaseWorkPlace();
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

void DownloadableResourceItem::setMaximumSize(double maximumSize)
{
    // NaN would never compare equal; it allows as much as no maximum does.
    if (std::isnan(maximumSize))
        maximumSize = 0;
    if (maximumSize == m_maximumSize)
        return;
    m_maximumSize = maximumSize;
    emit maximumSizeChanged();
}

void DownloadableResourceItem::setStorageLocation(TundoFileUtils::StorageLocation storageLocation)
{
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
    rebuildStoragePath();
    emit storageNameChanged();
}

QString DownloadableResourceItem::statusText() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Status>().valueToKey(m_status));
}

QString DownloadableResourceItem::requestToken(const QString &identifier, const QString &secret,
                                               const QString &timestamp)
{
    const QString material = identifier + QLatin1Char(':') + secret + QLatin1Char(':') + timestamp;
    return QString::fromLatin1(
        QCryptographicHash::hash(material.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void DownloadableResourceItem::download()
{
    if (m_status != UnAvailable)
        return;
    const QString sourceText = m_source.toString();
    if (sourceText.isEmpty()) {
        qWarning("DownloadableResource: Can't download package of empty source");
        return;
    }

    m_targetPath = QDir::cleanPath(localStoragePath());
    if (!claimWorkPlace()) {
        becomeUnavailable();
        emit downloadFinished(FilePathError);
        return;
    }
    // A single file is the resource itself, so it is fetched under a name of this attempt's
    // own and moved into place once whole; so is an archive, which is no package yet.
    m_downloadPath = m_workPrefix + (m_extractAsPackage ? kArchivePartialSuffix : kPartialSuffix);

    // The URL carries the token and is never written to the log.
    QString urlText = sourceText;
    if (!m_secret.isEmpty()) {
        const QString timestamp = QString::number(QDateTime::currentSecsSinceEpoch());
        const QString identifier = System::configValue(QStringLiteral("identifier")).toString();
        urlText += urlText.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
        urlText += QStringLiteral("token=") + requestToken(identifier, m_secret, timestamp)
            + QStringLiteral("&timestamp=") + timestamp;
    }

    discardDownloader();
    m_downloader = new FileDownloader(urlText, m_downloadPath, this);
    // Fractions of a byte do not count; sizes beyond qint64 are no maximum at all.
    m_downloader->setMaximumSize(m_maximumSize >= 9.2e18 ? 0 : qint64(m_maximumSize));
    connect(m_downloader, &FileDownloader::downloadFinished, this,
            &DownloadableResourceItem::downloaderDownloadFinished);
    connect(m_downloader, &FileDownloader::downloadProgress, this,
            &DownloadableResourceItem::downloaderDownloadProgress);

    const QVariantMap headers = headerMap(m_headerParameters);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        m_downloader->setAdditionalHeader(it.key().toUtf8(), it.value().toString().toUtf8());

    emit downloadStarted();
    setStatus(Downloading);
    m_downloader->download();
}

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
    if (!removed) {
        qWarning("DownloadableResource: Could not delete package files.");
        return;
    }
    becomeUnavailable();
}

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
    QQuickItem::componentComplete();
    checkPackage();
}

void DownloadableResourceItem::downloaderDownloadFinished(int status)
{
    m_lastDownloadPercent = -1;
    discardDownloader();
    if (status != FileDownloader::DownloadSucceeded)
        releaseWorkPlace();
    switch (status) {
    case FileDownloader::DownloadSucceeded:
        if (m_extractAsPackage) {
            startExtraction();
            return;
        }
        placeSingleFile();
        return;
    case FileDownloader::DownloadNetworkError:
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
    if (bytesTotal <= 0 || bytesTotal < bytesReceived)
        return;
    // Multiplied first: 29 / 100 * 100 is 28.999... in floating point and would repeat 28.
    const int percent = int(double(bytesReceived) * 100 / double(bytesTotal));
    if (percent != m_lastDownloadPercent)
        emit downloadProgressChanged(percent);
    m_lastDownloadPercent = percent;
}

void DownloadableResourceItem::startExtraction()
{
    m_extractionCancelled = false;
    setStatus(Extracting);
    const QString archive = m_downloadPath;
    // Unpacked beside its place, into a folder of this attempt's own, and moved there once
    // whole.
    m_extractionDirectory = m_workPrefix + kPartialSuffix;
    const QString packageDirectory = m_extractionDirectory;
    const ExtractionProbe probe = m_extractionProbe;
    const PackageExtractor::Limits limits = m_extractionLimits;
    // The destructor cancels and waits for the task, so the item outlives every report the
    // task posts; reports still queued when the item goes are dropped with it.
    m_extraction = QtConcurrent::run(QThreadPool::globalInstance(), [=]() {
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
        QMetaObject::invokeMethod(
            this, [this, success]() { fileExtractFinished(success); }, Qt::QueuedConnection);
        return success;
    });
}

void DownloadableResourceItem::fileExtractFinished(bool success)
{
    emit extractFinished(success);
    const QString package = m_targetPath;
    bool placed = false;
    bool ours = false;
    if (success) {
        if (!occupied(package)) {
            placed = QDir().rename(m_extractionDirectory, package);
            ours = placed;
        }
        // Another item of the same source may have put the package in place meanwhile, or
        // the storage path led to one that was there already: the new files go into it.
        if (!placed && QFileInfo(package).isDir() && !QFileInfo(package).isSymLink())
            placed = mergeInto(m_extractionDirectory, package);
    }
    if (placed && registerSearchPath()) {
        becomeAvailable();
        emit downloadFinished(NoError);
    } else {
        // Only what this extraction made is removed: a package that was there before or
        // appeared meanwhile belongs to someone else.
        if (ours)
            TundoFileUtils().removeDir(package);
        becomeUnavailable();
        emit downloadFinished(FileExtractionError);
    }
    releaseWorkPlace();
}

void DownloadableResourceItem::placeSingleFile()
{
    // rename(2) replaces a file at the storage path at once (one another item of the same
    // source put there meanwhile, or one the storage path led to), so that it is whole at
    // every moment; anything else there stays.
    const bool placed = std::rename(QFile::encodeName(m_downloadPath).constData(),
                                    QFile::encodeName(m_targetPath).constData())
        == 0;
    if (placed && registerSearchPath()) {
        releaseWorkPlace();
        becomeAvailable();
        emit downloadFinished(NoError);
        return;
    }
    if (placed)
        QFile::remove(m_targetPath);
    releaseWorkPlace();
    becomeUnavailable();
    emit downloadFinished(FilePathError);
}

// Each attempt works on names of its own beside the storage path, "<name>.<tag>" followed by
// ".partial" (the single file being fetched, or the folder being unpacked) or ".zip.partial"
// (the archive), and holds the lock "<name>.<tag>.lock" while it does:
//   claimed   the lock is held; the attempt's names are its own, nobody else touches them;
//   released  the attempt removed what it left and let go of the lock.
// A process that ends in the middle leaves names whose lock is free (its process is gone);
// they are leftovers, removed by the next attempt on that storage path. Names whose lock is
// held are another attempt's, in this process or another one, and are left alone.
bool DownloadableResourceItem::claimWorkPlace()
{
    releaseWorkPlace();
    const QFileInfo target(m_targetPath);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    const QString name = target.fileName();
    const QDir folder = target.absoluteDir();
    // Also "<name>.partial", the name every attempt used before attempts had tags.
    const QStringList entries
        = folder.entryList({ name + QStringLiteral(".*") + kPartialSuffix, name + kPartialSuffix },
                           QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        // ".<tag>", or nothing for a name without a tag.
        QString tag = entry.mid(name.size());
        tag.chop(kPartialSuffix.size());
        if (tag.endsWith(QLatin1String(".zip")))
            tag.chop(4);
        QLockFile lock(folder.filePath(name + tag + kLockSuffix));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            removeLeftover(folder.filePath(entry));
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString prefix = m_targetPath + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate(), 16);
        auto claim = std::make_unique<QLockFile>(prefix + kLockSuffix);
        claim->setStaleLockTime(0);
        if (!claim->tryLock(0))
            continue;
        removeLeftover(prefix + kPartialSuffix);
        removeLeftover(prefix + kArchivePartialSuffix);
        m_claim = std::move(claim);
        m_workPrefix = prefix;
        return true;
    }
    return false;
}

void DownloadableResourceItem::releaseWorkPlace()
{
    if (!m_claim)
        return;
    removeLeftover(m_workPrefix + kPartialSuffix);
    removeLeftover(m_workPrefix + kArchivePartialSuffix);
    m_claim.reset();
    m_workPrefix.clear();
}

TundoFileUtils *DownloadableResourceItem::contextFileUtils() const
{
    const QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    const QVariant property = engine->rootContext()->contextProperty(QStringLiteral("fileUtils"));
    return qobject_cast<TundoFileUtils *>(property.value<QObject *>());
}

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
    m_storagePath = QUrl();
    checkPackage();
}

void DownloadableResourceItem::checkPackage()
{
    if (m_storagePath.isEmpty()) {
        QString base = TundoFileUtils().storageLocation(m_storageLocation);
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        const QString name = m_storageName.isEmpty()
            ? QString::number(quint64(qHash(m_source.toString(), 0)))
            : m_storageName;
        setStoragePath(QUrl(base + QStringLiteral("_packages/") + name));
    }
    const QFileInfo package(localStoragePath());
    if (package.exists()) {
        registerSearchPath();
        becomeAvailable();
    } else if (m_available) {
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
        setProgress(100);
        setStatus(Available);
    }
    setAvailable(true);
}

void DownloadableResourceItem::becomeUnavailable()
{
    if (m_status != UnAvailable) {
        setProgress(0);
        setStatus(UnAvailable);
    }
    setAvailable(false);
}

void DownloadableResourceItem::discardDownloader()
{
    if (m_downloader) {
        m_downloader->disconnect(this);
        m_downloader->deleteLater();
        m_downloader = nullptr;
    }
}
