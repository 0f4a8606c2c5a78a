/*
 * Holds the rows of a list model and tells the views of each change to them. The rows live in
 * m_storage or, during a patch series, in m_sequence; count(), rowAt() and replaceRow() hide
 * which, and the methods that insert, remove or move rows pick the container themselves. Those
 * methods check the range first, change the rows between the matching begin and end calls of Qt,
 * and emit countChanged only after the end call, when the new count can be read.
 */
#include "qslistmodel.h"

#include <algorithm>

QSListModel::QSListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int QSListModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return count();
}

QVariant QSListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= count())
        return QVariant();
    const auto field = m_roleFields.constFind(role);
    if (field == m_roleFields.cend())
        return QVariant();
    const QVariant &value = rowAt(row);
    // A row that already holds a QVariantMap is read in place, which spares a map copy for every
    // value a view asks for; other rows go through a conversion.
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return static_cast<const QVariantMap *>(value.constData())->value(field.value());
    return value.toMap().value(field.value());
}

QHash<int, QByteArray> QSListModel::roleNames() const { return m_roles; }

int QSListModel::count() const
{
    return m_sequence ? m_sequence->size() : int(m_storage.size());
}

// The reference points into the current container, so it must not be kept across a change to the
// rows. Callers check the index beforehand.
const QVariant &QSListModel::rowAt(int index) const
{
    return m_sequence ? m_sequence->at(index) : m_storage.at(index);
}

void QSListModel::replaceRow(int index, const QVariant &row)
{
    if (m_sequence)
        m_sequence->replace(index, row);
    else
        m_storage[index] = row;
}

void QSListModel::beginPatchSeries()
{
    if (m_sequence)
        return;
    m_sequence = std::make_unique<QSRowSequence>(m_storage);
    m_storage = QVariantList();
}

void QSListModel::endPatchSeries()
{
    if (!m_sequence)
        return;
    // Read out before the reset, which destroys the sequence and its rows. No model signal is
    // needed, as the rows themselves stay the same.
    m_storage = m_sequence->toList();
    m_sequence.reset();
}

void QSListModel::endPatchSeries(const QVariantList &rows)
{
    if (!m_sequence)
        return;
    // Checks the number of rows only, and only in builds with assertions; that their contents
    // match is up to the caller.
    Q_ASSERT(rows.size() == m_sequence->size());
    m_storage = rows;
    m_sequence.reset();
}

void QSListModel::setRoleNames(const QVariantMap &value)
{
    setRoleNames(QStringList(value.keys()));
}

// Role ids count up from Qt::UserRole in list order, so the fields id and name get UserRole and
// UserRole + 1. All three tables are rebuilt together, because data() and the change signals look
// up the same ids in opposite directions.
void QSListModel::setRoleNames(const QStringList &fields)
{
    m_roles.clear();
    m_roleIds.clear();
    m_roleFields.clear();
    int role = Qt::UserRole;
    for (const QString &field : fields) {
        m_roles.insert(role, field.toUtf8());
        m_roleIds.insert(field, role);
        m_roleFields.insert(role, field);
        ++role;
    }
}

// The first row seen decides the roles: a field that appears only in later rows gets none. Roles
// set beforehand, through setRoleNames(), are left alone.
void QSListModel::buildRolesIfEmpty(const QVariant &row)
{
    if (m_roles.isEmpty())
        setRoleNames(row.toMap());
}

QVariantList QSListModel::storage() const
{
    return m_sequence ? m_sequence->toList() : m_storage;
}

void QSListModel::setStorage(const QVariantList &value)
{
    const int previousCount = count();
    // Roles are built before the reset, so that views reading the names again at its end find
    // them. An empty list leaves them unbuilt for the first row that comes.
    if (m_roles.isEmpty() && !value.isEmpty())
        buildRolesIfEmpty(value.first());
    beginResetModel();
    m_sequence.reset();
    m_storage = value;
    endResetModel();
    if (previousCount != count())
        emit countChanged();
}

void QSListModel::append(const QVariantMap &value)
{
    buildRolesIfEmpty(value);
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    if (m_sequence)
        m_sequence->insert(row, QVariantList { value });
    else
        m_storage.append(value);
    endInsertRows();
    emit countChanged();
}

void QSListModel::insert(int index, const QVariantMap &value)
{
    if (index < 0 || index > count())
        return;
    buildRolesIfEmpty(value);
    beginInsertRows(QModelIndex(), index, index);
    if (m_sequence)
        m_sequence->insert(index, QVariantList { value });
    else
        m_storage.insert(index, value);
    endInsertRows();
    emit countChanged();
}

