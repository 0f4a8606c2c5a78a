/*
 * Keeps the list of proxy roles and tells the implementing class about changes through hooks. C++
 * callers use the member functions, while QML reaches the same list through static callbacks that
 * forward to them.
 */
#include "proxyroles/proxyrolecontainer.h"

#include "proxyroles/proxyrole.h"

namespace qqsfpm {

ProxyRoleContainer::~ProxyRoleContainer() = default;

QList<ProxyRole *> ProxyRoleContainer::proxyRoles() const { return m_proxyRoles; }

void ProxyRoleContainer::appendProxyRole(ProxyRole *proxyRole)
{
    // The list is updated before the hook runs, because the proxy model rebuilds its role tables
    // from this list inside the hook.
    m_proxyRoles.append(proxyRole);
    // Objects created from script can be destroyed while listed; the list must not keep them.
    QObject::connect(proxyRole, &QObject::destroyed, dynamic_cast<QObject *>(this), [this, proxyRole] {
        // A role that was taken out earlier is no longer found, so no second removal is reported.
        // The hook gets a pointer to an object under destruction and must not call into it.
        if (m_proxyRoles.removeAll(proxyRole) > 0)
            onProxyRoleRemoved(proxyRole);
    });
    onProxyRoleAppended(proxyRole);
}

void ProxyRoleContainer::removeProxyRole(ProxyRole *proxyRole)
{
    m_proxyRoles.removeOne(proxyRole);
    onProxyRoleRemoved(proxyRole);
}

void ProxyRoleContainer::clearProxyRoles()
{
    // Drops the pointers without deleting the roles.
    m_proxyRoles.clear();
    onProxyRolesCleared();
}

QQmlListProperty<ProxyRole> ProxyRoleContainer::proxyRolesListProperty()
{
    // The container travels as the list's data pointer, which the static callbacks cast back; the
    // QObject is the same object seen as the list's owner.
    return QQmlListProperty<ProxyRole>(dynamic_cast<QObject *>(this), this, &append_proxyRole,
                                       &count_proxyRole, &at_proxyRole, &clear_proxyRoles);
}

void ProxyRoleContainer::append_proxyRole(QQmlListProperty<ProxyRole> *list, ProxyRole *proxyRole)
{
    if (!proxyRole)
        return;
    static_cast<ProxyRoleContainer *>(list->data)->appendProxyRole(proxyRole);
}

qsizetype ProxyRoleContainer::count_proxyRole(QQmlListProperty<ProxyRole> *list)
{
    return static_cast<ProxyRoleContainer *>(list->data)->m_proxyRoles.count();
}

ProxyRole *ProxyRoleContainer::at_proxyRole(QQmlListProperty<ProxyRole> *list, qsizetype index)
{
    return static_cast<ProxyRoleContainer *>(list->data)->m_proxyRoles.at(index);
}

void ProxyRoleContainer::clear_proxyRoles(QQmlListProperty<ProxyRole> *list)
{
    static_cast<ProxyRoleContainer *>(list->data)->clearProxyRoles();
}

} // namespace qqsfpm
