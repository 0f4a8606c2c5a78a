/*
 * Declares a role that maps filters to values. It is both a proxy role and a filter container, and
 * the value for a filter lives in a SwitchRoleAttached object on that filter instead of in this
 * class. Reading the role combines the filter list, those attached objects and the two defaults.
 */
#pragma once

#include "filters/filter.h"
#include "filters/filtercontainer.h"
#include "proxyroles/singlerole.h"
#include "proxyroles/switchroleattached.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

// Takes the `SwitchRole.value` of the first enabled filter that accepts the row, else the
// value of `defaultRoleName` or `defaultValue`.
class SwitchRole : public SingleRole, public FilterContainer
{
    Q_OBJECT
    Q_INTERFACES(qqsfpm::FilterContainer)
    Q_PROPERTY(QString defaultRoleName READ defaultRoleName WRITE setDefaultRoleName NOTIFY
                   defaultRoleNameChanged)
    Q_PROPERTY(
        QVariant defaultValue READ defaultValue WRITE setDefaultValue NOTIFY defaultValueChanged)
    Q_PROPERTY(QQmlListProperty<qqsfpm::Filter> filters READ filtersListProperty)
    Q_CLASSINFO("DefaultProperty", "filters")
    QML_ATTACHED(qqsfpm::SwitchRoleAttached)

public:
    using SingleRole::SingleRole;

    QString defaultRoleName() const;
    void setDefaultRoleName(const QString &defaultRoleName);

    QVariant defaultValue() const;
    void setDefaultValue(const QVariant &defaultValue);

    // Needed here because the filters in this role learn of the model's completion through it.
    void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel) override;

    // Called by the QML engine when SwitchRole.value is used on an object; that object becomes the
    // parent of the result.
    static SwitchRoleAttached *qmlAttachedProperties(QObject *object);

signals:
    void defaultRoleNameChanged();
    void defaultValueChanged();

private:
    QVariant data(const QModelIndex &sourceIndex,
                  const QQmlSortFilterProxyModel &proxyModel) override;

    void onFilterAppended(Filter *filter) override;
    void onFilterRemoved(Filter *filter) override;
    void onFiltersCleared() override;

    // Empty means that defaultValue is used.
    QString m_defaultRoleName;
    // Invalid until set, so a row that nothing matches then has no value.
    QVariant m_defaultValue;
};

} // namespace qqsfpm
