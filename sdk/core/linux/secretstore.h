#pragma once

#include <QString>

// Text values kept in the desktop's Secret Service (over libsecret), in entries scoped to one
// application. Nothing is ever written elsewhere: when no secret service answers, every call
// fails and reports why.
class SecretStore
{
public:
    // Fixed at construction from the application's organisation and application names, so
    // that two applications sharing one user's keyring never see each other's entries.
    SecretStore();
    SecretStore(const QString &organization, const QString &domain, const QString &application);

    // Each returns false when the secret service could not be reached or refused the call,
    // with the reason in errorMessage. A missing entry is not an error.
    bool store(const QString &identifier, const QString &value, QString *errorMessage) const;
    bool lookup(const QString &identifier, QString *value, QString *errorMessage) const;
    bool remove(const QString &identifier, QString *errorMessage) const;

private:
    QString m_organization;
    QString m_domain;
    QString m_application;
};
