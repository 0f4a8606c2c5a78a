/*
 * Accepts scheduling and cancelling calls from QML without acting on them. schedule() turns its
 * map into a NotificationItem and takes the same path as scheduleNotification(), which never reads
 * its pointer, so even null gives the empty id.
 */
#pragma once

#include "notificationitem.h"
#include "unsupportedpluginitem.h"

// Schedules local notifications; this desktop has no notification service, so nothing is
// scheduled and the empty id says so.
class NotificationManagerItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString channelId MEMBER m_channelId NOTIFY channelIdChanged)
    Q_PROPERTY(QString channelName MEMBER m_channelName NOTIFY channelNameChanged)

public:
    explicit NotificationManagerItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.notification", "1.0", parent)
    {
    }

    Q_INVOKABLE QString schedule(const QVariantMap &params)
    {
        // The notification lives on the stack and is gone when this method returns, so
        // scheduleNotification() must not keep the pointer.
        NotificationItem notification(params);
        return scheduleNotification(&notification);
    }
    Q_INVOKABLE QString scheduleNotification(NotificationItem *) { return QString(); }
    Q_INVOKABLE void cancelNotification(const QString &) { }
    Q_INVOKABLE void cancelAllNotifications() { }

signals:
    void channelIdChanged(const QString &channelId);
    void channelNameChanged(const QString &channelName);
    void notificationFired(const QString &notificationId);

private:
    QString m_channelId;
    QString m_channelName;
};
