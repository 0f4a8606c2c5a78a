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
    Q_PROPERTY(qint64 timestamp READ timestamp WRITE setTimestamp)
    Q_PROPERTY(qint64 timeInterval READ timeInterval WRITE setTimeInterval)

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
    qint64 timestamp() const { return m_timestamp; }
    void setTimestamp(qint64 timestamp) { m_timestamp = timestamp; }
    qint64 timeInterval() const { return m_timeInterval; }
    void setTimeInterval(qint64 interval) { m_timeInterval = interval; }

    // Seconds since the epoch at which the notification fires, or -1 without a valid time.
    // 64-bit, so that times after January 2038 stay in the future.
    qint64 calculatedTimestamp() const;

private:
    QString m_generatedId;
    QString m_notificationId;
    QString m_message;
    int m_number = 0;
    qint64 m_timestamp = -1;
    qint64 m_timeInterval = -1;
};
