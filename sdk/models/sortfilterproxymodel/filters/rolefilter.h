#pragma once

#include "filters/filter.h"

namespace qqsfpm {

// A filter that tests the value of one role, looked up by name (proxy roles included).
class RoleFilter : public Filter
{
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)

public:
    using Filter::Filter;

    const QString &roleName() const;
    void setRoleName(const QString &roleName);

signals:
    void roleNameChanged();

protected:
    QVariant sourceData(const QModelIndex &sourceIndex,
                        const QQmlSortFilterProxyModel &proxyModel) const;

private:
    QString m_roleName;
    // The role number of m_roleName for the proxy's role names with this serial; a row test
    // runs for every row, and looking the name up each time costs more than the test.
    mutable quint64 m_roleSerial = 0;
    mutable int m_role = -1;
};

} // namespace qqsfpm
