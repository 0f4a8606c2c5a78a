/*
 * Each bound is a pair of a value and a flag, and the two pairs are independent: a range can be
 * open on one side, or include one end and exclude the other. A changed setter leads to a new
 * filter pass while the filter is enabled.
 */
#pragma once

#include "filters/rolefilter.h"

namespace qqsfpm {

// Keeps rows whose role value lies between two optional bounds, each inclusive or not.
class RangeFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(
        QVariant minimumValue READ minimumValue WRITE setMinimumValue NOTIFY minimumValueChanged)
    Q_PROPERTY(bool minimumInclusive READ minimumInclusive WRITE setMinimumInclusive NOTIFY
                   minimumInclusiveChanged)
    Q_PROPERTY(
        QVariant maximumValue READ maximumValue WRITE setMaximumValue NOTIFY maximumValueChanged)
    Q_PROPERTY(bool maximumInclusive READ maximumInclusive WRITE setMaximumInclusive NOTIFY
                   maximumInclusiveChanged)

public:
    using RoleFilter::RoleFilter;

    const QVariant &minimumValue() const;
    void setMinimumValue(const QVariant &minimumValue);
    bool minimumInclusive() const;
    void setMinimumInclusive(bool minimumInclusive);

    const QVariant &maximumValue() const;
    void setMaximumValue(const QVariant &maximumValue);
    bool maximumInclusive() const;
    void setMaximumInclusive(bool maximumInclusive);

signals:
    void minimumValueChanged();
    void minimumInclusiveChanged();
    void maximumValueChanged();
    void maximumInclusiveChanged();

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    // An invalid variant means no bound on this side, and its inclusive flag then has no effect.
    // With neither bound set every row passes the test.
    QVariant m_minimumValue;
    bool m_minimumInclusive = true;
    QVariant m_maximumValue;
    bool m_maximumInclusive = true;
};

} // namespace qqsfpm
