/*
 * Holds the settings and start flag of the deep-link item. Most properties write straight to a
 * field, while request metadata goes through a setter that hands the old and new maps to a hook.
 * The SDK start is kept separate from the settings, so QML can put it off by turning autoInit off
 * and calling initializeSdk itself.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QVariantMap>

// Branch deep links and referrals; inert on this desktop apart from its bookkeeping.
class BranchItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString apiKey MEMBER m_apiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(bool autoInit MEMBER m_autoInit)
    Q_PROPERTY(bool delayInitToCheckForSearchAds MEMBER m_delayInitToCheckForSearchAds)
    Q_PROPERTY(bool useLongerWaitForAppleSearchAds MEMBER m_useLongerWaitForAppleSearchAds)
    Q_PROPERTY(bool ignoreAppleSearchAdsTestData MEMBER m_ignoreAppleSearchAdsTestData)
    Q_PROPERTY(bool enableLogging MEMBER m_enableLogging NOTIFY enableLoggingChanged)
    Q_PROPERTY(QString userId MEMBER m_userId NOTIFY userIdChanged)
    Q_PROPERTY(QVariantMap requestMetadata READ requestMetadata WRITE setRequestMetadata NOTIFY
                       requestMetadataChanged)

public:
    explicit BranchItem(QQuickItem *parent = nullptr);

    QVariantMap requestMetadata() const { return m_requestMetadata; }
    // An equal map is ignored, so the hook and the signal follow real changes alone.
    void setRequestMetadata(const QVariantMap &metadata);
    bool sdkStarted() const { return m_sdkStarted; }

public slots:
    void initializeSdk();
    void validateIntegration() { }

signals:
    void apiKeyChanged();
    void testModeChanged();
    void userIdChanged();
    void requestMetadataChanged();
    void enableLoggingChanged();
    void referralReceived(const QVariantMap &referralData);

protected:
    void itemInitialized() override;

private slots:
    void platform_setUserId() { }
    void platform_setLoggingEnabled() { }

private:
    void platform_init() { }
    void platform_setRequestMetadata(const QVariantMap &, const QVariantMap &) { }

    QString m_apiKey;
    // Read when the item initializes, so changing it later neither starts nor stops the SDK.
    bool m_autoInit = true;
    bool m_delayInitToCheckForSearchAds = false;
    bool m_useLongerWaitForAppleSearchAds = false;
    bool m_ignoreAppleSearchAdsTestData = false;
    bool m_enableLogging = false;
    QString m_userId;
    QVariantMap m_requestMetadata;
    // Never reset, so repeated initializeSdk calls do nothing.
    bool m_sdkStarted = false;
};
