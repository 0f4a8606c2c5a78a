/*
 * Offers the sign-in interface to QML while doing no sign-in: the request slots have empty bodies,
 * so they change no state and emit no result signal. The account properties therefore keep their
 * defaults, signed out and with empty strings. The one working part is the static instance
 * pointer, which the constructor and destructor maintain.
 */
#pragma once

#include "firebaseconfigitem.h"
#include "unsupportedpluginitem.h"

// Firebase user authentication; inert on this desktop. The most recently constructed item is
// the process-wide instance that the database items follow.
class FirebaseAuthItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(FirebaseConfigItem *config MEMBER m_config)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticatedChanged)
    Q_PROPERTY(bool authenticatedAnonymously READ authenticatedAnonymously NOTIFY
                       authenticatedAnonymouslyChanged)
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(QString userToken READ userToken NOTIFY userTokenChanged)

public:
    explicit FirebaseAuthItem(QQuickItem *parent = nullptr);
    ~FirebaseAuthItem() override;

    // Returns null before the first item is constructed and after the registered one is destroyed,
    // so callers have to check. The pointer gives no ownership.
    static FirebaseAuthItem *getInstance() { return s_instance; }

    bool authenticated() const { return m_authenticated; }
    bool authenticatedAnonymously() const { return m_authenticatedAnonymously; }
    QString email() const { return m_email; }
    QString userId() const { return m_userId; }
    QString userToken() const { return m_userToken; }

public slots:
    // Calls are accepted and dropped; a script that waits for userRegistered or loggedIn gets no
    // answer from them.
    void registerUser(const QString &, const QString &) { }
    void loginUser(const QString &, const QString &) { }
    void loginUserAnonymously() { }
    void loginUserWithGoogle(const QString &) { }
    void loginUserWithToken(const QString &) { }
    void logoutUser() { }
    void sendPasswordResetMail(const QString &) { }
    void deleteUser() { }

signals:
    void firebaseReady();
    void userRegistered(bool success, const QString &message);
    void loggedIn(bool success, const QString &message);
    void authenticatedChanged(bool authenticated);
    void authenticatedAnonymouslyChanged(bool authenticatedAnonymously);
    void emailChanged(const QString &email);
    void userIdChanged(const QString &userId);
    void userTokenChanged(const QString &userToken);
    void passwordResetEmailSent(bool success, const QString &message);
    void userDeleted(bool success, const QString &message);

private:
    static FirebaseAuthItem *s_instance;

    // Set from QML through the MEMBER property, which has no change signal, so bindings that read
    // it are not told of a later assignment. This class does not delete the object.
    FirebaseConfigItem *m_config = nullptr;
    bool m_authenticated = false;
    bool m_authenticatedAnonymously = false;
    QString m_email;
    QString m_userId;
    QString m_userToken;
};
