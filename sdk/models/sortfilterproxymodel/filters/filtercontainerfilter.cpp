/*
 * Passes completion of the proxy model on to each child, and turns changes of the list or a
 * child's invalidated() into its own invalidate(), so changes climb through nested containers.
 */
#include "filters/filtercontainerfilter.h"

namespace qqsfpm {

void FilterContainerFilter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    for (Filter *filter : std::as_const(m_filters))
        filter->proxyModelCompleted(proxyModel);
}

void FilterContainerFilter::onFilterAppended(Filter *filter)
{
    connect(filter, &Filter::invalidated, this, &Filter::invalidate);
    invalidate();
}

void FilterContainerFilter::onFilterRemoved(Filter *filter)
{
    Q_UNUSED(filter)
    invalidate();
}

void FilterContainerFilter::onFiltersCleared() { invalidate(); }

} // namespace qqsfpm
