/*
 * Filters, sorts and extends a source model for QML. A model reset rebuilds the role tables; reads
 * then go through sourceData(), which computes a proxy role, redirects a column role or asks the
 * source. Setters and container hooks request new filter or sort passes, which run at once or,
 * with `delayed`, are merged through the event loop. Filters and sorters take effect from
 * componentComplete() on. Comparison tries the custom order, the sort role and the sorters in
 * turn, and ends with the source row.
 */
#include "qqmlsortfilterproxymodel.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>

namespace qqsfpm {

QQmlSortFilterProxyModel::QQmlSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Rows that change in the source are filtered and placed again without an explicit call;
    // updateSorting() also makes use of this mode.
    setDynamicSortFilter(true);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this,
            &QQmlSortFilterProxyModel::updateRoles);
    // Role numbers can differ after a reset, so the filter and sort roles are looked up again by
    // name.
    connect(this, &QAbstractItemModel::modelReset, this, &QQmlSortFilterProxyModel::updateRoles);
    connect(this, &QAbstractItemModel::rowsInserted, this, &QQmlSortFilterProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &QQmlSortFilterProxyModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &QQmlSortFilterProxyModel::countChanged);
    // Sorting changes the layout too, so countChanged can arrive with the count unchanged.
    connect(this, &QAbstractItemModel::layoutChanged, this,
            &QQmlSortFilterProxyModel::countChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &QQmlSortFilterProxyModel::onDataChanged);
    // Leads straight to updateSorting(), so a new custom order is applied at once even when
    // `delayed` is set.
    connect(this, &QQmlSortFilterProxyModel::customSortOrderChanged, this,
            &QQmlSortFilterProxyModel::updateSorting);
}

QQmlSortFilterProxyModel::~QQmlSortFilterProxyModel() = default;

int QQmlSortFilterProxyModel::count() const { return rowCount(); }

bool QQmlSortFilterProxyModel::delayed() const { return m_delayed; }

void QQmlSortFilterProxyModel::setDelayed(bool delayed)
{
    if (m_delayed == delayed)
        return;
    // Affects later requests; calls already in the event queue still run.
    m_delayed = delayed;
    emit delayedChanged();
}

const QString &QQmlSortFilterProxyModel::filterRoleName() const { return m_filterRoleName; }

void QQmlSortFilterProxyModel::setFilterRoleName(const QString &filterRoleName)
{
    if (m_filterRoleName == filterRoleName)
        return;
    m_filterRoleName = filterRoleName;
    updateFilterRole();
    emit filterRoleNameChanged();
}

QString QQmlSortFilterProxyModel::filterPattern() const { return m_filterPattern; }

void QQmlSortFilterProxyModel::setFilterPattern(const QString &filterPattern)
{
    if (m_filterPattern == filterPattern)
        return;
    m_filterPattern = filterPattern;
    updateRegularExpression();
    emit filterPatternChanged();
}

QQmlSortFilterProxyModel::PatternSyntax QQmlSortFilterProxyModel::filterPatternSyntax() const
{
    return m_filterPatternSyntax;
}

void QQmlSortFilterProxyModel::setFilterPatternSyntax(PatternSyntax patternSyntax)
{
    if (m_filterPatternSyntax == patternSyntax)
        return;
    m_filterPatternSyntax = patternSyntax;
    updateRegularExpression();
    emit filterPatternSyntaxChanged();
}

const QVariant &QQmlSortFilterProxyModel::filterValue() const { return m_filterValue; }

void QQmlSortFilterProxyModel::setFilterValue(const QVariant &filterValue)
{
    // Without the validity check, a switch between "no filter value" and a value that compares
    // equal to it could be missed.
    if (m_filterValue == filterValue && m_filterValue.isValid() == filterValue.isValid())
        return;
    m_filterValue = filterValue;
    // Comes before the signal, so without `delayed` the handlers of filterValueChanged already see
    // the new rows.
    queueInvalidateFilter();
    emit filterValueChanged();
}

const QString &QQmlSortFilterProxyModel::sortRoleName() const { return m_sortRoleName; }

void QQmlSortFilterProxyModel::setSortRoleName(const QString &sortRoleName)
{
    if (m_sortRoleName == sortRoleName)
        return;
    m_sortRoleName = sortRoleName;
    updateSortRole();
    emit sortRoleNameChanged();
}

