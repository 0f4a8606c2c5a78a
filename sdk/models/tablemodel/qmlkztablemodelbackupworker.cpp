#include "qmlkztablemodelbackupworker.h"

#include "qmlkztablemodel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtDebug>

namespace {

// The new backup replaces the previous one only once it is completely on disk, so a failed
// write (full disk, killed process) leaves the previous backup intact.
bool writeBackupFile(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // Unbuffered, so that a short write shows in write()'s count instead of being lost in a
    // flush that reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

} // namespace

QmlKZTableModelBackupWorker::QmlKZTableModelBackupWorker(const QmlKZTableModel *model,
                                                         const QString &backupPath, int currentRow,
                                                         const QString &currentField)
    : m_modelData(QJsonArray::fromVariantList(model->rows().toList()))
    , m_backupPath(backupPath)
    , m_currentRow(currentRow)
    , m_currentField(currentField)
{ }

void QmlKZTableModelBackupWorker::run()
{
    const QString timestamp = QDateTime::currentDateTime().toUTC().toString(Qt::ISODateWithMs);
    const QJsonObject document {
        { QStringLiteral("currentField"), m_currentField },
        { QStringLiteral("currentRow"), m_currentRow },
        { QStringLiteral("modelData"), m_modelData },
        { QStringLiteral("timestamp"), timestamp },
    };
    const QString text = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));

    if (!writeBackupFile(m_backupPath, text.toUtf8())) {
        qCritical().nospace() << "Failed to write the backup file " << m_backupPath;
        emit backupFailed();
    }
    emit backupFinished();
}
