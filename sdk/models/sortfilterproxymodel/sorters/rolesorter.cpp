#include "sorters/rolesorter.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

const QString &RoleSorter::roleName() const { return m_roleName; }

void RoleSorter::setRoleName(const QString &roleName)
{
    if (m_roleName == roleName)
        return;
    m_roleName = roleName;
    emit roleNameChanged();
    invalidate();
}

QPair<QVariant, QVariant> RoleSorter::sourceData(const QModelIndex &sourceLeft,
                                                 const QModelIndex &sourceRight,
                                                 const QQmlSortFilterProxyModel &proxyModel) const
{
    const int role = proxyModel.roleForName(m_roleName);
    if (role == -1)
        return {};
    return { proxyModel.sourceData(sourceLeft, role), proxyModel.sourceData(sourceRight, role) };
}

int RoleSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                        const QQmlSortFilterProxyModel &proxyModel) const
{
    const QPair<QVariant, QVariant> values = sourceData(sourceLeft, sourceRight, proxyModel);
    return Filter::compare(values.first, values.second);
}

} // namespace qqsfpm