bool QQmlSortFilterProxyModel::ascendingSortOrder() const { return m_ascendingSortOrder; }

void QQmlSortFilterProxyModel::setAscendingSortOrder(bool ascendingSortOrder)
{
    if (m_ascendingSortOrder == ascendingSortOrder)
        return;
    m_ascendingSortOrder = ascendingSortOrder;
    // Unlike the filter setters, this one signals first, so handlers run before the rows are
    // reordered.
    emit ascendingSortOrderChanged();
    queueUpdateSorting();
}

QStringList QQmlSortFilterProxyModel::columnRoleNames() const { return m_columnRoleNames; }

void QQmlSortFilterProxyModel::setColumnRoleNames(const QStringList &columnRoleNames)
{
    if (m_columnRoleNames == columnRoleNames)
        return;
    m_columnRoleNames = columnRoleNames;
    emit columnRoleNamesChanged(m_columnRoleNames);
}

QList<int> QQmlSortFilterProxyModel::customSortOrder() const { return m_customSortOrder; }

void QQmlSortFilterProxyModel::setCustomSortOrder(const QList<int> &customSortOrder)
{
    if (m_customSortOrder == customSortOrder)
        return;
    m_customSortOrder = customSortOrder;
    emit customSortOrderChanged(m_customSortOrder);
}

void QQmlSortFilterProxyModel::classBegin() { }

void QQmlSortFilterProxyModel::componentComplete()
{
    // Set first, because filterAcceptsRow() lets rows through and lessThan() keeps source order
    // until this is true. That spares the passes that property assignments would otherwise cause
    // during creation.
    m_completed = true;

    for (Filter *filter : std::as_const(m_filters))
        filter->proxyModelCompleted(*this);
    for (Sorter *sorter : std::as_const(m_sorters))
        sorter->proxyModelCompleted(*this);
    for (ProxyRole *proxyRole : std::as_const(m_proxyRoles))
        proxyRole->proxyModelCompleted(*this);

    // Cleared before the rebuild, since invalidateFilter() does nothing while a full invalidation
    // is marked as pending.
    m_invalidateQueued = false;
    QSortFilterProxyModel::invalidate();
    // Gives the base class a sort column. Until one is set it keeps source order and does not call
    // lessThan(). The order stays ascending, as lessThan() handles the direction itself.
    sort(0, Qt::AscendingOrder);
}

QVariant QQmlSortFilterProxyModel::sourceData(const QModelIndex &sourceIndex,
                                              const QString &roleName) const
{
    // A name that no role bears falls back to the display role here. get(row, name) differs: it
    // passes -1 on and yields an empty value.
    const int role = lookupRole(roleName);
    return sourceData(sourceIndex, role == -1 ? Qt::DisplayRole : role);
}

QVariant QQmlSortFilterProxyModel::sourceData(const QModelIndex &sourceIndex, int role) const
{
    // Computed roles are tried first; their numbers lie above those of the source and the columns,
    // so they hide neither.
    const auto proxyRole = m_proxyRoleMap.constFind(role);
    if (proxyRole != m_proxyRoleMap.constEnd() && proxyRole->first)
        return proxyRole->first->roleData(sourceIndex, *this, proxyRole->second);

    QAbstractItemModel *source = sourceModel();
    // No model has negative roles, and some (QML's ListModel) crash when asked for one; it is
    // what get(row, name) asks for a name that no role bears.
    if (!source || role < 0)
        return {};

    // With column role names set, a role from Qt::UserRole up stands for a column of the same row:
    // Qt::UserRole + 2 reads the display data of column 2.
    if (role >= Qt::UserRole && !m_columnRoleNames.isEmpty()) {
        const QModelIndex cellIndex
            = source->index(sourceIndex.row(), role - Qt::UserRole, sourceIndex.parent());
        return source->data(cellIndex, Qt::DisplayRole);
    }
    return source->data(sourceIndex, role);
}

int QQmlSortFilterProxyModel::columnCount(const QModelIndex &parent) const
{
    QAbstractItemModel *source = sourceModel();
    return source ? source->columnCount(parent) : 0;
}

