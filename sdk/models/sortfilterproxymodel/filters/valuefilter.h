#pragma once

#include "filters/rolefilter.h"

namespace qqsfpm {

// Keeps rows whose role value equals `value`; without a value every row passes.
class ValueFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    using RoleFilter::RoleFilter;

    const QVariant &value() const;
    void setValue(const QVariant &value);

signals:
    void valueChanged();

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    QVariant m_value;
};

} // namespace qqsfpm
