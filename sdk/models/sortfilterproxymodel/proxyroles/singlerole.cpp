/*
 * Reduces the several-names interface of a proxy role to one stored name, and forwards value
 * requests without it.
 */
#include "proxyroles/singlerole.h"

namespace qqsfpm {

QString SingleRole::name() const { return m_name; }

void SingleRole::setName(const QString &name)
{
    if (m_name == name)
        return;
    // The name must change between these signals, which bracket a reset in the proxy model.
    emit namesAboutToBeChanged();
    m_name = name;
    emit nameChanged();
    emit namesChanged();
}

QStringList SingleRole::names() { return { m_name }; }

QVariant SingleRole::data(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel, const QString &name)
{
    Q_UNUSED(name)
    return data(sourceIndex, proxyModel);
}

} // namespace qqsfpm
