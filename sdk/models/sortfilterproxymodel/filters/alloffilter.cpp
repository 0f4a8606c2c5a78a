/*
 * A row passes when no child rejects it, so disabled children have no influence and an empty list
 * passes every row.
 */
#include "filters/alloffilter.h"

#include <algorithm>

namespace qqsfpm {

bool AllOfFilter::filterRow(const QModelIndex &sourceIndex,
                            const QQmlSortFilterProxyModel &proxyModel) const
{
    return std::all_of(m_filters.cbegin(), m_filters.cend(), [&](const Filter *filter) {
        return filter->filterAcceptsRow(sourceIndex, proxyModel);
    });
}

} // namespace qqsfpm
