#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>

namespace qqsfpm {

class Filter;

// Holds filters (not owned) for the proxy model, the AnyOf/AllOf filters, the filter sorter
// and the switch and filter roles; each implementer decides how it reacts to changes.
class FilterContainer
{
public:
    virtual ~FilterContainer();

    QList<Filter *> filters() const;
    void appendFilter(Filter *filter);
    void removeFilter(Filter *filter);
    void clearFilters();

    QQmlListProperty<Filter> filtersListProperty();

protected:
    QList<Filter *> m_filters;

private:
    virtual void onFilterAppended(Filter *filter) = 0;
    virtual void onFilterRemoved(Filter *filter) = 0;
    virtual void onFiltersCleared() = 0;

    static void append_filter(QQmlListProperty<Filter> *list, Filter *filter);
    static qsizetype count_filter(QQmlListProperty<Filter> *list);
    static Filter *at_filter(QQmlListProperty<Filter> *list, qsizetype index);
    static void clear_filters(QQmlListProperty<Filter> *list);
};

} // namespace qqsfpm

#define FilterContainer_iid "SortFilterProxyModel.FilterContainer"
Q_DECLARE_INTERFACE(qqsfpm::FilterContainer, FilterContainer_iid)
