/*
 * Builds a notification from a parameter map and works out when it fires. A key absent from the
 * map leaves its member at the default, so an unset time stays -1 for calculatedTimestamp() to
 * recognise.
 */
#include "notificationitem.h"

#include <QDateTime>
#include <QUuid>

NotificationItem::NotificationItem(QObject *parent)
    : QObject(parent), m_generatedId(QUuid::createUuid().toString())
{
}

NotificationItem::NotificationItem(const QVariantMap &params, QObject *parent)
    : NotificationItem(parent)
{
    if (params.contains(QStringLiteral("notificationId")))
        m_notificationId = params.value(QStringLiteral("notificationId")).toString();
    if (params.contains(QStringLiteral("message")))
        m_message = params.value(QStringLiteral("message")).toString();
    if (params.contains(QStringLiteral("number")))
        m_number = params.value(QStringLiteral("number")).toInt();
    if (params.contains(QStringLiteral("timestamp")))
        m_timestamp = params.value(QStringLiteral("timestamp")).toLongLong();
    if (params.contains(QStringLiteral("timeInterval")))
        m_timeInterval = params.value(QStringLiteral("timeInterval")).toLongLong();
}

qint64 NotificationItem::calculatedTimestamp() const
{
    // An absolute time wins over an interval: 1700000000 with 60 gives 1700000000, while -1 with
    // 60 gives the current second plus 60.
    if (m_timestamp > 0)
        return m_timestamp;
    if (m_timeInterval <= 0)
        return -1;
    return QDateTime::currentSecsSinceEpoch() + m_timeInterval;
}