QVariant QQmlSortFilterProxyModel::data(const QModelIndex &index, int role) const
{
    // Filters, sorters and proxy roles work on source indexes, so the proxy index is mapped before
    // the role is resolved.
    return sourceData(mapToSource(index), role);
}

// Wraps the base sort so that sorters get their start and finish hooks and their order is worked
// out once for the pass.
void QQmlSortFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    runSortPass([this, column, order]() { QSortFilterProxyModel::sort(column, order); });
}

// Runs the given sort between the sorters' hooks. While it runs, lessThan() takes the enabled
// sorters from m_passSorters instead of ordering them for each comparison.
template<typename SortFunction>
void QQmlSortFilterProxyModel::runSortPass(SortFunction sortRows)
{
    // A copy of the list, so that a hook may change m_sorters without disturbing the loops, and
    // the sorters that were told of the start are the ones told of the finish.
    const QList<Sorter *> sorters = m_sorters;
    for (Sorter *sorter : sorters)
        sorter->sortStarted(*this);

    // A pass may start inside another (a sorter's hook that sorts); the outer one keeps its
    // order of sorters.
    const bool outerPass = !m_sortPassRunning;
    if (outerPass) {
        QVarLengthArray<const Sorter *, 8> ordered;
        orderSorters(ordered);
        m_passSorters = QList<const Sorter *>(ordered.cbegin(), ordered.cend());
        m_sortPassRunning = true;
    }
    sortRows();
    // The pass is closed before the finish hooks, so a sort begun by one of them works out a fresh
    // order. Clearing the list also leaves no sorter pointers behind between passes.
    if (outerPass) {
        m_sortPassRunning = false;
        m_passSorters.clear();
    }

    for (Sorter *sorter : sorters)
        sorter->sortFinished(*this);
    emit sortFinished();
}

// Enabled sorters, higher priority first, list order among equal priorities.
void QQmlSortFilterProxyModel::orderSorters(QVarLengthArray<const Sorter *, 8> &sorters) const
{
    for (const Sorter *sorter : m_sorters) {
        if (sorter->enabled())
            sorters.append(sorter);
    }
    if (sorters.size() > 1) {
        // Stability keeps the list order among equals: sorters a, b, c with priorities 0, 5, 0
        // come out as b, a, c.
        std::stable_sort(sorters.begin(), sorters.end(), [](const Sorter *a, const Sorter *b) {
            return a->priority() > b->priority();
        });
    }
}

QHash<int, QByteArray> QQmlSortFilterProxyModel::roleNames() const
{
    // The own table is empty until a reset has filled it; until then the source's names serve.
    if (!m_roleNames.isEmpty())
        return m_roleNames;
    if (QAbstractItemModel *source = sourceModel())
        return source->roleNames();
    return {};
}

int QQmlSortFilterProxyModel::roleForName(const QString &roleName) const
{
    return lookupRole(roleName);
}

// Lets a caller that remembers role numbers notice that the table was rebuilt. The result 0 means
// there is no own table, so there is nothing to remember numbers for.
quint64 QQmlSortFilterProxyModel::roleNamesSerial() const
{
    return m_roleNames.isEmpty() ? 0 : m_roleNamesSerial;
}

QVariantMap QQmlSortFilterProxyModel::get(int row) const { return modelDataMap(index(row, 0)); }

QVariant QQmlSortFilterProxyModel::get(int row, const QString &roleName) const
{
    // An unknown name becomes role -1, for which sourceData() returns an empty value.
    return data(index(row, 0), roleForName(roleName));
}

void QQmlSortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    // A source that is replaced before its first rows came must not rebuild our roles later.
    if (QAbstractItemModel *previous = this->sourceModel()) {
        disconnect(previous, &QAbstractItemModel::rowsInserted, this,
                   &QQmlSortFilterProxyModel::initRoles);
    }
    // Some models learn their roles from their first rows.
    if (sourceModel && sourceModel->roleNames().isEmpty()) {
        connect(sourceModel, &QAbstractItemModel::rowsInserted, this,
                &QQmlSortFilterProxyModel::initRoles);
    }
    // The base class resets the model here, which rebuilds the role tables through
    // resetInternalData().
    QSortFilterProxyModel::setSourceModel(sourceModel);
}

QModelIndex QQmlSortFilterProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    return QSortFilterProxyModel::mapToSource(proxyIndex);
}