void QSListModel::insert(int index, const QVariantList &rows)
{
    if (rows.isEmpty() || index < 0 || index > count())
        return;
    if (rows.size() == 1) {
        insert(index, rows.first().toMap());
        return;
    }
    buildRolesIfEmpty(rows.first());
    beginInsertRows(QModelIndex(), index, index + int(rows.size()) - 1);
    if (m_sequence) {
        m_sequence->insert(index, rows);
    } else if (m_storage.isEmpty()) {
        m_storage = rows;
    } else if (index == m_storage.size()) {
        m_storage.append(rows);
    } else {
        // Joining three pieces moves the rows behind index once, where inserting one by one would
        // shift them for every new row.
        QVariantList merged;
        merged.reserve(m_storage.size() + rows.size());
        merged.append(m_storage.mid(0, index));
        merged.append(rows);
        merged.append(m_storage.mid(index));
        m_storage = merged;
    }
    endInsertRows();
    emit countChanged();
}

void QSListModel::clear()
{
    if (count() == 0)
        return;
    beginRemoveRows(QModelIndex(), 0, count() - 1);
    // A running series stays open with an empty sequence; m_storage is already empty then.
    if (m_sequence)
        m_sequence->remove(0, count());
    m_storage.clear();
    endRemoveRows();
    emit countChanged();
}

void QSListModel::move(int from, int to, int count)
{
    if (count < 1)
        return;

    // The target is where the block's first row ends up. Moving 5 to 2 with count 2 becomes first
    // 2, size 3, target 4: rows 2 to 4 go down past rows 5 and 6, with the same result.
    int first = from;
    int target = to;
    int size = count;
    if (from > to) {
        // Moving a block up is moving the rows it jumps over down.
        size = from - to;
        first = to;
        target = to + count;
    }

    const int rows = this->count();
    if (size < 1 || first == target || first < 0 || target < 0 || first + size > rows
        || target + size > rows)
        return;

    // Qt wants the row before which the block lands, counted before the move, hence target + size:
    // 7 in the example above. Since target is greater than first here, that row lies outside the
    // block, as Qt requires.
    beginMoveRows(QModelIndex(), first, first + size - 1, QModelIndex(), target + size);
    if (m_sequence) {
        m_sequence->moveForward(first, size, target);
    } else {
        const auto begin = m_storage.begin();
        std::rotate(begin + first, begin + first + size, begin + target + size);
    }
    endMoveRows();
}

void QSListModel::move(int from, int to) { move(from, to, 1); }

void QSListModel::remove(int index, int count)
{
    if (count < 1 || index < 0 || index + count > this->count())
        return;
    beginRemoveRows(QModelIndex(), index, index + count - 1);
    if (m_sequence)
        m_sequence->remove(index, count);
    else if (count == m_storage.size())
        m_storage = QVariantList(); // shared rows are released, not copied and then erased
    else
        m_storage.erase(m_storage.begin() + index, m_storage.begin() + index + count);
    endRemoveRows();
    emit countChanged();
}

void QSListModel::remove(int index) { remove(index, 1); }

int QSListModel::indexOf(const QString &field, const QVariant &value) const
{
    for (int i = 0; i < count(); ++i) {
        const QVariantMap row = rowAt(i).toMap();
        // A row without the field does not match, even when the value sought is an invalid
        // QVariant.
        const auto found = row.constFind(field);
        if (found != row.cend() && found.value() == value)
            return i;
    }
    return -1;
}

QVariantMap QSListModel::get(int index) const
{
    if (index < 0 || index >= count())
        return QVariantMap();
    return rowAt(index).toMap();
}

void QSListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    if (index < 0 || index >= count())
        return;
    QVariantMap row = rowAt(index).toMap();
    row.insert(property, value);
    replaceRow(index, row);

    // A field without a role leaves this list empty, which Qt takes to mean that all roles may
    // have changed.
    QList<int> roles;
    const auto role = m_roleIds.constFind(property);
    if (role != m_roleIds.cend())
        roles << role.value();
    // Qualified because the parameter named index hides the method.
    const QModelIndex changed = QAbstractListModel::index(index);
    emit dataChanged(changed, changed, roles);
}

void QSListModel::set(int index, const QVariantMap &data)
{
    if (index < 0 || index > count())
        return;
    // The index just past the last row appends, so a caller can fill the list by position.
    if (index == count()) {
        append(data);
        return;
    }

    QVariantMap row = rowAt(index).toMap();
    QList<int> roles;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const auto found = row.constFind(it.key());
        // Equal values are skipped, so the signal names only roles that differ: setting id 1 and
        // name b on a row with id 1 and name a reports name alone.
        if (found != row.cend() && found.value() == it.value())
            continue;
        const auto role = m_roleIds.constFind(it.key());
        if (role != m_roleIds.cend())
            roles << role.value();
        row.insert(it.key(), it.value());
    }
    replaceRow(index, row);

    const QModelIndex changed = QAbstractListModel::index(index);
    emit dataChanged(changed, changed, roles);
}
