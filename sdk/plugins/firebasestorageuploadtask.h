#pragma once

#include <QJSValue>
#include <QQuickItem>

class FirebaseStorageItem;

// One upload of a storage item, reporting to the caller's callback as
// (progress, finished, success, downloadUrl).
class FirebaseStorageUploadTask : public QQuickItem
{
    Q_OBJECT

public:
    FirebaseStorageUploadTask(FirebaseStorageItem *parent, const QJSValue &callback);

public slots:
    void cancel() { }
    void uploadProgress(qlonglong numBytes, qlonglong totalBytes);
    void uploadFinished(bool success, const QString &downloadUrl);

private:
    QJSValue m_callback;
};
