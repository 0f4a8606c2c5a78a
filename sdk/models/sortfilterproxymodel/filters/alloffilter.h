#pragma once

#include "filters/filtercontainerfilter.h"

namespace qqsfpm {

// Keeps rows that every child accepts.
class AllOfFilter : public FilterContainerFilter
{
    Q_OBJECT

public:
    using FilterContainerFilter::FilterContainerFilter;

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;
};

} // namespace qqsfpm
