/*
 * Declares the list of proxy roles that QML fills and a proxy model reacts to. Appending, removing
 * and clearing change the list first and then call the matching private hook, which the
 * implementer must supply.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>

namespace qqsfpm {

class ProxyRole;

// Holds proxy roles (not owned); implemented by the proxy model.
class ProxyRoleContainer
{
public:
    virtual ~ProxyRoleContainer();

    QList<ProxyRole *> proxyRoles() const;
    void appendProxyRole(ProxyRole *proxyRole);
    void removeProxyRole(ProxyRole *proxyRole);
    void clearProxyRoles();

    QQmlListProperty<ProxyRole> proxyRolesListProperty();

protected:
    // Order counts: the proxy model assigns role numbers in this order.
    QList<ProxyRole *> m_proxyRoles;

private:
    // When these hooks run, the list already shows the new state.
    virtual void onProxyRoleAppended(ProxyRole *proxyRole) = 0;
    virtual void onProxyRoleRemoved(ProxyRole *proxyRole) = 0;
    virtual void onProxyRolesCleared() = 0;

    // Plain functions, as QQmlListProperty takes function pointers; each finds its container
    // through the list's data pointer.
    static void append_proxyRole(QQmlListProperty<ProxyRole> *list, ProxyRole *proxyRole);
    static qsizetype count_proxyRole(QQmlListProperty<ProxyRole> *list);
    static ProxyRole *at_proxyRole(QQmlListProperty<ProxyRole> *list, qsizetype index);
    static void clear_proxyRoles(QQmlListProperty<ProxyRole> *list);
};

} // namespace qqsfpm

#define ProxyRoleContainer_iid "SortFilterProxyModel.ProxyRoleContainer"
Q_DECLARE_INTERFACE(qqsfpm::ProxyRoleContainer, ProxyRoleContainer_iid)
