#pragma once

#include <QObject>
#include <QVariantMap>

// A local notification: its text, badge number and fire time.
class NotificationItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString notificationId READ notificationId WRITE setNotificationId)
    Q_PROPERTY(QString message READ message WRITE setMessage)
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(int timestamp READ timestamp WRITE setTimestamp)
    Q_PROPERTY(int timeInterval READ timeInterval WRITE setTimeInterval)

public:
    explicit NotificationItem(QObject *parent = nullptr);
    explicit NotificationItem(const QVariantMap &params, QObject *parent = nullptr);

    QString notificationId() const
    {
        return m_notificationId.isEmpty() ? m_generatedId : m_notificationId;
    }
    void setNotificationId(const QString &id) { m_notificationId = id; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    int timestamp() const { return m_timestamp; }
    void setTimestamp(int timestamp) { m_timestamp = timestamp; }
    int timeInterval() const { return m_timeInterval; }
    void setTimeInterval(int interval) { m_timeInterval = interval; }

    // Seconds since the epoch at which the notification fires, or -1 without a valid time.
    int calculatedTimestamp() const;

private:
    QString m_generatedId;
    QString m_notificationId;
    QString m_message;
    int m_number = 0;
    int m_timestamp = -1;
    int m_timeInterval = -1;
};
