/*
 * Base for objects that compare two source rows and report when their order has to be worked out
 * again. Callers use the public compareRows(), while subclasses supply compare() or the simpler
 * lessThan(). The invalidated() signal is the way a changed setting reaches whoever sorts.
 */
#pragma once

#include <QModelIndex>
#include <QObject>

namespace qqsfpm {

class QQmlSortFilterProxyModel;

// Decides the relative order of two source rows. The model asks compareRows(), which applies
// the sorter's own sort order to the subclass's three-way compare().
class Sorter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(
        bool ascendingOrder READ ascendingOrder WRITE setAscendingOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY priorityChanged)

public:
    explicit Sorter(QObject *parent = nullptr);
    // Pure only to keep the class abstract; it still needs a body, since destructors of subclasses
    // call it.
    ~Sorter() override = 0;

    bool enabled() const;
    void setEnabled(bool enabled);

    bool ascendingOrder() const;
    void setAscendingOrder(bool ascendingOrder);

    Qt::SortOrder sortOrder() const;
    void setSortOrder(Qt::SortOrder sortOrder);

    int priority() const;
    void setPriority(int priority);

    int compareRows(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                    const QQmlSortFilterProxyModel &proxyModel) const;

    // These hooks do nothing by default. A subclass that overrides sortStarted() to cache values
    // for a pass should release them in sortFinished().
    virtual void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel);
    virtual void sortStarted(const QQmlSortFilterProxyModel &proxyModel);
    virtual void sortFinished(const QQmlSortFilterProxyModel &proxyModel);

    void invalidate();

signals:
    void enabledChanged();
    void sortOrderChanged();
    void priorityChanged();
    void invalidated();

protected:
    // Negative, zero or positive for left before, equal to or after right, in ascending terms;
    // compareRows() applies the sort order, so overrides must not.
    virtual int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                        const QQmlSortFilterProxyModel &proxyModel) const;
    virtual bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                          const QQmlSortFilterProxyModel &proxyModel) const;

private:
    bool m_enabled = true;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_priority = 0;
};

} // namespace qqsfpm
