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

QNetworkReply *bounded(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64 total) {
                         if (received > kMaximumPictureSize || total > kMaximumPictureSize)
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
