/*
 * Carries the settings of a Firebase project as strings, which the other Firebase items take
 * through their config property. QML reads and writes the members directly through MEMBER
 * properties, while C++ code uses the getters. Nothing here checks the values or acts on them.
 */
#pragma once

#include "unsupportedpluginitem.h"

// Points the Firebase items at a project of the application's own; inert on this desktop.
class FirebaseConfigItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString apiKey MEMBER m_apiKey)
    Q_PROPERTY(QString applicationId MEMBER m_applicationId)
    Q_PROPERTY(QString databaseUrl MEMBER m_databaseUrl)
    Q_PROPERTY(QString gcmSenderId MEMBER m_gcmSenderId)
    Q_PROPERTY(QString projectId MEMBER m_projectId)
    Q_PROPERTY(QString storageBucket MEMBER m_storageBucket)

public:
    explicit FirebaseConfigItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.firebase", "1.0", parent)
    {
    }

    // The getters return copies. The properties have no change signal, so C++ code that needs a
    // current value has to ask again.
    QString name() const { return m_name; }
    QString apiKey() const { return m_apiKey; }
    QString applicationId() const { return m_applicationId; }
    QString databaseUrl() const { return m_databaseUrl; }
    QString gcmSenderId() const { return m_gcmSenderId; }
    QString projectId() const { return m_projectId; }
    QString storageBucket() const { return m_storageBucket; }

private:
    // The name an item has until QML assigns another; the other settings start out empty.
    QString m_name = QStringLiteral("TD_CUSTOM_FB_APP");
    QString m_apiKey;
    QString m_applicationId;
    QString m_databaseUrl;
    QString m_gcmSenderId;
    QString m_projectId;
    QString m_storageBucket;
};
