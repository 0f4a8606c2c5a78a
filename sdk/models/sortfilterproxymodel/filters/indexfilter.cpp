/*
 * Tests the position of a row in the source model against two optional bounds, resolving negative
 * ones against the row count at the time of the test.
 */
#include "filters/indexfilter.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

const QVariant &IndexFilter::minimumIndex() const { return m_minimumIndex; }

void IndexFilter::setMinimumIndex(const QVariant &minimumIndex)
{
    // Validity is compared as well, so going from unset to a value counts as a change even if the
    // variants compare equal.
    if (m_minimumIndex == minimumIndex && m_minimumIndex.isValid() == minimumIndex.isValid())
        return;
    m_minimumIndex = minimumIndex;
    emit minimumIndexChanged();
    invalidate();
}

const QVariant &IndexFilter::maximumIndex() const { return m_maximumIndex; }

void IndexFilter::setMaximumIndex(const QVariant &maximumIndex)
{
    if (m_maximumIndex == maximumIndex && m_maximumIndex.isValid() == maximumIndex.isValid())
        return;
    m_maximumIndex = maximumIndex;
    emit maximumIndexChanged();
    invalidate();
}

bool IndexFilter::filterRow(const QModelIndex &sourceIndex,
                            const QQmlSortFilterProxyModel &proxyModel) const
{
    const int row = sourceIndex.row();
    const int rowCount = proxyModel.sourceModel()->rowCount();

    bool ok = false;
    int minimum = m_minimumIndex.toInt(&ok);
    if (ok) {
        // With 10 rows a minimum of -3 becomes 7 and keeps rows 7 to 9. With 2 rows it becomes -1,
        // which excludes nothing.
        if (minimum < 0)
            minimum += rowCount;
        if (row < minimum)
            return false;
    }

    int maximum = m_maximumIndex.toInt(&ok);
    if (ok) {
        if (maximum < 0)
            maximum += rowCount;
        if (row > maximum)
            return false;
    }
    return true;
}

} // namespace qqsfpm
