#include "proxyroles/proxyrole.h"

namespace qqsfpm {

ProxyRole::ProxyRole(QObject *parent)
    : QObject(parent)
{ }

ProxyRole::~ProxyRole() = default;

QVariant ProxyRole::roleData(const QModelIndex &sourceIndex,
                             const QQmlSortFilterProxyModel &proxyModel, const QString &name)
{
    // The guard never waits: a nested request for this role (an expression reading its own
    // value, directly or through other roles) is the only way to find it held.
    if (!m_dataGuard.tryLock())
        return {};
    const QVariant value = data(sourceIndex, proxyModel, name);
    m_dataGuard.unlock();
    return value;
}

void ProxyRole::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    Q_UNUSED(proxyModel)
}

void ProxyRole::invalidate() { emit invalidated(); }

} // namespace qqsfpm
