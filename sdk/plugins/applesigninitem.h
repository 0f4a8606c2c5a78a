#pragma once

#include "unsupportedpluginitem.h"

#include <QJSValue>
#include <QStringList>

// Sign in with Apple; the platform dialog does not exist on this desktop, so no result
// signal is ever emitted and credential callbacks are never called.
class AppleSignInItem : public UnsupportedPluginItem
{
    Q_OBJECT

public:
    enum CredentialState : int {
        CredentialRevoked = 0,
        CredentialAuthorized = 1,
        CredentialNotFound = 2,
        CredentialTransferred = 3
    };
    Q_ENUM(CredentialState)

    explicit AppleSignInItem(QQuickItem *parent = nullptr);

    Q_INVOKABLE void signInWithApple() { }
    Q_INVOKABLE void getCredentialState(const QString &, const QJSValue &) { }

signals:
    void appleSignInFailed(const QString &message);
    void appleSignInCompleted(const QString &userId, const QString &userName, const QString &email,
                              const QString &identityToken, const QString &authorizationCode,
                              const QStringList &authorizedScopes);
};
