/*
 * Redirects qrc URLs that are absent from the compiled resources to existing files on disk, then
 * lets the file selector choose a variant; qmldir requests pass through untouched.
 */
#include "tundourlinterceptor.h"

#include <QDebug>
#include <QFile>
#include <QFileSelector>

QUrl TundoUrlInterceptor::intercept(const QUrl &url, QQmlAbstractUrlInterceptor::DataType type)
{
    if (type == QmldirFile)
        return url;
    QUrl result = url;
    if (!m_basePath.isEmpty() && url.scheme() == QLatin1String("qrc")) {
        const QString local = QLatin1Char(':') + url.path(QUrl::FullyDecoded);
        if (!QFile::exists(local)) {
            QString candidate = local;
            candidate.replace(QLatin1String(":/"), m_basePath);
            const QUrl candidateUrl(candidate);
            if (QFile::exists(candidateUrl.toLocalFile()))
                result = candidateUrl;
        }
    }
    if (m_fileSelector)
        return m_fileSelector->select(result);
    qWarning() << "TDUrlInterceptor: m_fileSelector is null, cannot change url path" << url
               << ", modified path:" << result;
    return url;
}
