#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QQmlEngine;

// A small file system of its own as the engine's data folder (the local stores' place), which
// a test can make read-only while the application runs. Mounting needs root, as the CI runs;
// elsewhere `mount()` gives "" and the test skips what needs it.
class DataFolder : public QObject
{
    Q_OBJECT

public:
    explicit DataFolder(QQmlEngine *engine, QObject *parent = nullptr);
    ~DataFolder() override;

    // Mounts the folder and points the engine's offline storage into it; its path, or "".
    // Called before any store is opened.
    Q_INVOKABLE QString mount();
    // Remounts the folder read-only or writable again.
    Q_INVOKABLE bool setWritable(bool writable);

private:
    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_point;
};
