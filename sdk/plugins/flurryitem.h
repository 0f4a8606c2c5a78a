/*
 * Lets QML configure and call an analytics interface that records nothing. The properties are
 * real: each is stored in a member and announces changes. The session and event slots have empty
 * bodies, so no property value influences them.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QVariantMap>

// Flurry event analytics; inert on this desktop.
class FlurryItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString appVersion MEMBER m_appVersion NOTIFY appVersionChanged)
    Q_PROPERTY(LogLevel logLevel MEMBER m_logLevel NOTIFY logLevelChanged)
    Q_PROPERTY(QString apiKey MEMBER m_apiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(bool sessionAutostart MEMBER m_sessionAutostart NOTIFY sessionAutostartChanged)
    Q_PROPERTY(QString userId MEMBER m_userId NOTIFY userIdChanged)
    Q_PROPERTY(int userAge MEMBER m_userAge NOTIFY userAgeChanged)
    Q_PROPERTY(UserGender userGender MEMBER m_userGender NOTIFY userGenderChanged)
    Q_PROPERTY(bool eventLoggingEnabled MEMBER m_eventLoggingEnabled NOTIFY
                       eventLoggingEnabledChanged)

public:
    // The numbers are written out because QML can pass and store them as plain integers;
    // reordering or renumbering would change what existing values mean.
    enum LogLevel : int {
        LogLevelNone = 0,
        LogLevelCriticalOnly = 1,
        LogLevelDebug = 2,
        LogLevelAll = 3,
    };
    // Registers the names with the meta-object system, so QML can use them and debug output shows
    // names, not numbers.
    Q_ENUM(LogLevel)
    enum UserGender : int { UserGenderNone = 0, UserGenderFemale = 1, UserGenderMale = 2 };
    Q_ENUM(UserGender)

    explicit FlurryItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.flurry", "1.0", parent)
    {
    }

public slots:
    void startSession() { }
    void endSession() { }
    void logError(const QString &, const QString &) { }
    // The overloads differ in argument count: a name alone, a name with one key and value, or a
    // name with a map of parameters. Keep the counts distinct, as a call from QML is matched on
    // its arguments.
    void logEvent(const QString &) { }
    void logEvent(const QString &, const QString &, const QString &) { }
    void logEvent(const QString &, const QVariantMap &) { }
    void logTimedEvent(const QString &) { }
    void logTimedEvent(const QString &, const QString &, const QString &) { }
    void logTimedEvent(const QString &, const QVariantMap &) { }
    void endTimedEvent(const QString &) { }
    void endTimedEvent(const QString &, const QVariantMap &) { }

signals:
    // Emitted by the generated property code when a write changes the value. C++ code in this
    // class that assigned a member directly would have to emit the signal itself.
    void appVersionChanged();
    void logLevelChanged();
    void apiKeyChanged();
    void sessionAutostartChanged();
    void userIdChanged();
    void userAgeChanged();
    void userGenderChanged();
    void eventLoggingEnabledChanged();

private:
    QString m_appVersion;
    LogLevel m_logLevel = LogLevelCriticalOnly;
    QString m_apiKey;
    // Kept for QML to read and write; no session starts because of it here.
    bool m_sessionAutostart = true;
    QString m_userId;
    int m_userAge = 0;
    UserGender m_userGender = UserGenderNone;
    bool m_eventLoggingEnabled = true;
};
