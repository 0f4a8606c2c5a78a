/*
 * Declares a sorter that is also a filter container, so filters can be nested in it in QML and
 * decide the order of rows instead of their visibility.
 */
#pragma once

#include "filters/filter.h"
#include "filters/filtercontainer.h"
#include "sorters/sorter.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

// Puts rows that all its filters accept before the others (in ascending order).
class FilterSorter : public Sorter, public FilterContainer
{
    Q_OBJECT
    Q_INTERFACES(qqsfpm::FilterContainer)
    Q_PROPERTY(QQmlListProperty<qqsfpm::Filter> filters READ filtersListProperty)
    Q_CLASSINFO("DefaultProperty", "filters")

public:
    using Sorter::Sorter;

    // Passes the call on to the nested filters.
    void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel) override;

protected:
    int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    // True only if no filter rejects the row, which includes having no filters.
    bool indexIsAccepted(const QModelIndex &sourceIndex,
                         const QQmlSortFilterProxyModel &proxyModel) const;

    void onFilterAppended(Filter *filter) override;
    void onFilterRemoved(Filter *filter) override;
    void onFiltersCleared() override;
};

} // namespace qqsfpm
