#pragma once

#include "filters/filtercontainerfilter.h"

namespace qqsfpm {

// Keeps rows that at least one enabled child accepts.
class AnyOfFilter : public FilterContainerFilter
{
    Q_OBJECT

public:
    using FilterContainerFilter::FilterContainerFilter;

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;
};

} // namespace qqsfpm
