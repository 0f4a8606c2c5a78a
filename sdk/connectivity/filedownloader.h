#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <optional>

class QFile;
class QTimer;
class QNetworkAccessManager;

// Fetches one URL with HTTP GET into one local file, writing the body as it arrives, so large
// downloads never sit in memory. Reports exactly one downloadFinished per download().
class FileDownloader : public QObject
{
    Q_OBJECT
    // Milliseconds without a single byte after which a transfer fails instead of waiting for
    // ever on a server that stopped sending; 0 or less waits without limit.
    Q_PROPERTY(int stallTimeout READ stallTimeout WRITE setStallTimeout NOTIFY stallTimeoutChanged)
    // Bytes the body may have at most; a server announcing more fails at once, one sending
    // more fails once the file holds this much. 0 or less allows any size.
    Q_PROPERTY(qint64 maximumSize READ maximumSize WRITE setMaximumSize NOTIFY maximumSizeChanged)

public:
    enum DownloadStatus : int {
        DownloadSucceeded = 0,
        DownloadNetworkError = 1,
        DownloadAccessDenied = 2,
        DownloadFileError = 3,
        DownloadCancelled = 4,
        // The body is larger than the maximum size; the partial file is removed.
        DownloadTooLarge = 5,
    };
    Q_ENUM(DownloadStatus)

    // More hops than any sane server chain needs; a loop between targets ends here.
    static constexpr int MaxRedirects = 20;
    static constexpr int DefaultStallTimeout = 60000;
    // As much as a package may unpack to: a generous bound, yet one that an endless answer
    // reaches long before the disk is full.
    static constexpr qint64 DefaultMaximumSize = qint64(1) << 30;
    // Bytes the network layer holds before it stops reading from the socket until they have
    // been written: a disk slower than the network slows the transfer instead of filling
    // memory.
    static constexpr qint64 ReadBufferSize = 1 << 20;

    FileDownloader(const QString &url, const QString &targetPath, QObject *parent = nullptr);

    void setAdditionalHeader(const QByteArray &name, const QByteArray &value);
    void download();
    void cancelDownload();

    int stallTimeout() const { return m_stallTimeout; }
    void setStallTimeout(int milliseconds);
    qint64 maximumSize() const { return m_maximumSize; }
    void setMaximumSize(qint64 bytes);

signals:
    void stallTimeoutChanged();
    void maximumSizeChanged();
    void downloadFinished(int status);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private slots:
    void fileDownloaded(QNetworkReply *reply);
    void replyReadyRead();
    void replyError(QNetworkReply::NetworkError error);
    void sslErrors(const QList<QSslError> &errors);

private:
    void startRequest(const QUrl &url, bool withAdditionalHeaders);
    QUrl redirectToFollow(QNetworkReply *reply, bool *refused);
    void finishTransfer(DownloadStatus status);
    void failTransfer(DownloadStatus status);
    void restartStallTimer();
    void checkAnnouncedSize(qint64 bytesReceived, qint64 bytesTotal);
    bool exceedsMaximum(qint64 bytes) const;

    QString m_url;
    QString m_targetPath;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QFile *m_file = nullptr;
    bool m_cancelled = false;
    QMap<QByteArray, QByteArray> m_additionalHeaders;
    QUrl m_lastRedirectTarget;
    int m_redirectCount = 0;
    int m_stallTimeout = DefaultStallTimeout;
    QTimer *m_stallTimer = nullptr;
    qint64 m_maximumSize = DefaultMaximumSize;
    // Bytes of the current reply's body written to the file.
    qint64 m_written = 0;
    // Set when the downloader itself ended the transfer (stalled, short write, too large):
    // the status the aborted reply finishes with.
    std::optional<DownloadStatus> m_failure;
};
