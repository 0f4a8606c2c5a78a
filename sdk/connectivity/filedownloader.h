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

class QFile;
class QNetworkAccessManager;

// Fetches one URL with HTTP GET into one local file, writing the body as it arrives, so large
// downloads never sit in memory. Reports exactly one downloadFinished per download().
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    enum DownloadStatus : int {
        DownloadSucceeded = 0,
        DownloadNetworkError = 1,
        DownloadAccessDenied = 2,
        DownloadFileError = 3,
        DownloadCancelled = 4,
    };
    Q_ENUM(DownloadStatus)

    // More hops than any sane server chain needs; a loop between targets ends here.
    static constexpr int MaxRedirects = 20;

    FileDownloader(const QString &url, const QString &targetPath, QObject *parent = nullptr);

    void setAdditionalHeader(const QByteArray &name, const QByteArray &value);
    void download();
    void cancelDownload();

signals:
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

    QString m_url;
    QString m_targetPath;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QFile *m_file = nullptr;
    bool m_cancelled = false;
    QMap<QByteArray, QByteArray> m_additionalHeaders;
    QUrl m_lastRedirectTarget;
    int m_redirectCount = 0;
};
