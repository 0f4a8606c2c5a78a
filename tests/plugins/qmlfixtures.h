#pragma once

#include <QObject>
#include <QString>

// Writes the service base URLs that the plugins read from the platform settings store.
class ServiceSettings : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void setServiceUrl(const QString &key, const QString &url);
};
