/*
 * Turns the verdict of a set of filters into a sort order with two groups, accepted rows and the
 * rest. compare asks indexIsAccepted for both rows, and the container hooks tie each filter's
 * invalidated signal to the sorter, so a changed filter leads to a new sort.
 */
#include "sorters/filtersorter.h"

#include <algorithm>

namespace qqsfpm {

void FilterSorter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    for (Filter *filter : std::as_const(m_filters))
        filter->proxyModelCompleted(proxyModel);
}

int FilterSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                          const QQmlSortFilterProxyModel &proxyModel) const
{
    if (m_filters.isEmpty())
        return 0;
    const bool leftAccepted = indexIsAccepted(sourceLeft, proxyModel);
    const bool rightAccepted = indexIsAccepted(sourceRight, proxyModel);
    // Rows in the same group tie, whichever filter turned them down.
    if (leftAccepted == rightAccepted)
        return 0;
    return leftAccepted ? -1 : 1;
}

bool FilterSorter::indexIsAccepted(const QModelIndex &sourceIndex,
                                   const QQmlSortFilterProxyModel &proxyModel) const
{
    // Stops at the first filter that rejects the row, so cheap filters are best declared first.
    return std::all_of(m_filters.cbegin(), m_filters.cend(), [&](const Filter *filter) {
        return filter->filterAcceptsRow(sourceIndex, proxyModel);
    });
}

void FilterSorter::onFilterAppended(Filter *filter)
{
    connect(filter, &Filter::invalidated, this, &Sorter::invalidate);
    invalidate();
}

void FilterSorter::onFilterRemoved(Filter *filter)
{
    disconnect(filter, &Filter::invalidated, this, &Sorter::invalidate);
    invalidate();
}

void FilterSorter::onFiltersCleared() { invalidate(); }

} // namespace qqsfpm
