/*
 * Joins Qt's sort/filter proxy with three containers, so that one object takes in filters, sorters
 * and proxy roles through their appended, removed and cleared hooks. Qt puts its questions to
 * filterAcceptsRow and lessThan in source coordinates, and the sorters read their values through
 * the same source indexes. Role names are kept in both directions, since QML addresses data by
 * name and Qt by number. Invalidation and sorting have a direct and a queued slot each, with a
 * flag for every queued kind.
 */
#pragma once

#include "filters/filter.h"
#include "filters/filtercontainer.h"
#include "proxyroles/proxyrole.h"
#include "proxyroles/proxyrolecontainer.h"
#include "sorters/sorter.h"
#include "sorters/sortercontainer.h"

#include <QHash>
#include <QPair>
#include <QQmlParserStatus>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariantMap>

namespace qqsfpm {

// A QSortFilterProxyModel configured from QML: a built-in role filter and pattern, a built-in
// role sort, declarative filters, sorters and computed proxy roles, an explicit per-row rank
// (customSortOrder) that overrides every other order, and extra columns exposed as roles.
class QQmlSortFilterProxyModel : public QSortFilterProxyModel,
                                 public QQmlParserStatus,
                                 public FilterContainer,
                                 public SorterContainer,
                                 public ProxyRoleContainer
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_INTERFACES(qqsfpm::FilterContainer)
    Q_INTERFACES(qqsfpm::SorterContainer)
    Q_INTERFACES(qqsfpm::ProxyRoleContainer)

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool delayed READ delayed WRITE setDelayed NOTIFY delayedChanged)

    Q_PROPERTY(QString filterRoleName READ filterRoleName WRITE setFilterRoleName NOTIFY
                   filterRoleNameChanged)
    Q_PROPERTY(
        QString filterPattern READ filterPattern WRITE setFilterPattern NOTIFY filterPatternChanged)
    Q_PROPERTY(PatternSyntax filterPatternSyntax READ filterPatternSyntax WRITE
                   setFilterPatternSyntax NOTIFY filterPatternSyntaxChanged)
    Q_PROPERTY(QVariant filterValue READ filterValue WRITE setFilterValue NOTIFY filterValueChanged)

    Q_PROPERTY(
        QString sortRoleName READ sortRoleName WRITE setSortRoleName NOTIFY sortRoleNameChanged)
    Q_PROPERTY(bool ascendingSortOrder READ ascendingSortOrder WRITE setAscendingSortOrder NOTIFY
                   ascendingSortOrderChanged)

    Q_PROPERTY(QQmlListProperty<qqsfpm::Filter> filters READ filtersListProperty)
    Q_PROPERTY(QQmlListProperty<qqsfpm::Sorter> sorters READ sortersListProperty)
    Q_PROPERTY(QQmlListProperty<qqsfpm::ProxyRole> proxyRoles READ proxyRolesListProperty)

    Q_PROPERTY(QStringList columnRoleNames READ columnRoleNames WRITE setColumnRoleNames NOTIFY
                   columnRoleNamesChanged)
    Q_PROPERTY(QList<int> customSortOrder READ customSortOrder WRITE setCustomSortOrder NOTIFY
                   customSortOrderChanged)

public:
    // Numbering starts at 1, so a zero never names a syntax.
    enum PatternSyntax { RegExp = 1, Wildcard = 2, FixedString = 3 };
    Q_ENUM(PatternSyntax)

    explicit QQmlSortFilterProxyModel(QObject *parent = nullptr);
    ~QQmlSortFilterProxyModel() override;

    int count() const;

    bool delayed() const;
    void setDelayed(bool delayed);

    const QString &filterRoleName() const;
    void setFilterRoleName(const QString &filterRoleName);

    QString filterPattern() const;
    void setFilterPattern(const QString &filterPattern);

    PatternSyntax filterPatternSyntax() const;
    void setFilterPatternSyntax(PatternSyntax patternSyntax);

    const QVariant &filterValue() const;
    void setFilterValue(const QVariant &filterValue);

    const QString &sortRoleName() const;
    void setSortRoleName(const QString &sortRoleName);

    bool ascendingSortOrder() const;
    void setAscendingSortOrder(bool ascendingSortOrder);

    QStringList columnRoleNames() const;
    void setColumnRoleNames(const QStringList &columnRoleNames);

    QList<int> customSortOrder() const;
    void setCustomSortOrder(const QList<int> &customSortOrder);

    // The QML engine calls classBegin before it assigns the declared properties and
    // componentComplete after them, so a setter that runs in between may see only part of the
    // configuration.
    void classBegin() override;
    void componentComplete() override;

    // Both overloads take an index of the source model, the kind Sorter::compare is handed. An
    // index of this proxy has to go through mapToSource first.
    QVariant sourceData(const QModelIndex &sourceIndex, const QString &roleName) const;
    QVariant sourceData(const QModelIndex &sourceIndex, int role) const;

    Q_INVOKABLE int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int roleForName(const QString &roleName) const;
    // Changes whenever the names of the roles may have changed; never repeats, across models
    // too. 0 while the names are still asked of the source each time.
    quint64 roleNamesSerial() const;

    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QVariant get(int row, const QString &roleName) const;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    Q_INVOKABLE QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    Q_INVOKABLE int mapToSource(int proxyRow) const;
    Q_INVOKABLE QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    Q_INVOKABLE int mapFromSource(int sourceRow) const;

    // Static, so the result depends on the arguments alone and not on the pattern or syntax a
    // model currently has.
    static QString createRegExpPattern(PatternSyntax syntax, const QString &pattern);

