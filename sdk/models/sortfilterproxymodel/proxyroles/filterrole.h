/*
 * Declares a boolean role that is a proxy role and a filter container at once: the container's
 * hooks announce list changes through invalidated(), and data() evaluates the list on request.
 */
#pragma once

#include "filters/filter.h"
#include "filters/filtercontainer.h"
#include "proxyroles/singlerole.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

// True for rows that all its filters accept.
class FilterRole : public SingleRole, public FilterContainer
{
    Q_OBJECT
    Q_INTERFACES(qqsfpm::FilterContainer)
    Q_PROPERTY(QQmlListProperty<qqsfpm::Filter> filters READ filtersListProperty)
    Q_CLASSINFO("DefaultProperty", "filters")

public:
    using SingleRole::SingleRole;

private:
    QVariant data(const QModelIndex &sourceIndex,
                  const QQmlSortFilterProxyModel &proxyModel) override;

    // The hooks compute nothing; they mark the value stale, and the next read uses the list as it
    // is then.
    void onFilterAppended(Filter *filter) override;
    void onFilterRemoved(Filter *filter) override;
    void onFiltersCleared() override;
};

} // namespace qqsfpm
