/*
 * Computes a boolean role by asking the filters about a source row, and reports the value as stale
 * when the filter list or a listed filter changes.
 */
#include "proxyroles/filterrole.h"

#include <algorithm>

namespace qqsfpm {

QVariant FilterRole::data(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel)
{
    // Stops at the first filter that rejects the row; with no filters the result is true.
    return std::all_of(m_filters.cbegin(), m_filters.cend(), [&](const Filter *filter) {
        return filter->filterAcceptsRow(sourceIndex, proxyModel);
    });
}

void FilterRole::onFilterAppended(Filter *filter)
{
    connect(filter, &Filter::invalidated, this, &ProxyRole::invalidate);
    invalidate();
}

void FilterRole::onFilterRemoved(Filter *filter)
{
    disconnect(filter, &Filter::invalidated, this, &ProxyRole::invalidate);
    invalidate();
}

void FilterRole::onFiltersCleared() { invalidate(); }

} // namespace qqsfpm