int QQmlSortFilterProxyModel::mapToSource(int proxyRow) const
{
    const QModelIndex sourceIndex = mapToSource(index(proxyRow, 0));
    // A row outside the proxy gives an invalid index and so -1.
    return sourceIndex.isValid() ? sourceIndex.row() : -1;
}

QModelIndex QQmlSortFilterProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    return QSortFilterProxyModel::mapFromSource(sourceIndex);
}

int QQmlSortFilterProxyModel::mapFromSource(int sourceRow) const
{
    QAbstractItemModel *source = sourceModel();
    if (!source)
        return -1;
    const QModelIndex proxyIndex = mapFromSource(source->index(sourceRow, 0));
    // The result is also -1 for a source row that exists but is filtered out. The lookup covers
    // top-level rows.
    return proxyIndex.isValid() ? proxyIndex.row() : -1;
}

QString QQmlSortFilterProxyModel::createRegExpPattern(PatternSyntax syntax, const QString &pattern)
{
    switch (syntax) {
    case Wildcard:
        // The result is anchored, so a wildcard must match the whole text: ab* accepts "abc" but
        // not "xabc".
        return QRegularExpression::wildcardToRegularExpression(pattern);
    case FixedString:
        // Special characters lose their meaning, and the text may occur anywhere: a.b accepts
        // "xa.b" but not "acb".
        return QRegularExpression::escape(pattern);
    case RegExp:
        break;
    }
    return pattern;
}

bool QQmlSortFilterProxyModel::filterAcceptsRow(int sourceRow,
                                                const QModelIndex &sourceParent) const
{
    // Before completion the filters may be only half configured, so rows pass unchecked;
    // componentComplete() filters them later.
    if (!m_completed)
        return true;

    const QModelIndex sourceIndex = sourceModel()->index(sourceRow, 0, sourceParent);
    // An unset filter value skips this test; a set one must equal the row's data in the filter
    // role.
    if (m_filterValue.metaType().isValid()
        && !(m_filterValue == sourceModel()->data(sourceIndex, filterRole())))
        return false;

    // The base class applies the regular expression. The filter objects come last, so rows
    // rejected up to here do not reach them.
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;

    // The filters are joined by "and"; the first rejection ends the loop.
    for (Filter *filter : m_filters) {
        if (!filter->filterAcceptsRow(sourceIndex, *this))
            return false;
    }
    return true;
}

// Decides whether the left source row comes first. A criterion that finds the rows equal passes
// them to the next, and the source row settles what remains, which makes the result repeatable.
bool QQmlSortFilterProxyModel::lessThan(const QModelIndex &sourceLeft,
                                        const QModelIndex &sourceRight) const
{
    if (!m_completed)
        return sourceLeft.row() < sourceRight.row();

    // Entry i is the rank of source row i, and rows past the end of the list follow the ranked
    // ones. With [2, 0, 1] and four rows the order is 1, 2, 0, 3. A custom order that is set
    // excludes the sort role and the sorters.
    if (!m_customSortOrder.isEmpty()) {
        const qsizetype rankCount = m_customSortOrder.size();
        if (sourceLeft.row() >= rankCount)
            return false;
        if (sourceRight.row() >= rankCount)
            return true;
        return m_customSortOrder.at(sourceLeft.row()) < m_customSortOrder.at(sourceRight.row());
    }

    // Both directions are tested, as rows that are equal in the sort role must go on to the
    // sorters. For a descending order the answers are swapped: 1 against 2 returns false, so 2
    // comes first.
    if (!m_sortRoleName.isEmpty()) {
        if (QSortFilterProxyModel::lessThan(sourceLeft, sourceRight))
            return m_ascendingSortOrder;
        if (QSortFilterProxyModel::lessThan(sourceRight, sourceLeft))
            return !m_ascendingSortOrder;
    }

    // Rows that nothing orders keep the source's order; filtering inserts rows through here
    // many times per row.
    if (m_sorters.isEmpty())
        return sourceLeft.row() < sourceRight.row();

    // The order was fixed when the pass began, so no sorting of sorters is needed per comparison.
    if (m_sortPassRunning) {
        for (const Sorter *sorter : m_passSorters) {
            const int comparison = sorter->compareRows(sourceLeft, sourceRight, *this);
            if (comparison != 0)
                return comparison < 0;
        }
        return sourceLeft.row() < sourceRight.row();
    }

    // Rows placed one by one outside a pass (dynamic sorting): order a small copy on the
    // stack, not the list.
    QVarLengthArray<const Sorter *, 8> sorters;
    // Yields the same order of sorters that a pass would use, so a row placed singly lands where a
    // full sort would put it.
    orderSorters(sorters);
    for (const Sorter *sorter : std::as_const(sorters)) {
        const int comparison = sorter->compareRows(sourceLeft, sourceRight, *this);
        if (comparison != 0)
            return comparison < 0;
    }
    return sourceLeft.row() < sourceRight.row();
}

