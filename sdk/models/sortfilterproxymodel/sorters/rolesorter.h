#pragma once

#include "sorters/sorter.h"

#include <QPair>
#include <QVariant>

namespace qqsfpm {

// Orders rows by the values of one role (proxy roles included).
class RoleSorter : public Sorter
{
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)

public:
    using Sorter::Sorter;

    const QString &roleName() const;
    void setRoleName(const QString &roleName);

    QPair<QVariant, QVariant> sourceData(const QModelIndex &sourceLeft,
                                         const QModelIndex &sourceRight,
                                         const QQmlSortFilterProxyModel &proxyModel) const;

signals:
    void roleNameChanged();

protected:
    int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    QString m_roleName;
};

} // namespace qqsfpm
