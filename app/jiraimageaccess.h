#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

// Jira serves issue-type and priority icons and avatars only to a signed-in session. The
// pictures the engine loads (on its own threads, each with its own network access manager)
// carry the session's authorisation when, and only when, they come from the signed-in Jira
// itself: the same scheme, host and port, below the site's path. Every picture answer is
// bounded in size, wherever it comes from.
class JiraImageAccess : public QObject, public QQmlNetworkAccessManagerFactory
{
    Q_OBJECT

public:
    explicit JiraImageAccess(QObject *parent = nullptr);

    QNetworkAccessManager *create(QObject *parent) override;

    // The site the session is signed in to and the value of its Authorization header.
    Q_INVOKABLE void setCredentials(const QString &baseUrl, const QString &authorization);
    Q_INVOKABLE void clearCredentials();

    // The Authorization value for a request to `url`, or nothing.
    QByteArray authorizationFor(const QUrl &url) const;

    static bool belongsTo(const QUrl &base, const QUrl &url);

private:
    mutable QMutex m_mutex;
    QUrl m_base;
    QByteArray m_authorization;
};
