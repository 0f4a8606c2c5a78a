/*
 * Checks an upload request, reads the file into memory and creates a task that reports to the
 * caller's JavaScript function. uploadFile() gives the content and the task to
 * platform_uploadFile(), and results come back through the task's uploadProgress() and
 * uploadFinished(). Requests that fail a check return null with a warning and do not reach the
 * callback.
 */
#include "firebasestorageitem.h"

#include <QFile>
#include <QQmlEngine>
#include <QQmlFile>

FirebaseStorageUploadTask::FirebaseStorageUploadTask(FirebaseStorageItem *parent,
                                                     const QJSValue &callback)
    : QQuickItem(parent), m_callback(callback)
{
}

void FirebaseStorageUploadTask::uploadProgress(qlonglong numBytes, qlonglong totalBytes)
{
    if (!m_callback.isCallable())
        return;
    // The platform reports a total of 0 while it does not know the size yet.
    const double progress = totalBytes > 0 ? numBytes * 100.0 / double(totalBytes) : 0.0;
    // Percent runs from 0 to 100: 512 of 2048 bytes gives 25. Both flags stay false, as the upload
    // is still going on.
    m_callback.call({ QJSValue(progress), QJSValue(false), QJSValue(false) });
}

void FirebaseStorageUploadTask::uploadFinished(bool success, const QString &downloadUrl)
{
    // The second argument marks the end and the third the outcome, so a failure arrives as 0,
    // true, false and the address given.
    if (m_callback.isCallable())
        m_callback.call({ QJSValue(success ? 100 : 0), QJSValue(true), QJSValue(success),
                          QJSValue(downloadUrl) });
}

FirebaseStorageUploadTask *FirebaseStorageItem::uploadFile(const QUrl &localUrl,
                                                           const QString &remotePath,
                                                           const QJSValue &callback)
{
    if (!callback.isCallable()) {
        qWarning("FirebaseStorage.uploadFile(): callback must be a JavaScript function.");
        return nullptr;
    }
    // File and qrc addresses become paths. Other schemes give an empty path, which the existence
    // test below turns away.
    QFile file(QQmlFile::urlToLocalFileOrQrc(localUrl));
    if (!file.exists()) {
        qWarning("FirebaseStorage.uploadFile(): file at localUrl does not exist.");
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("FirebaseStorage.uploadFile(): file at localUrl is not readable.");
        return nullptr;
    }
    // The whole file is held in memory, so its size matters. An empty file passes the checks and
    // is handed on as empty content.
    const QByteArray content = file.readAll();
    file.close();
    auto *task = new FirebaseStorageUploadTask(this, callback);
    // An object returned to QML could otherwise be claimed by the JavaScript garbage collector;
    // with this it lives until its parent, the storage item, deletes it.
    QQmlEngine::setObjectOwnership(task, QQmlEngine::CppOwnership);
    // The callback already runs inside this call, before the script has received the returned
    // task.
    platform_uploadFile(content, remotePath, task);
    return task;
}
