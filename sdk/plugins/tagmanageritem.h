/*
 * Stores a container id for reading back and drops pushed maps, so no state builds up between
 * calls.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QVariantMap>

// A tag-management client fed with key/value pairs; inert on this desktop.
class TagManagerItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString containerId READ containerId WRITE setContainerId)

public:
    explicit TagManagerItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.tagmanager", "1.0", parent)
    {
    }

    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &id)
    {
        // The hook gets the id before the member changes. Nothing is compared, so setting the same
        // id again calls it again.
        platform_setContainerId(id);
        m_containerId = id;
    }

public slots:
    void push(const QVariantMap &) { }

private:
    void platform_setContainerId(const QString &) { }

    QString m_containerId;
};
