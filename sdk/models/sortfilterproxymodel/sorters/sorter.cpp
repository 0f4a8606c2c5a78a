/*
 * Turns a subclass's comparison into an ordered answer and signals when that answer may have
 * changed. compareRows() calls the virtual compare(), whose default is built on lessThan(), so a
 * subclass can override either one. Setters ignore an unchanged value; otherwise they store it
 * first and then signal, so that receivers read the new state.
 */
#include "sorters/sorter.h"

namespace qqsfpm {

Sorter::Sorter(QObject *parent)
    : QObject(parent)
{ }

Sorter::~Sorter() = default;

bool Sorter::enabled() const { return m_enabled; }

void Sorter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    // Emitted directly, because invalidate() is silent for a disabled sorter, and switching a
    // sorter off must be reported too.
    emit invalidated();
}

bool Sorter::ascendingOrder() const { return m_sortOrder == Qt::AscendingOrder; }

void Sorter::setAscendingOrder(bool ascendingOrder)
{
    setSortOrder(ascendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder);
}

Qt::SortOrder Sorter::sortOrder() const { return m_sortOrder; }

void Sorter::setSortOrder(Qt::SortOrder sortOrder)
{
    if (m_sortOrder == sortOrder)
        return;
    m_sortOrder = sortOrder;
    emit sortOrderChanged();
    invalidate();
}

int Sorter::priority() const { return m_priority; }

void Sorter::setPriority(int priority)
{
    if (m_priority == priority)
        return;
    m_priority = priority;
    emit priorityChanged();
    invalidate();
}

int Sorter::compareRows(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                        const QQmlSortFilterProxyModel &proxyModel) const
{
    const int comparison = compare(sourceLeft, sourceRight, proxyModel);
    // Descending order negates the result: 1 becomes -1, while 0 stays 0, so equal rows are equal
    // in both directions.
    return m_sortOrder == Qt::AscendingOrder ? comparison : -comparison;
}

void Sorter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    Q_UNUSED(proxyModel)
}

void Sorter::sortStarted(const QQmlSortFilterProxyModel &proxyModel) { Q_UNUSED(proxyModel) }

void Sorter::sortFinished(const QQmlSortFilterProxyModel &proxyModel) { Q_UNUSED(proxyModel) }

void Sorter::invalidate()
{
    // A disabled sorter's settings can change without asking for a new sort; enabling it later
    // signals by itself.
    if (m_enabled)
        emit invalidated();
}

int Sorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                    const QQmlSortFilterProxyModel &proxyModel) const
{
    // Asking in both directions tells "after" from "equal": if neither row is less than the other,
    // the result is 0.
    if (lessThan(sourceLeft, sourceRight, proxyModel))
        return -1;
    if (lessThan(sourceRight, sourceLeft, proxyModel))
        return 1;
    return 0;
}

bool Sorter::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                      const QQmlSortFilterProxyModel &proxyModel) const
{
    Q_UNUSED(sourceLeft)
    Q_UNUSED(sourceRight)
    Q_UNUSED(proxyModel)
    return false;
}

} // namespace qqsfpm
