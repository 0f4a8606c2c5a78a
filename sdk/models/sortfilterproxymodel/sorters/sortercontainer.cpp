#include "sorters/sortercontainer.h"

#include "sorters/sorter.h"

namespace qqsfpm {

SorterContainer::~SorterContainer() = default;

QList<Sorter *> SorterContainer::sorters() const { return m_sorters; }

void SorterContainer::appendSorter(Sorter *sorter)
{
    m_sorters.append(sorter);
    onSorterAppended(sorter);
}

void SorterContainer::removeSorter(Sorter *sorter)
{
    m_sorters.removeOne(sorter);
    onSorterRemoved(sorter);
}

void SorterContainer::clearSorters()
{
    m_sorters.clear();
    onSortersCleared();
}

QQmlListProperty<Sorter> SorterContainer::sortersListProperty()
{
    return QQmlListProperty<Sorter>(dynamic_cast<QObject *>(this), this, &append_sorter,
                                    &count_sorter, &at_sorter, &clear_sorters);
}

void SorterContainer::append_sorter(QQmlListProperty<Sorter> *list, Sorter *sorter)
{
    if (!sorter)
        return;
    static_cast<SorterContainer *>(list->data)->appendSorter(sorter);
}

qsizetype SorterContainer::count_sorter(QQmlListProperty<Sorter> *list)
{
    return static_cast<SorterContainer *>(list->data)->m_sorters.count();
}

Sorter *SorterContainer::at_sorter(QQmlListProperty<Sorter> *list, qsizetype index)
{
    return static_cast<SorterContainer *>(list->data)->m_sorters.at(index);
}

void SorterContainer::clear_sorters(QQmlListProperty<Sorter> *list)
{
    static_cast<SorterContainer *>(list->data)->clearSorters();
}

} // namespace qqsfpm