signals:
    void countChanged();
    void delayedChanged();

    void filterRoleNameChanged();
    void filterPatternSyntaxChanged();
    void filterPatternChanged();
    void filterValueChanged();

    void sortRoleNameChanged();
    void ascendingSortOrderChanged();
    void columnRoleNamesChanged(QStringList columnRoleNames);
    void customSortOrderChanged(QList<int> customSortOrder);

    void sortFinished();
    void filterFinished();

protected:
    // Qt passes a source row and its parent here, while a Filter is asked with a source index and
    // the proxy model.
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Has to be a strict "goes before": rows for which it is false both ways count as equal. An
    // answer that changed in the middle of a sort would break the order, which is why the sorters
    // are fixed for a pass.
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

protected slots:
    // Qt calls this while a reset ends, before modelReset is emitted, so state tied to the old
    // contents can be renewed before listeners ask for data.
    void resetInternalData() override;

private slots:
    void queueInvalidateFilter();
    void invalidateFilter();
    void queueInvalidate();
    void queueUpdateSorting();
    void updateSorting();
    // Hides QSortFilterProxyModel::invalidate, which is not virtual: unqualified calls in this
    // class land here, while calls through a base pointer reach Qt's function.
    void invalidate();
    void updateRoleNames();
    void updateFilterRole();
    void updateSortRole();
    void updateRoles();
    void initRoles();
    // By Qt's convention an empty roles list means that any role may have changed, not that none
    // has.
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                       const QList<int> &roles);
    void queueInvalidateProxyRoles();
    void invalidateProxyRoles();

private:
    // Takes the sorting step as a callable, so the same handling of a pass can serve several ways
    // of sorting.
    template<typename SortFunction>
    void runSortPass(SortFunction sortRows);
    // The caller's array holds up to eight sorters without a heap allocation; more still fit, at
    // the cost of one.
    void orderSorters(QVarLengthArray<const Sorter *, 8> &sorters) const;
    QVariantMap modelDataMap(const QModelIndex &modelIndex) const;
    void updateRegularExpression();
    int lookupRole(const QString &roleName) const;

    void onFilterAppended(Filter *filter) override;
    void onFilterRemoved(Filter *filter) override;
    void onFiltersCleared() override;
    void onSorterAppended(Sorter *sorter) override;
    void onSorterRemoved(Sorter *sorter) override;
    void onSortersCleared() override;
    void onProxyRoleAppended(ProxyRole *proxyRole) override;
    void onProxyRoleRemoved(ProxyRole *proxyRole) override;
    void onProxyRolesCleared() override;

    bool m_delayed = false;
    QString m_filterRoleName;
    QVariant m_filterValue;
    QString m_sortRoleName;
    bool m_ascendingSortOrder = true;
    bool m_completed = false;
    QHash<int, QByteArray> m_roleNames;
    // Reverse of m_roleNames, rebuilt with it, so that name lookups per value stay cheap.
    QHash<QString, int> m_roleNumbers;
    quint64 m_roleNamesSerial = 0;
    // Keyed by role number, like m_roleNames. The number leads to the object and to a name, and
    // the pointer is a plain one, so the hash does not keep a ProxyRole alive.
    QHash<int, QPair<ProxyRole *, QString>> m_proxyRoleMap;
    QList<int> m_proxyRoleNumbers;

    // The four flags match the four queue slots, so each kind of work is tracked apart from the
    // others.
    bool m_invalidateFilterQueued = false;
    bool m_invalidateQueued = false;
    bool m_invalidateProxyRolesQueued = false;
    bool m_sortQueued = false;

    QStringList m_columnRoleNames;
    QList<int> m_columnRoleNumbers;
    QList<int> m_customSortOrder;
    QString m_filterPattern;
    PatternSyntax m_filterPatternSyntax = RegExp;
    // The enabled sorters in the order lessThan consults them, fixed while a sort pass runs:
    // priorities and switches cannot change inside a pass, and ordering them per comparison
    // would cost more than most comparisons themselves.
    QList<const Sorter *> m_passSorters;
    // Tells whether m_passSorters is in force. Outside a pass priorities and switches may change,
    // so the list must not be relied on then.
    bool m_sortPassRunning = false;
};

} // namespace qqsfpm
