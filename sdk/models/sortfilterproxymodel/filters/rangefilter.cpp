/*
 * Reads the role value through RoleFilter and compares it with each bound that is set; the first
 * bound it violates rejects the row. Filter::compare() orders two strings as case-sensitive text
 * and everything else as numbers, so the type of a bound matters: the text "10" is above the
 * number 9 but below the text "9".
 */
#include "filters/rangefilter.h"

namespace qqsfpm {

const QVariant &RangeFilter::minimumValue() const { return m_minimumValue; }

void RangeFilter::setMinimumValue(const QVariant &minimumValue)
{
    // The validity check lets a bound be set or cleared even where the variants themselves compare
    // equal.
    if (m_minimumValue == minimumValue && m_minimumValue.isValid() == minimumValue.isValid())
        return;
    m_minimumValue = minimumValue;
    emit minimumValueChanged();
    invalidate();
}

bool RangeFilter::minimumInclusive() const { return m_minimumInclusive; }

void RangeFilter::setMinimumInclusive(bool minimumInclusive)
{
    if (m_minimumInclusive == minimumInclusive)
        return;
    m_minimumInclusive = minimumInclusive;
    emit minimumInclusiveChanged();
    invalidate();
}

const QVariant &RangeFilter::maximumValue() const { return m_maximumValue; }

void RangeFilter::setMaximumValue(const QVariant &maximumValue)
{
    if (m_maximumValue == maximumValue && m_maximumValue.isValid() == maximumValue.isValid())
        return;
    m_maximumValue = maximumValue;
    emit maximumValueChanged();
    invalidate();
}

bool RangeFilter::maximumInclusive() const { return m_maximumInclusive; }

void RangeFilter::setMaximumInclusive(bool maximumInclusive)
{
    if (m_maximumInclusive == maximumInclusive)
        return;
    m_maximumInclusive = maximumInclusive;
    emit maximumInclusiveChanged();
    invalidate();
}

bool RangeFilter::filterRow(const QModelIndex &sourceIndex,
                            const QQmlSortFilterProxyModel &proxyModel) const
{
    const QVariant value = sourceData(sourceIndex, proxyModel);

    if (m_minimumValue.isValid()) {
        const int comparison = Filter::compare(value, m_minimumValue);
        // For a value of 5 and a minimum of 5 the comparison is 0, which passes when inclusive and
        // fails when exclusive.
        if (m_minimumInclusive ? comparison < 0 : comparison <= 0)
            return false;
    }
    // Both bounds must hold, so a minimum above the maximum leaves no row.
    if (m_maximumValue.isValid()) {
        const int comparison = Filter::compare(value, m_maximumValue);
        if (m_maximumInclusive ? comparison > 0 : comparison >= 0)
            return false;
    }
    return true;
}

} // namespace qqsfpm
