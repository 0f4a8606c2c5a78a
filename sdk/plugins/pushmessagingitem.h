/*
 * Holds the settings common to push plugins and exposes them to QML with change signals. A derived
 * class passes its identity and its own warning text up through the constructor. The channel list
 * is bound straight to its member, while the other settings go through setters that skip equal
 * values.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QStringList>
#include <QVariantMap>

// What the two push services with topic channels and background fetches share: the four
// fetch settings, each handed to the platform first and then stored and signalled on a change.
class PushMessagingItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QStringList channels MEMBER m_channels NOTIFY channelsChanged)
    Q_PROPERTY(bool backgroundFetchEnabled READ backgroundFetchEnabled WRITE
                       setBackgroundFetchEnabled NOTIFY backgroundFetchEnabledChanged)
    Q_PROPERTY(QString backgroundFetchUrl READ backgroundFetchUrl WRITE setBackgroundFetchUrl
                       NOTIFY backgroundFetchUrlChanged)
    Q_PROPERTY(int backgroundFetchStackSize READ backgroundFetchStackSize WRITE
                       setBackgroundFetchStackSize NOTIFY backgroundFetchStackSizeChanged)
    Q_PROPERTY(bool processForegroundNotifications READ processForegroundNotifications WRITE
                       setProcessForegroundNotifications NOTIFY
                               processForegroundNotificationsChanged)

public:
    PushMessagingItem(const char *identifier, const char *version, const char *stackSizeWarning,
                      QQuickItem *parent);

    bool backgroundFetchEnabled() const { return m_backgroundFetchEnabled; }
    void setBackgroundFetchEnabled(bool enabled);
    QString backgroundFetchUrl() const { return m_backgroundFetchUrl; }
    void setBackgroundFetchUrl(const QString &url);
    int backgroundFetchStackSize() const { return m_backgroundFetchStackSize; }
    void setBackgroundFetchStackSize(int size);
    bool processForegroundNotifications() const { return m_processForegroundNotifications; }
    void setProcessForegroundNotifications(bool process);

signals:
    void channelsChanged();
    void backgroundFetchEnabledChanged();
    void backgroundFetchUrlChanged();
    void backgroundFetchStackSizeChanged();
    void processForegroundNotificationsChanged();
    // Nothing in this class emits this signal or the next one.
    void notificationReceived(const QVariantMap &data);
    void backgroundFetchAvailable(const QStringList &content);

protected slots:
    // Both slots are empty, so neither a new channel list nor a return to the foreground starts
    // any work here.
    void updateChannels() { }
    void processBackgroundFetches() { }

private slots:
    void applicationStateChanged(Qt::ApplicationState state);

protected:
    // Writes through the QML property emit channelsChanged(); a derived class that assigns the
    // member directly has to emit it itself.
    QStringList m_channels;

private:
    // Only the pointer is kept, so the text must outlive the item. A string literal does; the
    // buffer of a temporary string would not.
    const char *m_stackSizeWarning;
    bool m_backgroundFetchEnabled = false;
    QString m_backgroundFetchUrl;
    // Never negative: the setter, its only writer, turns anything below 0 into 0.
    int m_backgroundFetchStackSize = 1;
    bool m_processForegroundNotifications = true;
};