// Qt calls this while a reset ends and before it emits modelReset, so updateRoles(), connected to
// that signal, looks names up in fresh tables.
void QQmlSortFilterProxyModel::resetInternalData()
{
    QSortFilterProxyModel::resetInternalData();
    updateRoleNames();
}

// Requests a new filter pass. Without `delayed` it runs right away; otherwise several requests
// before the next turn of the event loop share one call.
void QQmlSortFilterProxyModel::queueInvalidateFilter()
{
    if (!m_delayed) {
        invalidateFilter();
        return;
    }
    // A pending full invalidation filters as well, so nothing more is queued then.
    if (!m_invalidateFilterQueued && !m_invalidateQueued) {
        m_invalidateFilterQueued = true;
        QMetaObject::invokeMethod(this, "invalidateFilter", Qt::QueuedConnection);
    }
}

void QQmlSortFilterProxyModel::invalidateFilter()
{
    // Cleared even if the pass is skipped below; otherwise later requests would find it set and
    // queue nothing.
    m_invalidateFilterQueued = false;
    // Skipped while a full invalidation is pending, as that one covers the filtering.
    if (m_completed && !m_invalidateQueued) {
        QSortFilterProxyModel::invalidateFilter();
        emit filterFinished();
    }
}

void QQmlSortFilterProxyModel::queueInvalidate()
{
    // Follows the same scheme as queueInvalidateFilter(), but for filtering and sorting together.
    if (!m_delayed) {
        invalidate();
        return;
    }
    if (!m_invalidateQueued) {
        m_invalidateQueued = true;
        QMetaObject::invokeMethod(this, "invalidate", Qt::QueuedConnection);
    }
}

void QQmlSortFilterProxyModel::queueUpdateSorting()
{
    // Sorting has its own flag, so a queued sort and a queued filter pass do not replace each
    // other.
    if (!m_delayed) {
        updateSorting();
        return;
    }
    if (!m_sortQueued) {
        m_sortQueued = true;
        QMetaObject::invokeMethod(this, "updateSorting", Qt::QueuedConnection);
    }
}

void QQmlSortFilterProxyModel::updateSorting()
{
    m_sortQueued = false;
    // The base class skips a sort whose column and order are unchanged while dynamic sorting
    // is on. Switching dynamic sorting on sorts by itself, so switching it off and on again
    // is the one pass; an explicit sort between the two would sort every row twice.
    if (dynamicSortFilter() && sortColumn() == 0 && sortOrder() == Qt::AscendingOrder) {
        runSortPass([this]() {
            setDynamicSortFilter(false);
            setDynamicSortFilter(true);
        });
    } else {
        // Taken when the column or order still has to be set, or when dynamic sorting is off; the
        // base class then does not skip the call.
        sort(0, Qt::AscendingOrder);
    }
}

void QQmlSortFilterProxyModel::invalidate()
{
    m_invalidateQueued = false;
    // Before completion there is nothing to redo, because componentComplete() invalidates
    // everything itself.
    if (m_completed)
        QSortFilterProxyModel::invalidate();
}

