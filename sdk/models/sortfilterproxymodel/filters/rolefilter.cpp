/*
 * Resolves the role name to a number once per serial of the proxy's role names and reads row
 * values by that number.
 */
#include "filters/rolefilter.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

const QString &RoleFilter::roleName() const { return m_roleName; }

void RoleFilter::setRoleName(const QString &roleName)
{
    if (m_roleName == roleName)
        return;
    m_roleName = roleName;
    // Zero never reaches the cache check below, so the next read looks the new name up.
    m_roleSerial = 0;
    emit roleNameChanged();
    invalidate();
}

QVariant RoleFilter::sourceData(const QModelIndex &sourceIndex,
                                const QQmlSortFilterProxyModel &proxyModel) const
{
    const quint64 serial = proxyModel.roleNamesSerial();
    if (serial == 0)
        return proxyModel.sourceData(sourceIndex, m_roleName);
    if (serial != m_roleSerial) {
        m_role = proxyModel.roleForName(m_roleName);
        m_roleSerial = serial;
    }
    // An unknown name falls back to the display role.
    return proxyModel.sourceData(sourceIndex, m_role == -1 ? int(Qt::DisplayRole) : m_role);
}

} // namespace qqsfpm
