#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QQmlEngine;

// A small file system of its own as the engine's data folder (the local stores' place), which
// a test can fill to the last page while the application runs (a read-only remount is refused
// while the stores are open). Mounting needs root, as the CI runs; elsewhere `mount()` gives ""
// and the test skips what needs it.
class DataFolder : public QObject
{
    Q_OBJECT

public:
    explicit DataFolder(QQmlEngine *engine, QObject *parent = nullptr);
    ~DataFolder() override;

    // Mounts the folder and points the engine's offline storage into it; its path, or "".
    // Called before any store is opened.
    Q_INVOKABLE QString mount();
    // Fills the folder's file system to the last page, or empties it again.
    Q_INVOKABLE bool setFull(bool full);

private:
    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_point;
};
