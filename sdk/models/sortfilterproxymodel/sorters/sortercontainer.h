/*
 * Interface for a list of sorters that QML can fill, with hooks that tell the implementing class
 * of each change.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>

namespace qqsfpm {

class Sorter;

// Holds sorters (not owned); implemented by the proxy model.
class SorterContainer
{
public:
    virtual ~SorterContainer();

    QList<Sorter *> sorters() const;
    void appendSorter(Sorter *sorter);
    void removeSorter(Sorter *sorter);
    void clearSorters();

    QQmlListProperty<Sorter> sortersListProperty();

protected:
    QList<Sorter *> m_sorters;

private:
    // Called after the list has changed. On removal because of destruction, the Sorter part of the
    // object is already gone, so the pointer serves only to identify it.
    virtual void onSorterAppended(Sorter *sorter) = 0;
    virtual void onSorterRemoved(Sorter *sorter) = 0;
    virtual void onSortersCleared() = 0;

    static void append_sorter(QQmlListProperty<Sorter> *list, Sorter *sorter);
    static qsizetype count_sorter(QQmlListProperty<Sorter> *list);
    static Sorter *at_sorter(QQmlListProperty<Sorter> *list, qsizetype index);
    static void clear_sorters(QQmlListProperty<Sorter> *list);
};

} // namespace qqsfpm

// The declaration lets qobject_cast find this interface on a QObject, and it has to stand outside
// the namespace.
#define SorterContainer_iid "SortFilterProxyModel.SorterContainer"
Q_DECLARE_INTERFACE(qqsfpm::SorterContainer, SorterContainer_iid)
