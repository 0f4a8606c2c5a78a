#pragma once

#include "pushmessagingitem.h"

// Google Cloud Messaging push messages with topic channels; inert on this desktop.
class GcmItem : public PushMessagingItem
{
    Q_OBJECT
    Q_PROPERTY(QStringList topics MEMBER m_channels NOTIFY channelsChanged)

public:
    explicit GcmItem(QQuickItem *parent = nullptr)
        : PushMessagingItem("Tundo.plugins.gcm", "1.0",
                            "GoogleCloudMessaging: Can't set stack size below 0, using 0", parent)
    {
    }

signals:
    void registrationTokenReceived(const QString &token);
};
