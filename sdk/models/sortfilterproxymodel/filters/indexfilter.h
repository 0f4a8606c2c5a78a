/*
 * Bounds refer to source row numbers, not to positions in the sorted and filtered result.
 */
#pragma once

#include "filters/filter.h"

namespace qqsfpm {

// Keeps source rows between two inclusive bounds; negative bounds count from the end.
class IndexFilter : public Filter
{
    Q_OBJECT
    Q_PROPERTY(
        QVariant minimumIndex READ minimumIndex WRITE setMinimumIndex NOTIFY minimumIndexChanged)
    Q_PROPERTY(
        QVariant maximumIndex READ maximumIndex WRITE setMaximumIndex NOTIFY maximumIndexChanged)

public:
    using Filter::Filter;

    const QVariant &minimumIndex() const;
    void setMinimumIndex(const QVariant &minimumIndex);

    const QVariant &maximumIndex() const;
    void setMaximumIndex(const QVariant &maximumIndex);

signals:
    void minimumIndexChanged();
    void maximumIndexChanged();

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    // A bound that is unset or does not convert to int leaves its side open. Negative values are
    // stored as given and resolved in filterRow(), so they follow the row count.
    QVariant m_minimumIndex;
    QVariant m_maximumIndex;
};

} // namespace qqsfpm
