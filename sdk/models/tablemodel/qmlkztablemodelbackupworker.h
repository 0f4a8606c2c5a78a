#pragma once

#include <QJsonArray>
#include <QObject>
#include <QRunnable>
#include <QString>

class QmlKZTableModel;

// Writes a table model's rows to its backup file, either inline or on a pool thread. Everything
// it writes is copied from the model when it is made, on the model's thread, so that run()
// never reads the model while the GUI thread changes it or after the model is gone.
class QmlKZTableModelBackupWorker : public QObject, public QRunnable
{
    Q_OBJECT

public:
    QmlKZTableModelBackupWorker(const QmlKZTableModel *model, const QString &backupPath,
                                int currentRow, const QString &currentField);

    void run() override;

signals:
    // Emitted before backupFinished() when the file could not be written.
    void backupFailed();
    void backupFinished();

private:
    QJsonArray m_modelData;
    QString m_backupPath;
    int m_currentRow;
    QString m_currentField;
};
