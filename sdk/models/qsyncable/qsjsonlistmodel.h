#pragma once

#include "qslistmodel.h"
#include "qspatch.h"

#include <QQmlParserStatus>

// The list model that mirrors a JSON array assigned from QML: each new array is compared with
// the rows by their key field and only the differences reach the views.
class QSJsonListModel : public QSListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(QVariantList source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QStringList fields READ fields WRITE setFields NOTIFY fieldsChanged)

public:
    explicit QSJsonListModel(QObject *parent = nullptr);

    QString keyField() const;
    void setKeyField(const QString &keyField);

    QVariantList source() const;
    void setSource(const QVariantList &source);

    QStringList fields() const;
    void setFields(const QStringList &fields);

    void classBegin() override;
    void componentComplete() override;

public slots:
    void syncModelToSource();

signals:
    void keyFieldChanged();
    void sourceChanged();
    void fieldsChanged();

private:
    static constexpr qsizetype PatchSeriesThreshold = 16;

    void sync();
    void patchToSource(const QList<QSPatch> &patches);
    void moveSourceBlock(int from, int to, int count);

    QString m_keyField;
    QVariantList m_source;
    QStringList m_fields;
    bool m_componentCompleted = false;
};
