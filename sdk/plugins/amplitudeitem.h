/*
 * Declares the QML-facing analytics item, whose settings are kept in its own fields and copied to
 * the script when it starts. Changing the user id or the user properties compares, stores, signals
 * and then forwards the new value. Logging calls and the device id go straight to the script and
 * leave nothing stored in the item.
 */
#pragma once

#include "pluginitem.h"

#include <QQmlScriptString>
#include <QVariant>
#include <QVariantMap>

class AmplitudeItemPrivate;

// Usage analytics through the analytics client script, run in the application's own engine by
// the plugin's script document; every call is forwarded to that document by name.
class AmplitudeItem : public PluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString apiKey MEMBER m_apiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(bool useAdvertisingIdForDeviceId MEMBER m_useAdvertisingIdForDeviceId)
    Q_PROPERTY(QQmlScriptString adSupportBlock MEMBER m_adSupportBlock)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(QVariant userProperties READ userProperties WRITE setUserProperties NOTIFY
                       userPropertiesChanged)

public:
    explicit AmplitudeItem(QQuickItem *parent = nullptr);
    ~AmplitudeItem() override;

    QString userId() const { return m_userId; }
    QVariant userProperties() const { return m_userProperties; }

public slots:
    void logEvent(const QString &event);
    void logEvent(const QString &event, const QString &key, const QString &value);
    void logEvent(const QString &event, const QVariantMap &params);
    void logRevenue(const QVariant &revenueData);
    void setUserProperties(const QVariant &userProperties);
    void setUserId(const QString &userId);
    // Asks the script each time, and gives an empty string while there is no script item to ask.
    QString getDeviceId() const;
    void setDeviceId(const QString &deviceId);

signals:
    void apiKeyChanged();
    void userPropertiesChanged();
    void userIdChanged();

protected:
    bool nativePlatformSupported() const override { return true; }
    bool nativeFrameworksAvailable() const override { return true; }
    void itemInitialized() override;

private:
    void platform_init();
    void platform_destroy();
    void platform_setUserProperties();
    void platform_setUserId();
    void continueLoading();
    // Takes up to three arguments and returns an invalid QVariant when no script item exists.
    QVariant callScript(const char *function, const QVariantList &arguments) const;

    QString m_apiKey;
    bool m_useAdvertisingIdForDeviceId = false;
    QQmlScriptString m_adSupportBlock;
    QString m_userId;
    QVariant m_userProperties;
    // Null until platform_init; once set it shows that loading was started, not that the script
    // item is usable.
    AmplitudeItemPrivate *d = nullptr;
};
