/*
 * Starts the plugin at most once, either on its own after a key check or through initializeSdk,
 * and passes metadata changes to the platform hook.
 */
#include "branchitem.h"

BranchItem::BranchItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.branch", "1.0", parent)
{
    connect(this, &BranchItem::userIdChanged, this, &BranchItem::platform_setUserId);
    connect(this, &BranchItem::enableLoggingChanged, this, &BranchItem::platform_setLoggingEnabled);
}

void BranchItem::setRequestMetadata(const QVariantMap &metadata)
{
    if (m_requestMetadata == metadata)
        return;
    // Called before the field is overwritten, since the hook takes both the old and the new map.
    platform_setRequestMetadata(m_requestMetadata, metadata);
    m_requestMetadata = metadata;
    emit requestMetadataChanged();
}

void BranchItem::initializeSdk()
{
    if (m_sdkStarted)
        return;
    platform_init();
    m_sdkStarted = true;
}

void BranchItem::itemInitialized()
{
    if (m_apiKey.trimmed().isEmpty()) {
        qWarning("You did not specify a Branch API Key. Branch Plugin can not be initialized.");
        return;
    }
    if (m_autoInit)
        initializeSdk();
}
