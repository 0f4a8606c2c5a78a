#pragma once

#include <QAtomicPointer>
#include <QObject>
#include <QString>

// The application and device facts that usage reports send, each as a text. One instance
// per process, created on first use and kept until the process ends.
class PlatformUtils : public QObject
{
    Q_OBJECT

public:
    static PlatformUtils *instance();

    Q_INVOKABLE QString appId();
    Q_INVOKABLE QString appTitle();
    Q_INVOKABLE QString appVersionCode();
    Q_INVOKABLE QString appVersionName();
    Q_INVOKABLE QString platform();
    Q_INVOKABLE QString userAgent();
    Q_INVOKABLE QString deviceUuid();
    Q_INVOKABLE QString screenResolution();
    Q_INVOKABLE QString screenColors();
    Q_INVOKABLE QString userLanguage();

private:
    PlatformUtils() = default;

    static QAtomicPointer<PlatformUtils> s_instance;
    static QString s_deviceUuid;
};
