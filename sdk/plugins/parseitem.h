/*
 * Adds the Parse keys to the shared push settings; PushMessagingItem stores and signals those
 * settings and prints the text given here when a negative stack size is set.
 */
#pragma once

#include "pushmessagingitem.h"

// Parse push messages and installation values; inert on this desktop.
class ParseItem : public PushMessagingItem
{
    Q_OBJECT
    Q_PROPERTY(QString applicationId MEMBER m_applicationId)
    Q_PROPERTY(QString clientKey MEMBER m_clientKey)

public:
    explicit ParseItem(QQuickItem *parent = nullptr)
        : PushMessagingItem("Tundo.plugins.parse", "1.1", "Can't set stack size below 0, using 0",
                            parent)
    {
    }

public slots:
    void putInstallation(const QString &, const QString &) { }

private:
    QString m_applicationId;
    QString m_clientKey;
};
