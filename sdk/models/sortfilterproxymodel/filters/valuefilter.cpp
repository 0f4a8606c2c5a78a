/*
 * Compares the role value with the wanted one by QVariant equality.
 */
#include "filters/valuefilter.h"

namespace qqsfpm {

const QVariant &ValueFilter::value() const { return m_value; }

void ValueFilter::setValue(const QVariant &value)
{
    if (m_value == value && m_value.isValid() == value.isValid())
        return;
    m_value = value;
    emit valueChanged();
    invalidate();
}

bool ValueFilter::filterRow(const QModelIndex &sourceIndex,
                            const QQmlSortFilterProxyModel &proxyModel) const
{
    // The unset case is decided first, so the role is not read at all.
    return !m_value.metaType().isValid() || m_value == sourceData(sourceIndex, proxyModel);
}

} // namespace qqsfpm
