#include "jiraimageaccess.h"

#include "credentialscope.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// No icon, avatar or picture in an issue comes near this; an answer that goes on past it
// (or announces more) is cut off instead of being held in memory until it ends.
constexpr qint64 kMaximumPictureSize = 64 * 1024 * 1024;

// What a reply may hold beyond the limit before the network stops reading for it. The network
// hands data on in the blocks it read and can leave the last block undelivered when it does
// not fit, so the held answer stops short of the buffer's size by up to one such block; the
// margin keeps that point past the limit, where the answer is cut off, and out of reach of an
// answer that is allowed, which would otherwise wait for the rest for ever.
constexpr qint64 kReadMargin = 8 * 1024 * 1024;

QNetworkReply *bounded(QNetworkReply *reply)
{
    // The picture loader reads a reply only once it has finished, so the reply holds the
    // whole answer. Unbounded, the network thread reads on as long as the server keeps
    // sending faster than it reads, and does not get to the cut-off in the meantime: an
    // endless answer kept it reading at full speed after the picture had failed.
    reply->setReadBufferSize(kMaximumPictureSize + kReadMargin);
    // An announced length past the limit is enough to give up.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64 total) {
                         if (received > kMaximumPictureSize || total > kMaximumPictureSize)
                             reply->abort();
                     });
    // Progress is reported at intervals, and its last report may come before the buffer
    // filled up, with nothing arriving after it to report again. Every piece that arrives
    // is told, so a held answer past the limit is seen here.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > kMaximumPictureSize)
            reply->abort();
    });
    return reply;
}

class AuthorizingManager : public QNetworkAccessManager
{
public:
    AuthorizingManager(const JiraImageAccess *access, QObject *parent)
        : QNetworkAccessManager(parent), m_access(access)
    {
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        // Requests that bring their own authorisation (the data model's) keep it.
        if (operation == GetOperation && !request.hasRawHeader("Authorization")) {
            const QByteArray authorization = m_access->authorizationFor(request.url());
            if (!authorization.isEmpty()) {
                QNetworkRequest authorized(request);
                authorized.setRawHeader("Authorization", authorization);
                // Qt would follow a redirect by itself and copy the header to wherever it
                // leads. Left to the caller (the engine's picture loader follows redirects
                // with a request of its own), every target comes back here to be judged.
                authorized.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                        QNetworkRequest::ManualRedirectPolicy);
                return bounded(QNetworkAccessManager::createRequest(operation, authorized,
                                                                    outgoingData));
            }
        }
        return bounded(QNetworkAccessManager::createRequest(operation, request, outgoingData));
    }

private:
    const JiraImageAccess *m_access;
};

} // namespace

JiraImageAccess::JiraImageAccess(QObject *parent) : QObject(parent) { }

QNetworkAccessManager *JiraImageAccess::create(QObject *parent)
{
    return new AuthorizingManager(this, parent);
}

void JiraImageAccess::setCredentials(const QString &baseUrl, const QString &authorization)
{
    const QUrl base(baseUrl);
    QMutexLocker locker(&m_mutex);
    if (!base.isValid() || base.host().isEmpty() || authorization.isEmpty()
        || (base.scheme() != QLatin1String("https") && base.scheme() != QLatin1String("http"))) {
        m_base.clear();
        m_authorization.clear();
        return;
    }
    m_base = base;
    m_authorization = authorization.toUtf8();
}

void JiraImageAccess::clearCredentials()
{
    QMutexLocker locker(&m_mutex);
    m_base.clear();
    m_authorization.clear();
}

QByteArray JiraImageAccess::authorizationFor(const QUrl &url) const
{
    QMutexLocker locker(&m_mutex);
    if (m_authorization.isEmpty() || !belongsTo(m_base, url))
        return {};
    return m_authorization;
}

bool JiraImageAccess::belongsTo(const QUrl &base, const QUrl &url)
{
    return com::mossgrove::plumeagent::CredentialScope(base).covers(url);
}
