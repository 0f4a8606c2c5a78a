#pragma once

#include <QObject>
#include <QString>

// Writes the service base URLs that the plugins read from the platform settings store, and
// tells where and how the plugins keep their files.
class ServiceSettings : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void setServiceUrl(const QString &key, const QString &url);
    // Where the engine's local storage keeps the database of that name (without suffix).
    Q_INVOKABLE QString storePath(const QString &name) const;
    // The file's permission bits, as in "ls -l" (0600 is 384), or -1 when it is missing.
    Q_INVOKABLE int fileMode(const QString &path) const;
};
