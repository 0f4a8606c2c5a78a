/*
 * Declares the storage item whose single working method starts an upload and returns a task object
 * for it. The platform step is an inline stub that reports failure to the task straight away.
 */
#pragma once

#include "firebaseconfigitem.h"
#include "firebasestorageuploadtask.h"
#include "unsupportedpluginitem.h"

#include <QJSValue>
#include <QUrl>

// Firebase file storage; on this desktop every upload fails at once through its callback.
class FirebaseStorageItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(FirebaseConfigItem *config MEMBER m_config)

public:
    explicit FirebaseStorageItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.firebase", "1.0", parent)
    {
    }

public slots:
    // Returns null when the callback is not a function or the file is missing or unreadable, so
    // scripts must test the result before using it.
    FirebaseStorageUploadTask *uploadFile(const QUrl &localUrl, const QString &remotePath,
                                          const QJSValue &callback);

signals:
    void firebaseReady();

private:
    void platform_uploadFile(const QByteArray &, const QString &, FirebaseStorageUploadTask *task)
    {
        // Goes through the task and not a signal of the item, so the caller sees the same callback
        // arguments as for any finished upload.
        task->uploadFinished(false, QString());
    }

    FirebaseConfigItem *m_config = nullptr;
};
