#pragma once

#include "filters/filter.h"
#include "filters/filtercontainer.h"

#include <QtQml/qqml.h>

namespace qqsfpm {

// A filter made of filters; AnyOf and AllOf decide how the children's answers combine.
class FilterContainerFilter : public Filter, public FilterContainer
{
    Q_OBJECT
    Q_INTERFACES(qqsfpm::FilterContainer)
    Q_PROPERTY(
        QQmlListProperty<qqsfpm::Filter> filters READ filtersListProperty NOTIFY filtersChanged)
    Q_CLASSINFO("DefaultProperty", "filters")

public:
    using Filter::Filter;

    void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel) override;

signals:
    void filtersChanged();

private:
    void onFilterAppended(Filter *filter) override;
    void onFilterRemoved(Filter *filter) override;
    void onFiltersCleared() override;
};

} // namespace qqsfpm