// Rebuilds the role tables in layers: source roles, then column roles, then proxy roles. The
// layers must keep this order, since proxy roles are numbered above everything entered before
// them.
void QQmlSortFilterProxyModel::updateRoleNames()
{
    QAbstractItemModel *source = sourceModel();
    if (!source)
        return;

    m_roleNames = source->roleNames();
    m_columnRoleNumbers.clear();
    for (int i = 0; i < m_columnRoleNames.size(); ++i) {
        // Column i gets Qt::UserRole + i and replaces a source role with that number. sourceData()
        // turns the number back into a column by subtracting Qt::UserRole.
        const int role = Qt::UserRole + i;
        m_roleNames[role] = m_columnRoleNames.at(i).toLocal8Bit();
        m_columnRoleNumbers.append(role);
    }

    m_proxyRoleMap.clear();
    m_proxyRoleNumbers.clear();

    // Proxy roles are numbered upwards from the highest role in use: if that is 258, two names get
    // 259 and 260.
    int highestRole = -1;
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it)
        highestRole = std::max(highestRole, it.key());

    for (ProxyRole *proxyRole : std::as_const(m_proxyRoles)) {
        const QStringList names = proxyRole->names();
        for (const QString &name : names) {
            ++highestRole;
            m_roleNames[highestRole] = name.toUtf8();
            // The name is kept beside the object, because one object can offer several roles and
            // needs to be told which is wanted.
            m_proxyRoleMap[highestRole] = qMakePair(proxyRole, name);
            m_proxyRoleNumbers.append(highestRole);
        }
    }

    // Shared by all instances, so two models do not hand out the same serial. Counting starts at
    // 1, which leaves 0 for "no own table".
    static std::atomic<quint64> lastSerial { 0 };
    m_roleNamesSerial = ++lastSerial;
    m_roleNumbers.clear();
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it) {
        const QString name = QString::fromUtf8(it.value());
        // Of several roles with the same name the first one visited wins; the hash has no fixed
        // order, so duplicate names should not be relied on.
        if (!m_roleNumbers.contains(name))
            m_roleNumbers.insert(name, it.key());
    }
}

void QQmlSortFilterProxyModel::updateFilterRole()
{
    const int role = lookupRole(m_filterRoleName);
    // An unknown name leaves the filter role as it was. A name set before the source is there gets
    // resolved later through updateRoles().
    if (role != -1)
        setFilterRole(role);
}

void QQmlSortFilterProxyModel::updateSortRole()
{
    const int role = lookupRole(m_sortRoleName);
    // As with the filter role, an unknown name changes nothing, and no sort is requested for it.
    if (role != -1) {
        setSortRole(role);
        queueUpdateSorting();
    }
}

void QQmlSortFilterProxyModel::updateRoles()
{
    updateFilterRole();
    updateSortRole();
}

// Fetches the roles of a source that had none when it was set. It disconnects itself first, so
// later insertions do not repeat the work.
void QQmlSortFilterProxyModel::initRoles()
{
    disconnect(sourceModel(), &QAbstractItemModel::rowsInserted, this,
               &QQmlSortFilterProxyModel::initRoles);
    // The tables must be rebuilt before the two lookups that follow, which search them by name.
    resetInternalData();
    updateFilterRole();
    updateSortRole();
}

// Adds change signals for computed roles, since a change to some source roles may alter proxy or
// column values that the original signal does not name.
void QQmlSortFilterProxyModel::onDataChanged(const QModelIndex &topLeft,
                                             const QModelIndex &bottomRight,
                                             const QList<int> &roles)
{
    // An empty list means in Qt that any role may have changed, so the computed roles are already
    // covered.
    if (roles.isEmpty())
        return;
    // Our own re-emissions below come back here; they must end the chain.
    if (roles == m_proxyRoleNumbers || roles == m_columnRoleNumbers)
        return;
    if (!m_proxyRoleNumbers.isEmpty())
        emit dataChanged(topLeft, bottomRight, m_proxyRoleNumbers);
    if (!m_columnRoleNumbers.isEmpty())
        emit dataChanged(topLeft, bottomRight, m_columnRoleNumbers);
}

void QQmlSortFilterProxyModel::queueInvalidateProxyRoles()
{
    // Filters and sorters may read the changed role, so rows are filtered and sorted anew before
    // views are told to read values. The queued calls keep this order too.
    queueInvalidate();
    if (!m_delayed) {
        invalidateProxyRoles();
        return;
    }
    if (!m_invalidateProxyRolesQueued) {
        m_invalidateProxyRolesQueued = true;
        QMetaObject::invokeMethod(this, "invalidateProxyRoles", Qt::QueuedConnection);
    }
}

