/*
 * Keeps the filter list in step with three sources of change: direct calls, QML list operations
 * and the destruction of a listed filter. The list is updated first and the implementer's hook
 * runs after it, so a hook sees the new state.
 */
#include "filters/filtercontainer.h"

#include "filters/filter.h"

namespace qqsfpm {

FilterContainer::~FilterContainer() = default;

QList<Filter *> FilterContainer::filters() const { return m_filters; }

void FilterContainer::appendFilter(Filter *filter)
{
    m_filters.append(filter);
    // Objects created from script can be destroyed while listed; the list must not keep them.
    QObject::connect(filter, &QObject::destroyed, dynamic_cast<QObject *>(this), [this, filter] {
        // The filter is down to its QObject part by now, so the pointer serves as a key and hooks
        // must not call into it. The connection outlives removeFilter(), hence the check that it
        // was still listed.
        if (m_filters.removeAll(filter) > 0)
            onFilterRemoved(filter);
    });
    onFilterAppended(filter);
}

void FilterContainer::removeFilter(Filter *filter)
{
    m_filters.removeOne(filter);
    onFilterRemoved(filter);
}

void FilterContainer::clearFilters()
{
    m_filters.clear();
    onFiltersCleared();
}

QQmlListProperty<Filter> FilterContainer::filtersListProperty()
{
    // The data pointer is `this` as a FilterContainer, which the callbacks cast back to; the
    // QObject base can have a different address.
    return QQmlListProperty<Filter>(dynamic_cast<QObject *>(this), this, &append_filter,
                                    &count_filter, &at_filter, &clear_filters);
}

void FilterContainer::append_filter(QQmlListProperty<Filter> *list, Filter *filter)
{
    if (!filter)
        return;
    static_cast<FilterContainer *>(list->data)->appendFilter(filter);
}

qsizetype FilterContainer::count_filter(QQmlListProperty<Filter> *list)
{
    return static_cast<FilterContainer *>(list->data)->m_filters.count();
}

Filter *FilterContainer::at_filter(QQmlListProperty<Filter> *list, qsizetype index)
{
    return static_cast<FilterContainer *>(list->data)->m_filters.at(index);
}

void FilterContainer::clear_filters(QQmlListProperty<Filter> *list)
{
    static_cast<FilterContainer *>(list->data)->clearFilters();
}

} // namespace qqsfpm
