#pragma once

#include <QString>
#include <QUrl>

namespace com::mossgrove::plumeagent {

// Where credentials given for a site may go: the site's scheme, host and port, at or below
// its path. Whoever adds credentials to a request asks it before every request, redirects
// included, so that a server can send them nowhere else.
class CredentialScope
{
public:
    CredentialScope() = default;
    // A site of the web ("http" or "https" with a host); any other URL covers nothing.
    explicit CredentialScope(const QUrl &site);
    // The whole origin of url: its scheme, host and port, any path.
    static CredentialScope originOf(const QUrl &url);

    bool isEmpty() const { return m_prefix.isEmpty(); }
    bool covers(const QUrl &url) const;

private:
    static int effectivePort(const QUrl &url);
    // The path as a server reads it, with "/" at its end, or nothing for a path that a server
    // may read as lying elsewhere than it is written.
    static QString serverPath(const QUrl &url);

    QString m_scheme;
    QString m_host;
    int m_port = -1;
    QString m_prefix;
};

} // namespace com::mossgrove::plumeagent
