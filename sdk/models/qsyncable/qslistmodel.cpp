#include "qslistmodel.h"

#include <algorithm>

QSListModel::QSListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int QSListModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return int(m_storage.size());
}

QVariant QSListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_storage.size())
        return QVariant();
    const auto name = m_roles.constFind(role);
    if (name == m_roles.cend())
        return QVariant();
    return m_storage.at(row).toMap().value(QString::fromUtf8(name.value()));
}

QHash<int, QByteArray> QSListModel::roleNames() const { return m_roles; }

int QSListModel::count() const { return int(m_storage.size()); }

void QSListModel::setRoleNames(const QVariantMap &value)
{
    setRoleNames(QStringList(value.keys()));
}

void QSListModel::setRoleNames(const QStringList &fields)
{
    m_roles.clear();
    m_roleIds.clear();
    int role = Qt::UserRole;
    for (const QString &field : fields) {
        m_roles.insert(role, field.toUtf8());
        m_roleIds.insert(field, role);
        ++role;
    }
}

void QSListModel::buildRolesIfEmpty(const QVariant &row)
{
    if (m_roles.isEmpty())
        setRoleNames(row.toMap());
}

QVariantList QSListModel::storage() const { return m_storage; }

void QSListModel::setStorage(const QVariantList &value)
{
    const int previousCount = count();
    if (m_roles.isEmpty() && !value.isEmpty())
        buildRolesIfEmpty(value.first());
    beginResetModel();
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
    QVariantList merged;
    merged.reserve(m_storage.size() + rows.size());
    merged.append(m_storage.mid(0, index));
    merged.append(rows);
    merged.append(m_storage.mid(index));
    m_storage = merged;
    endInsertRows();
    emit countChanged();
}

void QSListModel::clear()
{
    if (m_storage.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, count() - 1);
    m_storage.clear();
    endRemoveRows();
    emit countChanged();
}

void QSListModel::move(int from, int to, int count)
{
    if (count < 1)
        return;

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

    beginMoveRows(QModelIndex(), first, first + size - 1, QModelIndex(), target + size);
    const auto begin = m_storage.begin();
    std::rotate(begin + first, begin + first + size, begin + target + size);
    endMoveRows();
}

void QSListModel::move(int from, int to) { move(from, to, 1); }

void QSListModel::remove(int index, int count)
{
    if (count < 1 || index < 0 || index + count > this->count())
        return;
    beginRemoveRows(QModelIndex(), index, index + count - 1);
    m_storage.erase(m_storage.begin() + index, m_storage.begin() + index + count);
    endRemoveRows();
    emit countChanged();
}

void QSListModel::remove(int index) { remove(index, 1); }

int QSListModel::indexOf(const QString &field, const QVariant &value) const
{
    for (int i = 0; i < m_storage.size(); ++i) {
        const QVariantMap row = m_storage.at(i).toMap();
        const auto found = row.constFind(field);
        if (found != row.cend() && found.value() == value)
            return i;
    }
    return -1;
}

QVariantMap QSListModel::get(int index) const
{
    if (index < 0 || index >= m_storage.size())
        return QVariantMap();
    return m_storage.at(index).toMap();
}

void QSListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    if (index < 0 || index >= m_storage.size())
        return;
    QVariantMap row = m_storage.at(index).toMap();
    row.insert(property, value);
    m_storage[index] = row;

    QList<int> roles;
    const auto role = m_roleIds.constFind(property);
    if (role != m_roleIds.cend())
        roles << role.value();
    const QModelIndex changed = QAbstractListModel::index(index);
    emit dataChanged(changed, changed, roles);
}

void QSListModel::set(int index, const QVariantMap &data)
{
    if (index < 0 || index > count())
        return;
    if (index == count()) {
        append(data);
        return;
    }

    QVariantMap row = m_storage.at(index).toMap();
    QList<int> roles;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const auto found = row.constFind(it.key());
        if (found != row.cend() && found.value() == it.value())
            continue;
        const auto role = m_roleIds.constFind(it.key());
        if (role != m_roleIds.cend())
            roles << role.value();
        row.insert(it.key(), it.value());
    }
    m_storage[index] = row;

    const QModelIndex changed = QAbstractListModel::index(index);
    emit dataChanged(changed, changed, roles);
}
