#include "filedownloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

FileDownloader::FileDownloader(const QString &url, const QString &targetPath, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_targetPath(targetPath)
    , m_manager(new QNetworkAccessManager(this))
    , m_stallTimer(new QTimer(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this,
            [this] { failTransfer(DownloadNetworkError); });
}

void FileDownloader::setStallTimeout(int milliseconds)
{
    if (m_stallTimeout == milliseconds)
        return;
    m_stallTimeout = milliseconds;
    if (m_stallTimer->isActive())
        restartStallTimer();
    emit stallTimeoutChanged();
}

void FileDownloader::setMaximumSize(qint64 bytes)
{
    if (m_maximumSize == bytes)
        return;
    m_maximumSize = bytes;
    emit maximumSizeChanged();
}

bool FileDownloader::exceedsMaximum(qint64 bytes) const
{
    return m_maximumSize > 0 && bytes > m_maximumSize;
}

// A length announced up front that is too large fails before any of the body is written.
void FileDownloader::checkAnnouncedSize(qint64 bytesReceived, qint64 bytesTotal)
{
    Q_UNUSED(bytesReceived)
    if (exceedsMaximum(bytesTotal))
        failTransfer(DownloadTooLarge);
}

void FileDownloader::restartStallTimer()
{
    if (m_stallTimeout > 0 && m_reply)
        m_stallTimer->start(m_stallTimeout);
    else
        m_stallTimer->stop();
}

void FileDownloader::failTransfer(DownloadStatus status)
{
    if (!m_reply)
        return;
    m_failure = status;
    // Aborting finishes the reply at once, and fileDownloaded() ends the transfer.
    m_reply->abort();
}

void FileDownloader::setAdditionalHeader(const QByteArray &name, const QByteArray &value)
{
    m_additionalHeaders.insert(name, value);
}

void FileDownloader::download()
{
    // The caller removes stale files itself; never overwrite something that is already there.
    if (QFileInfo::exists(m_targetPath) || QFileInfo(m_targetPath).isSymLink()) {
        emit downloadFinished(DownloadFileError);
        return;
    }
    const int slash = m_targetPath.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QString() : m_targetPath.left(slash);
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        emit downloadFinished(DownloadFileError);
        return;
    }
    m_file = new QFile(m_targetPath, this);
    // Unbuffered, so that a write the disk cannot take fails at once, where it is checked.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        delete m_file;
        m_file = nullptr;
        emit downloadFinished(DownloadFileError);
        return;
    }
    m_cancelled = false;
    m_failure.reset();
    m_redirectCount = 0;
    m_lastRedirectTarget = QUrl();
    startRequest(QUrl::fromEncoded(m_url.toLocal8Bit(), QUrl::TolerantMode), true);
}

void FileDownloader::cancelDownload()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}

void FileDownloader::startRequest(const QUrl &url, bool withAdditionalHeaders)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
    // Redirects are followed here rather than by the network layer, so that the extra headers
    // (which may carry credentials) only ever go to the host that was asked for.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (withAdditionalHeaders) {
        for (auto it = m_additionalHeaders.cbegin(); it != m_additionalHeaders.cend(); ++it)
            request.setRawHeader(it.key(), it.value());
    }
    m_written = 0;
    m_reply = m_manager->get(request);
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::replyReadyRead);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &FileDownloader::replyError);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::downloadProgress);
    connect(m_reply, &QNetworkReply::sslErrors, this, &FileDownloader::sslErrors);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::restartStallTimer);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::checkAnnouncedSize);
    restartStallTimer();
}

void FileDownloader::replyReadyRead()
{
    if (!m_file || !m_reply)
        return;
    restartStallTimer();
    // Ending the transfer forgets the reply and the file.
    while (m_file && m_reply && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(ReadBufferSize);
        if (exceedsMaximum(m_written + chunk.size())) {
            failTransfer(DownloadTooLarge);
            return;
        }
        // A short write (a full disk) leaves a file that is not the resource.
        if (m_file->write(chunk) != chunk.size()) {
            failTransfer(DownloadFileError);
            return;
        }
        m_written += chunk.size();
    }
}

void FileDownloader::replyError(QNetworkReply::NetworkError error)
{
    // Judged once the reply has finished.
    Q_UNUSED(error)
}

void FileDownloader::sslErrors(const QList<QSslError> &errors)
{
    // Certificate problems are not overridden: the handshake fails and the transfer with it.
    Q_UNUSED(errors)
}

QUrl FileDownloader::redirectToFollow(QNetworkReply *reply, bool *refused)
{
    *refused = false;
    const QUrl named = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (named.isEmpty() || m_cancelled || m_failure) {
        m_lastRedirectTarget = QUrl();
        return QUrl();
    }
    // A Location header may be relative to the answering URL.
    const QUrl target = reply->url().resolved(named);
    if (target == m_lastRedirectTarget) {
        m_lastRedirectTarget = QUrl();
        *refused = true;
        return QUrl();
    }
    m_lastRedirectTarget = target;
    const QString scheme = target.scheme().toLower();
    const bool webScheme = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool downgrade = reply->url().scheme().toLower() == QLatin1String("https")
        && scheme == QLatin1String("http");
    // A server must not make us copy local files ("file:", "qrc:") nor drop TLS on the way.
    if (!webScheme || downgrade || m_redirectCount >= MaxRedirects) {
        *refused = true;
        return QUrl();
    }
    return target;
}

void FileDownloader::fileDownloaded(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;

    bool refused = false;
    const QUrl target = redirectToFollow(reply, &refused);
    if (target.isValid() && !target.isEmpty()) {
        ++m_redirectCount;
        // The redirect's own body is no part of the resource.
        if (m_file) {
            m_file->resize(0);
            m_file->seek(0);
        }
        startRequest(target, false);
        return;
    }

    m_lastRedirectTarget = QUrl();
    if (m_cancelled) {
        finishTransfer(DownloadCancelled);
        return;
    }
    if (m_failure) {
        finishTransfer(*m_failure);
        return;
    }
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        // An unfollowed redirect is not the resource, however the network layer judged it;
        // neither is the body of a redirect status that names no target (or of 304).
        finishTransfer(refused || (httpStatus >= 300 && httpStatus < 400) ? DownloadNetworkError
                                                                           : DownloadSucceeded);
        break;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        finishTransfer(DownloadAccessDenied);
        break;
    default:
        finishTransfer(DownloadNetworkError);
        break;
    }
}

void FileDownloader::finishTransfer(DownloadStatus status)
{
    m_stallTimer->stop();
    if (m_file) {
        if (status == DownloadSucceeded
            && (!m_file->flush() || m_file->error() != QFileDevice::NoError)) {
            status = DownloadFileError;
        }
        if (status == DownloadSucceeded) {
            m_file->close();
        } else {
            m_file->close();
            m_file->remove();
        }
        m_file->deleteLater();
        m_file = nullptr;
    }
    // Forgotten first: a receiver may start over or discard this downloader.
    m_reply = nullptr;
    emit downloadFinished(status);
}
