/*
 * Keeps the list of sorters in step with the implementing class, from C++ calls and from QML
 * alike. The static list functions recover the container from the property's data pointer and go
 * through the same members, so each change made through them is followed by its hook.
 */
#include "sorters/sortercontainer.h"

#include "sorters/sorter.h"

namespace qqsfpm {

SorterContainer::~SorterContainer() = default;

QList<Sorter *> SorterContainer::sorters() const { return m_sorters; }

void SorterContainer::appendSorter(Sorter *sorter)
{
    // The context object is the container itself, so the connection ends with it; the implementing
    // class must therefore also be a QObject. The connection outlives removeSorter(), hence the
    // count check: a sorter already taken out triggers no second hook.
    m_sorters.append(sorter);
    // Objects created from script can be destroyed while listed; the list must not keep them.
    QObject::connect(sorter, &QObject::destroyed, dynamic_cast<QObject *>(this), [this, sorter] {
        if (m_sorters.removeAll(sorter) > 0)
            onSorterRemoved(sorter);
    });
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
    // The data pointer is passed as a SorterContainer, not as the QObject, because the callbacks
    // cast it straight back from void and the two addresses can differ.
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
    // The index must lie between 0 and count_sorter() minus 1.
    return static_cast<SorterContainer *>(list->data)->m_sorters.at(index);
}

void SorterContainer::clear_sorters(QQmlListProperty<Sorter> *list)
{
    static_cast<SorterContainer *>(list->data)->clearSorters();
}

} // namespace qqsfpm