void QQmlSortFilterProxyModel::invalidateProxyRoles()
{
    m_invalidateProxyRolesQueued = false;
    if (!m_completed)
        return;
    // An empty model has no cell to name; a change signal with invalid corners would break
    // the model contract that views and QAbstractItemModelTester rely on.
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows == 0 || columns == 0)
        return;
    // Spans all top-level rows and columns but names just the proxy roles; onDataChanged()
    // recognises that list and adds nothing.
    emit dataChanged(index(0, 0), index(rows - 1, columns - 1), m_proxyRoleNumbers);
}

QVariantMap QQmlSortFilterProxyModel::modelDataMap(const QModelIndex &modelIndex) const
{
    QVariantMap map;
    const QHash<int, QByteArray> roles = roleNames();
    // Roles that share a name share one key, and the one visited last supplies its value.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        map.insert(QString::fromUtf8(it.value()), data(modelIndex, it.key()));
    return map;
}

void QQmlSortFilterProxyModel::updateRegularExpression()
{
    // Starts from the current expression so that its options, such as case sensitivity, survive
    // the new pattern.
    QRegularExpression expression = filterRegularExpression();
    expression.setPattern(createRegExpPattern(m_filterPatternSyntax, m_filterPattern));
    // The base class filters again by itself here, so `delayed` does not postpone a change of
    // pattern.
    setFilterRegularExpression(expression);
}

int QQmlSortFilterProxyModel::lookupRole(const QString &roleName) const
{
    // The own table has a reverse index, so this is one hash lookup; -1 means not found.
    if (!m_roleNames.isEmpty())
        return m_roleNumbers.value(roleName, -1);
    // Without an own table the source's names are searched one by one, compared as UTF-8 bytes.
    const QByteArray name = roleName.toUtf8();
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

void QQmlSortFilterProxyModel::onFilterAppended(Filter *filter)
{
    // From now on a change inside the filter requests a new pass, just as its arrival does.
    connect(filter, &Filter::invalidated, this, &QQmlSortFilterProxyModel::queueInvalidateFilter);
    queueInvalidateFilter();
}

void QQmlSortFilterProxyModel::onFilterRemoved(Filter *filter)
{
    Q_UNUSED(filter)
    queueInvalidateFilter();
}

void QQmlSortFilterProxyModel::onFiltersCleared() { queueInvalidateFilter(); }

void QQmlSortFilterProxyModel::onSorterAppended(Sorter *sorter)
{
    // A changed sorter affects the order but not which rows are shown, so a sort is enough.
    connect(sorter, &Sorter::invalidated, this, &QQmlSortFilterProxyModel::queueUpdateSorting);
    queueUpdateSorting();
}

void QQmlSortFilterProxyModel::onSorterRemoved(Sorter *sorter)
{
    Q_UNUSED(sorter)
    queueUpdateSorting();
}

void QQmlSortFilterProxyModel::onSortersCleared() { queueUpdateSorting(); }

// A new role changes the set of role names, which views read anew after a reset. The role is
// already in the list, so the rebuild in endResetModel() includes it.
void QQmlSortFilterProxyModel::onProxyRoleAppended(ProxyRole *proxyRole)
{
    beginResetModel();
    connect(proxyRole, &ProxyRole::invalidated, this,
            &QQmlSortFilterProxyModel::queueInvalidateProxyRoles);
    // A role that changes its names opens the reset with the first signal and closes it with the
    // second, so it must emit them as a pair.
    connect(proxyRole, &ProxyRole::namesAboutToBeChanged, this,
            &QQmlSortFilterProxyModel::beginResetModel);
    connect(proxyRole, &ProxyRole::namesChanged, this, &QQmlSortFilterProxyModel::endResetModel);
    endResetModel();
}

void QQmlSortFilterProxyModel::onProxyRoleRemoved(ProxyRole *proxyRole)
{
    // This can be called from the role's destroyed signal, so the pointer must not be
    // dereferenced. The reset rebuilds the tables from the list, which no longer holds the role.
    Q_UNUSED(proxyRole)
    beginResetModel();
    endResetModel();
}

void QQmlSortFilterProxyModel::onProxyRolesCleared()
{
    // One reset covers the whole list, however many roles it held.
    beginResetModel();
    endResetModel();
}

} // namespace qqsfpm
