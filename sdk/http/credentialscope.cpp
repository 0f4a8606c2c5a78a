#include "credentialscope.h"

#include <QRegularExpression>
#include <QStringList>

namespace com::mossgrove::plumeagent {

namespace {

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

CredentialScope::CredentialScope(const QUrl &site)
{
    const QString scheme = site.scheme().toLower();
    if (!site.isValid() || !isWebScheme(scheme) || site.host().isEmpty())
        return;
    const QString prefix = serverPath(site);
    if (prefix.isEmpty())
        return;
    m_scheme = scheme;
    m_host = site.host().toLower();
    m_port = effectivePort(site);
    m_prefix = prefix;
}

CredentialScope CredentialScope::originOf(const QUrl &url)
{
    QUrl origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                               | QUrl::RemoveUserInfo);
    origin.setPath(QStringLiteral("/"));
    return CredentialScope(origin);
}

bool CredentialScope::covers(const QUrl &url) const
{
    if (isEmpty() || !url.isValid())
        return false;
    // The scheme is compared for itself: a site on an explicit port that the other scheme
    // also uses by default ("https://host:80") shares the port with plain "http://host".
    if (url.scheme().toLower() != m_scheme || url.host().toLower() != m_host
        || effectivePort(url) != m_port)
        return false;
    const QString path = serverPath(url);
    return !path.isEmpty() && path.startsWith(m_prefix);
}

int CredentialScope::effectivePort(const QUrl &url)
{
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

QString CredentialScope::serverPath(const QUrl &url)
{
    // Servers decode the path before they route it ("%2e%2e" is "..", "%2f" is "/"), some
    // take "\" for "/", and the servlet containers Jira runs in drop parameters after ";" from
    // each segment ("..;" is ".."). A path whose segments step up or stay put may thus lie
    // outside the prefix it is written under; such a path is in no scope.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QString decoded = url.path(QUrl::FullyDecoded);
    const QStringList segments = decoded.split(separators);
    for (const QString &segment : segments) {
        const QString name = segment.section(QLatin1Char(';'), 0, 0);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return {};
    }
    QString path = decoded;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace com::mossgrove::plumeagent
