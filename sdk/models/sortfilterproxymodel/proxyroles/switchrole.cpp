/*
 * Picks a role's value by trying the filters in list order and reading the value attached to the
 * first match. Changes to the filters, their attached values or the defaults invalidate the role,
 * so that the next read chooses again.
 */
#include "proxyroles/switchrole.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

QString SwitchRole::defaultRoleName() const { return m_defaultRoleName; }

void SwitchRole::setDefaultRoleName(const QString &defaultRoleName)
{
    if (m_defaultRoleName == defaultRoleName)
        return;
    m_defaultRoleName = defaultRoleName;
    emit defaultRoleNameChanged();
    invalidate();
}

QVariant SwitchRole::defaultValue() const { return m_defaultValue; }

void SwitchRole::setDefaultValue(const QVariant &defaultValue)
{
    // The validity check keeps an unset value distinct from a set one, even if the two compare
    // equal.
    if (m_defaultValue == defaultValue && m_defaultValue.isValid() == defaultValue.isValid())
        return;
    m_defaultValue = defaultValue;
    emit defaultValueChanged();
    invalidate();
}

// Passes completion on, as the proxy model calls this for its roles and not for the filters nested
// in them.
void SwitchRole::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    for (Filter *filter : std::as_const(m_filters))
        filter->proxyModelCompleted(proxyModel);
}

SwitchRoleAttached *SwitchRole::qmlAttachedProperties(QObject *object)
{
    return new SwitchRoleAttached(object);
}

QVariant SwitchRole::data(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel)
{
    for (Filter *filter : std::as_const(m_filters)) {
        if (!filter->enabled() || !filter->filterAcceptsRow(sourceIndex, proxyModel))
            continue;
        // Passing false looks up the attached object without creating one during a read.
        auto *attached = static_cast<SwitchRoleAttached *>(
            qmlAttachedPropertiesObject<SwitchRole>(filter, false));
        // A matching filter without a value does not end the search; later filters and then the
        // defaults still get their turn.
        if (!attached || !attached->value().isValid()) {
            qWarning() << "No SwitchRole.value provided for this filter" << filter;
            continue;
        }
        return attached->value();
    }

    // A default role name takes precedence over defaultValue, even if that role yields an empty
    // value.
    if (!m_defaultRoleName.isEmpty())
        return proxyModel.sourceData(sourceIndex, m_defaultRoleName);
    return m_defaultValue;
}

void SwitchRole::onFilterAppended(Filter *filter)
{
    connect(filter, &Filter::invalidated, this, &ProxyRole::invalidate);
    // Passing true creates the attached object now if needed, so a value assigned later is noticed
    // through its signal.
    auto *attached
        = static_cast<SwitchRoleAttached *>(qmlAttachedPropertiesObject<SwitchRole>(filter, true));
    if (attached)
        connect(attached, &SwitchRoleAttached::valueChanged, this, &ProxyRole::invalidate);
    invalidate();
}

void SwitchRole::onFilterRemoved(Filter *filter)
{
    Q_UNUSED(filter)
    invalidate();
}

void SwitchRole::onFiltersCleared() { invalidate(); }

} // namespace qqsfpm
