/*
 * Offers the OneSignal interface to QML while contacting no service. Writable settings are stored
 * in their members and signalled, and the methods for tags and notifications have empty bodies, so
 * a document runs unchanged but gets no answers.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// OneSignal push messages with tags; inert on this desktop.
class OneSignalItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString appId MEMBER m_appId)
    Q_PROPERTY(QString googleProjectNumber MEMBER m_googleProjectNumber)
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(QString registrationId READ registrationId NOTIFY registrationIdChanged)
    Q_PROPERTY(bool notificationWhenActive MEMBER m_notificationWhenActive NOTIFY
                       notificationWhenActiveChanged)
    Q_PROPERTY(bool inAppAlertNotification MEMBER m_inAppAlertNotification NOTIFY
                       inAppAlertNotificationChanged)
    Q_PROPERTY(bool shareLocationEnabled MEMBER m_shareLocationEnabled NOTIFY
                       shareLocationEnabledChanged)
    Q_PROPERTY(LogLevel logLevel MEMBER m_logLevel NOTIFY logLevelChanged)

public:
    // Only the first value is written out and the rest count up from it, so LogLevelVerbose is 6.
    // A level inserted in the middle would shift the numbers of those after it.
    enum LogLevel : int {
        LogLevelNone = 0,
        LogLevelFatal,
        LogLevelError,
        LogLevelWarn,
        LogLevelInfo,
        LogLevelDebug,
        LogLevelVerbose
    };
    // Makes the values usable by name in QML, for example OneSignal.LogLevelDebug.
    Q_ENUM(LogLevel)

    explicit OneSignalItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.onesignal", "1.0", parent)
    {
    }

    // Nothing in this class assigns either id, so both getters return an empty string.
    QString userId() const { return m_userId; }
    QString registrationId() const { return m_registrationId; }

    Q_INVOKABLE void clearNotifications() { }
    Q_INVOKABLE void sendTag(const QString &, const QString &) { }
    Q_INVOKABLE void sendTags(const QVariantMap &) { }
    Q_INVOKABLE void deleteTag(const QString &) { }
    Q_INVOKABLE void deleteTags(const QStringList &) { }
    // This does not lead to tagsReceived(), so callers must not wait for that signal before going
    // on.
    Q_INVOKABLE void requestTags() { }

signals:
    void userIdChanged();
    void registrationIdChanged();
    void notificationWhenActiveChanged();
    void inAppAlertNotificationChanged();
    void shareLocationEnabledChanged();
    void logLevelChanged();
    void tagsReceived(const QVariantMap &tags);
    void notificationReceived(const QString &message, const QVariantMap &additionalData,
                              const QString &actionId, const QVariantList &actionButtons,
                              bool isActive);

protected slots:
    // Empty slots for passing changed settings on; a change goes no further than the stored member
    // and its signal.
    void updateSubscription() { }
    void updateLogLevel() { }
    void updateLocationShared() { }

private:
    QString m_appId;
    QString m_googleProjectNumber;
    QString m_userId;
    QString m_registrationId;
    // The property code generated for MEMBER with NOTIFY compares first, so writing the value
    // already held emits nothing.
    bool m_notificationWhenActive = false;
    bool m_inAppAlertNotification = false;
    bool m_shareLocationEnabled = false;
    LogLevel m_logLevel = LogLevelNone;
};
