#include "filters/anyoffilter.h"

#include <algorithm>

namespace qqsfpm {

bool AnyOfFilter::filterRow(const QModelIndex &sourceIndex,
                            const QQmlSortFilterProxyModel &proxyModel) const
{
    // Disabled children would accept everything; they must not decide here.
    return std::any_of(m_filters.cbegin(), m_filters.cend(), [&](const Filter *filter) {
        return filter->enabled() && filter->filterAcceptsRow(sourceIndex, proxyModel);
    });
}

} // namespace qqsfpm
