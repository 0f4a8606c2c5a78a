/*
 * Implements an editable table model whose rows come from script objects and whose columns say,
 * for each role, which row property or function supplies the value. The first row fixes the type
 * of each role in m_columnMetadata, and later rows and writes are checked against that record.
 * Edits to the column list touch only m_columns, while views go by m_columnCount, which
 * componentComplete() and updateColumns() bring up to date. Rows assigned before completion wait
 * in m_rows until then. The model also hands itself to a backup worker, run inline or on the
 * global thread pool, one backup at a time.
 */
#include "qmlkztablemodel.h"

#include "qmlkztablemodelbackupworker.h"
#include "qmlkztablemodelcolumn.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QThreadPool>

#include <algorithm>
#include <limits>

namespace {

const char kDisplayRole[] = "display";

bool isScriptValue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>();
}

// Tests for the exact type: a script object becomes a QVariantMap through toVariant(), whereas an
// array becomes a QVariantList and fails here.
bool isMap(const QVariant &value) { return value.metaType() == QMetaType::fromType<QVariantMap>(); }

} // namespace

QmlKZTableModel::QmlKZTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // backupPath is computed from the location and the file name, so a change of either one has to
    // be announced as a change of the path.
    connect(this, &QmlKZTableModel::backupLocationChanged, this,
            &QmlKZTableModel::backupPathChanged);
    connect(this, &QmlKZTableModel::backupFileChanged, this, &QmlKZTableModel::backupPathChanged);
}

QmlKZTableModel::~QmlKZTableModel() = default;

QVariant QmlKZTableModel::rows() const { return m_rows; }

void QmlKZTableModel::setRows(const QVariant &rows)
{
    // Only a script array may replace the rows: anything else, an object included, would
    // otherwise be read as an empty list and silently drop every row.
    if (!isScriptValue(rows) || !rows.value<QJSValue>().isArray()) {
        qmlWarning(this).nospace()
            << "setRows(): \"rows\" must be an array; actual type is " << rows.typeName();
        return;
    }
    // Conversion to plain variants lets assignRows() compare contents rather than script handles,
    // and gives the row checks the QVariantMap they look for.
    assignRows(rows.value<QJSValue>().toVariant().toList());
}

void QmlKZTableModel::assignRows(const QVariantList &rows)
{
    // Equal contents cause no reset and no signals, so views keep their state when the same rows
    // are assigned again.
    if (rows == m_rows)
        return;
    // Before completion the columns may still be arriving, so the rows are only stored: m_rowCount
    // stays as it is and nothing is signalled until componentComplete() publishes them.
    if (!m_completed) {
        m_rows = rows;
        return;
    }
    doSetRows(rows);
}

QQmlListProperty<QmlKZTableModelColumn> QmlKZTableModel::columns()
{
    return QQmlListProperty<QmlKZTableModelColumn>(this, nullptr, &appendColumn, &columnListCount,
                                                   &columnListAt, &clearColumnList, &replaceColumn,
                                                   &removeLastColumn);
}

int QmlKZTableModel::columnAsHeader() const { return m_columnAsHeader; }

void QmlKZTableModel::setColumnAsHeader(int columnAsHeader)
{
    if (columnAsHeader == m_columnAsHeader)
        return;
    // Declarations assign before the columns are published; those values are checked at
    // completion instead.
    if (m_completed && !isColumnAsHeaderInRange(columnAsHeader)) {
        warnColumnAsHeaderOutOfRange(columnAsHeader);
        return;
    }
    m_columnAsHeader = columnAsHeader;
    emit columnAsHeaderChanged(m_columnAsHeader);
}

// -1 stands for no header column. With 3 published columns the accepted values are -1, 0, 1 and 2.
bool QmlKZTableModel::isColumnAsHeaderInRange(int column) const
{
    return column >= -1 && column < m_columnCount;
}

void QmlKZTableModel::warnColumnAsHeaderOutOfRange(int column) const
{
    qmlWarning(this).nospace() << "Expected \"columnAsHeader\" to be in range [-1; "
                               << m_columnCount << "], but got " << column << ".";
}

// Withdraws the published columns but keeps both the rows and the list in m_columns. With a column
// count of 0, index() yields no valid cell. Since the metadata is gone as well, the next rows
// assigned are taken without validation and define the types anew.
void QmlKZTableModel::clearColumns()
{
    beginResetModel();
    m_columnMetadata.clear();
    m_columnRoleNames.clear();
    m_columnCount = 0;
    endResetModel();
    emit columnCountChanged();
    emit rowsChanged();
}

// Publishes the current state of m_columns, which is needed after the column list was edited on a
// completed model. Types are taken again from the existing first row; without rows the metadata
// stays empty until the first one arrives.
void QmlKZTableModel::updateColumns()
{
    beginResetModel();
    m_columnMetadata.clear();
    m_columnRoleNames.clear();
    m_columnCount = int(m_columns.size());
    if (m_rowCount > 0)
        fetchColumnMetadata();
    endResetModel();
    emit columnCountChanged();
    emit rowsChanged();
}

void QmlKZTableModel::appendRow(const QVariant &row)
{
    // The -1 is a placeholder that shows up only in warnings; the append operation skips the index
    // range check.
    if (!validateNewRow("appendRow()", row, -1, AppendRowOperation))
        return;
    doInsert(m_rowCount, row);
}

// The column metadata survives an emptied model, so rows added later must still fit the shape of
// the earlier first row.
void QmlKZTableModel::clear() { assignRows(QVariantList()); }

QVariant QmlKZTableModel::getRow(int rowIndex)
{
    if (!validateRowIndex("getRow()", "rowIndex", rowIndex))
        return QVariant();
    return m_rows.at(rowIndex);
}

void QmlKZTableModel::insertRow(int rowIndex, const QVariant &row)
{
    // The set operation accepts indexes from 0 to m_rowCount inclusive, so inserting at m_rowCount
    // appends.
    if (!validateNewRow("insertRow()", row, rowIndex, SetRowOperation))
        return;
    doInsert(rowIndex, row);
}

void QmlKZTableModel::moveRow(int fromRowIndex, int toRowIndex, int rows)
{
    if (fromRowIndex == toRowIndex) {
        qmlWarning(this).nospace()
            << "moveRow(): \"fromRowIndex\" cannot be equal to \"toRowIndex\"";
        return;
    }
    if (rows <= 0) {
        qmlWarning(this).nospace() << "moveRow(): \"rows\" is less than or equal to 0";
        return;
    }
    if (!validateRowIndex("moveRow()", "fromRowIndex", fromRowIndex)
        || !validateRowIndex("moveRow()", "toRowIndex", toRowIndex))
        return;
    // Summed in 64 bits because a very large "rows" coming from script would overflow int and
    // could slip past the comparison.
    const qint64 fromEnd = qint64(fromRowIndex) + rows;
    if (fromEnd > m_rowCount) {
        qmlWarning(this).nospace()
            << "moveRow(): \"fromRowIndex\" (" << fromRowIndex << ") + \"rows\" (" << rows
            << ") = " << fromEnd << ", which is greater than rowCount() of " << m_rowCount;
        return;
    }
    // toRowIndex is where the first moved row ends up, so the whole block has to fit from there.
    // With 5 rows, moving 3 rows to index 3 would end at 6 and is refused.
    const qint64 toEnd = qint64(toRowIndex) + rows;
    if (toEnd > m_rowCount) {
        qmlWarning(this).nospace()
            << "moveRow(): \"toRowIndex\" (" << toRowIndex << ") + \"rows\" (" << rows
            << ") = " << toEnd << ", which is greater than rowCount() of " << m_rowCount;
        return;
    }

    // beginMoveRows() wants the row before which the block lands, counted before the move. Moving
    // 2 rows from 1 to 3 therefore passes 3 + 2 = 5, while moving up passes toRowIndex unchanged.
    const int destination = toRowIndex > fromRowIndex ? toRowIndex + rows : toRowIndex;
    if (!beginMoveRows(QModelIndex(), fromRowIndex, fromRowIndex + rows - 1, QModelIndex(),
                       destination))
        return;
    // The rotation swaps the block with the rows it passes over. With rows a b c d e, moving 2
    // rows from 1 to 3 rotates positions 1 to 4 around position 3 and gives a d e b c, so b now
    // sits at index 3.
    const auto begin = m_rows.begin();
    if (fromRowIndex < toRowIndex)
        std::rotate(begin + fromRowIndex, begin + fromRowIndex + rows, begin + toRowIndex + rows);
    else
        std::rotate(begin + toRowIndex, begin + fromRowIndex, begin + fromRowIndex + rows);
    endMoveRows();
}

void QmlKZTableModel::removeRow(int rowIndex, int rows)
{
    if (!validateRowIndex("removeRow()", "rowIndex", rowIndex))
        return;
    if (rows <= 0) {
        qmlWarning(this).nospace() << "removeRow(): \"rows\" is less than or equal to zero";
        return;
    }
    // The 64-bit sum keeps a huge "rows" from overflowing. Removing 2 rows at index 3 of 5 is
    // allowed because 3 + 2 does not exceed 5.
    if (qint64(rowIndex) + rows > m_rowCount) {
        qmlWarning(this).nospace()
            << "removeRow(): \"rows\" " << rows << " exceeds available rowCount() of " << m_rowCount
            << " when removing from \"rowIndex\" " << rowIndex;
        return;
    }
    // Qt takes an inclusive last row here, whereas the erase() below takes an exclusive end, hence
    // the - 1 in just one of them.
    beginRemoveRows(QModelIndex(), rowIndex, rowIndex + rows - 1);
    m_rows.erase(m_rows.begin() + rowIndex, m_rows.begin() + rowIndex + rows);
    m_rowCount -= rows;
    endRemoveRows();
    emit rowCountChanged();
}

void QmlKZTableModel::setRow(int rowIndex, const QVariant &row)
{
    if (!validateNewRow("setRow()", row, rowIndex, SetRowOperation))
        return;
    // An index equal to the row count passed validation and means one past the end, so it becomes
    // an insertion; writing to m_rows there would be out of bounds.
    if (rowIndex == m_rowCount) {
        doInsert(rowIndex, row);
        return;
    }
    m_rows[rowIndex] = scriptRowToVariant(row);
    // The empty role list tells views that any role may have changed. Without columns there is no
    // valid cell to name, so nothing is emitted.
    if (m_columnCount > 0)
        emit dataChanged(index(rowIndex, 0), index(rowIndex, m_columnCount - 1), {});
}

// Looks up the column whose display role reads the given row property. Keys are Qt::UserRole +
// column, so a match under key 258 is column 2, Qt::UserRole being 256.
int QmlKZTableModel::getColumnByRole(const QString &role) const
{
    const QString name = QString::fromUtf8(role.toLocal8Bit());
    for (auto it = m_columnRoleNames.cbegin(); it != m_columnRoleNames.cend(); ++it) {
        if (it.value() == name)
            return it.key() - Qt::UserRole;
    }
    return -1 - Qt::UserRole;
}

QString QmlKZTableModel::getRoleByColumn(int col) const
{
    // The upper bound keeps Qt::UserRole + col from overflowing int. A column whose display role
    // is a function, or has no metadata, yields an empty string.
    if (col < 0 || col > std::numeric_limits<int>::max() - Qt::UserRole)
        return QString();
    return m_columnRoleNames.value(Qt::UserRole + col);
}

QVariant QmlKZTableModel::data(const QModelIndex &index, const QString &role) const
{
    const int number = roleNumber(role);
    if (number < 0)
        return QVariant();
    return data(index, number);
}

bool QmlKZTableModel::setData(const QModelIndex &index, const QString &role, const QVariant &value)
{
    const int number = roleNumber(role);
    if (number < 0)
        return false;
    return setData(index, value, number);
}

// Returns an invalid index for anything outside the published counts, so callers can pass
// unchecked numbers on to data() and have them rejected there by isInRange().
QModelIndex QmlKZTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return QModelIndex();
    return createIndex(row, column);
}

int QmlKZTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int QmlKZTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

// Translates the role number to its name, then finds out from the column's metadata whether the
// value is a property of the row or comes from calling the column's getter.
QVariant QmlKZTableModel::data(const QModelIndex &index, int role) const
{
    if (!isInRange(index))
        return QVariant();
    const QString roleName = QString::fromLatin1(m_roleNames.value(role));
    const ColumnMetadata metadata = metadataAt(index.column());
    const auto roleData = metadata.constFind(roleName);
    if (roleData == metadata.cend()) {
        qmlWarning(this).nospace()
            << "data(): no role named " << qUtf8Printable(roleName) << " at column index "
            << index.column()
            << ". The available roles for that column are: " << supportedRoles(metadata);
        return QVariant();
    }
    // For a string role, name holds the row property to read, which need not equal the role name:
    // a display role bound to "price" reads the row's "price".
    if (roleData->isStringRole)
        return m_rows.at(index.row()).toMap().value(roleData->name);

    // The published column count can exceed the list after a column was removed or destroyed, so
    // the lookup may come back null.
    const QmlKZTableModelColumn *column = columnAt(index.column());
    if (!column)
        return QVariant();
    QJSValue getter = column->getterAtRole(roleName);
    if (!getter.isCallable())
        return QVariant();
    return getter.call({ scriptIndex(index) }).toVariant();
}

bool QmlKZTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!isInRange(index))
        return false;
    const int row = index.row();
    const int column = index.column();
    const QString roleName = QString::fromLatin1(m_roleNames.value(role));
    const ColumnMetadata metadata = metadataAt(column);
    const auto roleData = metadata.constFind(roleName);
    if (roleData == metadata.cend()) {
        qmlWarning(this).nospace()
            << "setData(): no role named \"" << qUtf8Printable(roleName) << "\" at column index "
            << column << ". The available roles for that column are: " << supportedRoles(metadata);
        return false;
    }

    if (value.userType() != roleData->type) {
        const QMetaType type(roleData->type);
        if (!value.canConvert(type)) {
            qmlWarning(this).nospace()
                << "setData(): the value " << value << " set at row " << row << " column " << column
                << " with role " << roleName << " cannot be converted to " << roleData->typeName;
            return false;
        }
        QVariant converted = value;
        if (!converted.convert(type)) {
            qmlWarning(this).nospace() << "setData(): failed converting value " << value
                                       << " set at row " << row << " column " << column
                                       << " with role " << roleName << " to " << roleData->typeName;
            return false;
        }
    }

    if (roleData->isStringRole) {
        // The row is held inside a QVariant, so it is copied out as a map, changed and put back;
        // changing the temporary alone would leave m_rows untouched.
        QVariantMap rowMap = m_rows.at(row).toMap();
        rowMap.insert(roleData->name, value);
        m_rows[row] = rowMap;
    } else if (const QmlKZTableModelColumn *columnObject = columnAt(column)) {
        QJSValue setter = columnObject->setterAtRole(roleName);
        QQmlEngine *engine = qmlEngine(this);
        if (setter.isCallable() && engine)
            setter.call({ scriptIndex(index), engine->toScriptValue(value) });
    }

    emit dataChanged(index, index, { role });
    // Function getters in other columns may compute their value from this row, so the same role is
    // announced across the whole row as well.
    emitRowChanged(row, { role });
    // Vertical headers show the cells of this column, so a changed cell changes the header text of
    // its row.
    if (m_columnAsHeader != -1 && m_columnAsHeader == column)
        emit headerDataChanged(Qt::Vertical, row, row);
    return true;
}

QVariant QmlKZTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section outside the rows gives an invalid index here, for which data() returns an empty
    // variant.
    if (orientation == Qt::Vertical && m_columnAsHeader != -1)
        return data(index(section, m_columnAsHeader), Qt::DisplayRole);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QHash<int, QByteArray> QmlKZTableModel::roleNames() const { return m_roleNames; }

void QmlKZTableModel::classBegin() { }

// Ends the declaration phase. m_completed is raised first, so rows assigned by handlers of the
// signals sent below are published directly, and the size of m_columns is passed along so that
// rows and columns appear together.
void QmlKZTableModel::componentComplete()
{
    m_completed = true;
    doSetRows(m_rows, int(m_columns.size()));
    // A declared header column is checked once the columns are published; one outside them
    // is dropped rather than ever used as a column index.
    if (!isColumnAsHeaderInRange(m_columnAsHeader)) {
        warnColumnAsHeaderOutOfRange(m_columnAsHeader);
        m_columnAsHeader = -1;
        emit columnAsHeaderChanged(m_columnAsHeader);
    }
}

// Reads the object from the engine's root context at each call. The result is null without a
// context or engine, and also when the property is unset or holds another type.
TundoFileUtils *QmlKZTableModel::fileUtils() const
{
    const QQmlContext *context = QQmlEngine::contextForObject(this);
    if (!context || !context->engine())
        return nullptr;
    const QVariant property
        = context->engine()->rootContext()->contextProperty(QStringLiteral("fileUtils"));
    return qobject_cast<TundoFileUtils *>(property.value<QObject *>());
}

// Replaces all rows in one model reset. A negative publishedColumnCount leaves the published
// column count alone.
void QmlKZTableModel::doSetRows(const QVariantList &rows, int publishedColumnCount)
{
    if (m_columns.isEmpty()) {
        if (!m_rows.isEmpty())
            qmlInfo(this).nospace() << "No TableModelColumns were set; model will be empty";
        return;
    }

    // Without metadata there is no shape to compare with, so these rows are accepted and the first
    // of them defines it. Otherwise all rows are validated before the reset starts, and a single
    // bad row leaves the model as it was.
    const bool firstRows = m_columnMetadata.isEmpty();
    if (!firstRows) {
        for (int i = 0; i < rows.size(); ++i) {
            if (!validateNewRow("setRows()", rows.at(i), i, SetRowsOperation))
                return;
        }
    }

    const int oldRowCount = m_rowCount;
    const int oldColumnCount = m_columnCount;
    beginResetModel();
    // Completion publishes the columns in the same reset as the rows.
    if (publishedColumnCount >= 0)
        m_columnCount = publishedColumnCount;
    m_rows = rows;
    m_rowCount = int(rows.size());
    // Must follow the assignment to m_rows, because the metadata is read from the first stored
    // row.
    if (firstRows && !rows.isEmpty())
        fetchColumnMetadata();
    endResetModel();

    // Property signals wait until the reset has ended, so handlers that read the model find it
    // consistent.
    if (m_columnCount != oldColumnCount)
        emit columnCountChanged();
    emit rowsChanged();
    if (m_rowCount != oldRowCount)
        emit rowCountChanged();
}

// Expects an index and row that validateNewRow() has accepted; nothing is checked again here.
void QmlKZTableModel::doInsert(int rowIndex, const QVariant &row)
{
    beginInsertRows(QModelIndex(), rowIndex, rowIndex);
    m_rows.insert(rowIndex, scriptRowToVariant(row));
    ++m_rowCount;
    // The row has to be stored by now: if it is the first one, fetchColumnMetadata() takes the
    // types from it.
    if (m_columnMetadata.isEmpty())
        fetchColumnMetadata();
    endInsertRows();
    emit rowCountChanged();
}

// Probes each supported role of each listed column against the first row. The results sit in
// m_columnMetadata at the column's own position, so an entry is appended even for a column where
// no role was found.
void QmlKZTableModel::fetchColumnMetadata()
{
    const QMap<int, QString> roles = QmlKZTableModelColumn::supportedRoleNames();
    m_columnMetadata.clear();
    for (int column = 0; column < m_columns.size(); ++column) {
        ColumnMetadata metadata;
        for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
            const ColumnRoleMetadata roleData = fetchColumnRoleData(role.value(), column);
            // Type 0 is that of an invalid variant, as when the first row lacks the property. Such
            // a role is left out, and data() then reports it as missing for the column.
            if (roleData.type == 0)
                continue;
            metadata.insert(role.value(), roleData);
            m_roleNames.insert(role.key(), role.value().toLatin1());
        }
        m_columnMetadata.append(metadata);

        // Records which row property the column displays, for getColumnByRole() and
        // getRoleByColumn(). A function getter has no property name, so the column gets an empty
        // string.
        const ColumnRoleMetadata display = metadata.value(QLatin1String(kDisplayRole));
        m_columnRoleNames.insert(Qt::UserRole + column,
                                 display.isStringRole ? display.name : QString());
    }
}

// Determines how one role is served and which type it has, using the first row as the sample. A
// result whose type is still 0 means the role is absent or could not be resolved.
QmlKZTableModel::ColumnRoleMetadata QmlKZTableModel::fetchColumnRoleData(const QString &roleName,
                                                                         int column)
{
    ColumnRoleMetadata roleData;
    const QmlKZTableModelColumn *columnObject = columnAt(column);
    if (!columnObject || m_rows.isEmpty())
        return roleData;
    QJSValue getter = columnObject->getterAtRole(roleName);
    if (getter.isUndefined())
        return roleData;

    // A property name can only be looked up in a map, so a first row that is an array cannot serve
    // a string role.
    const QVariant firstRow = m_rows.first();
    if (getter.isString()) {
        if (!isMap(firstRow)) {
            qmlWarning(this).nospace()
                << "expected row for role " << roleName << " of TableModelColumn at index "
                << column << " to be a simple object, but it's " << firstRow.typeName()
                << " instead: " << firstRow;
            return roleData;
        }
        const QVariant value = firstRow.toMap().value(getter.toString());
        roleData.isStringRole = true;
        roleData.name = getter.toString();
        roleData.type = value.userType();
        roleData.typeName = QString::fromLatin1(value.typeName());
        return roleData;
    }

    if (getter.isCallable()) {
        QQmlEngine *engine = qmlEngine(this);
        if (!engine)
            return roleData;
        // The getter is really called once for row 0 just to learn its result type. createIndex()
        // makes the index without the range check of index(), so the probe does not depend on the
        // published counts.
        const QVariant value
            = getter.call({ engine->toScriptValue(createIndex(0, column)) }).toVariant();
        roleData.type = value.userType();
        roleData.typeName = QString::fromLatin1(value.typeName());
        return roleData;
    }

    qmlWarning(this).nospace() << "TableModelColumn role for column at index " << column
                               << " must be either a string or a function; actual type is: "
                               << qUtf8Printable(getter.toString());
    return roleData;
}

bool QmlKZTableModel::validateNewRow(const char *functionName, const QVariant &row, int rowIndex,
                                     NewRowOperationFlag operation) const
{
    // Rows that are no objects are refused before the first row too: the first row is the
    // shape every later row is checked against.
    if (operation != SetRowsOperation && !validateRowType(functionName, row))
        return false;
    if (operation == SetRowOperation) {
        if (rowIndex < 0) {
            qmlWarning(this).nospace() << functionName << ": \"rowIndex\" cannot be negative";
            return false;
        }
        if (rowIndex > m_rowCount) {
            qmlWarning(this).nospace() << functionName << ": \"rowIndex\" " << rowIndex
                                       << " is greater than rowCount() of " << m_rowCount;
            return false;
        }
    }
    // No first row has set the types yet, so there is nothing further to compare; an inserted row
    // will define them in doInsert().
    if (m_columnMetadata.isEmpty())
        return true;

    // Rows from setRows() were already converted as part of the whole array; single rows still
    // hold a script value.
    const QVariant rowVariant = operation == SetRowsOperation ? row : scriptRowToVariant(row);
    if (!isMap(rowVariant)) {
        qmlWarning(this).nospace() << functionName << ": row manipulation functions "
                                   << "do not support complex rows (row index: " << rowIndex << ")";
        return false;
    }
    const QVariantMap rowMap = rowVariant.toMap();
    // Only too few properties are refused, extra ones are harmless: with 3 columns, a row with 2
    // properties fails and one with 5 goes on to the checks by name.
    if (rowMap.size() < m_columnCount) {
        qmlWarning(this).nospace() << functionName << ": expected " << m_columnCount
                                   << " columns, but only got " << rowMap.size();
        return false;
    }

    const QMap<int, QString> roles = QmlKZTableModelColumn::supportedRoleNames();
    for (int column = 0; column < m_columns.size(); ++column) {
        const QmlKZTableModelColumn *columnObject = m_columns.at(column);
        const ColumnMetadata metadata = metadataAt(column);
        for (const QString &roleName : roles) {
            if (columnObject->getterAtRole(roleName).isUndefined())
                continue;
            const auto roleData = metadata.constFind(roleName);
            // Function roles do not name a property to check, and a role the first row could not
            // type has nothing to compare with.
            if (roleData == metadata.cend() || !roleData->isStringRole)
                continue;
            if (!rowMap.contains(roleData->name)) {
                qmlWarning(this).nospace()
                    << functionName << ": expected a property named " << roleData->name
                    << " in row at index " << rowIndex << ", but couldn't find one";
                return false;
            }
            const QVariant value = rowMap.value(roleData->name);
            if (value.userType() == roleData->type)
                continue;
            // canConvert() judges the types alone, while convert() tries the actual value. Text
            // "abc" for an int property passes the first test, since strings can convert to int,
            // and is refused by the second.
            const QMetaType type(roleData->type);
            if (!value.canConvert(type)) {
                qmlWarning(this).nospace()
                    << functionName << ": expected the property named " << roleData->name
                    << " to be of type " << roleData->typeName << ", but got "
                    << QString::fromLatin1(value.typeName()) << " instead";
                return false;
            }
            // Works on a copy because convert() alters the variant even when it fails.
            QVariant converted = value;
            if (!converted.convert(type)) {
                qmlWarning(this).nospace()
                    << functionName << ": failed converting value " << value << " set at column "
                    << column << " with role " << roleName << " to " << roleData->typeName;
                return false;
            }
        }
    }
    return true;
}

bool QmlKZTableModel::validateRowType(const char *functionName, const QVariant &row) const
{
    if (!row.canConvert<QJSValue>()) {
        qmlWarning(this).nospace()
            << functionName << ": expected \"row\" argument to be a QJSValue,"
            << " but got " << row.typeName() << " instead:\n"
            << row;
        return false;
    }
    const QJSValue value = row.value<QJSValue>();
    if (!value.isObject() && !value.isArray()) {
        qmlWarning(this).nospace() << functionName << ": expected \"row\" argument "
                                   << "to be an object or array, but got:\n"
                                   << qUtf8Printable(value.toString());
        return false;
    }
    return true;
}

// Accepts only existing rows, 0 to m_rowCount - 1. This is stricter than the check in
// validateNewRow(), which also allows the position just past the end.
bool QmlKZTableModel::validateRowIndex(const char *functionName, const char *argumentName,
                                       int index) const
{
    if (index < 0) {
        qmlWarning(this).nospace()
            << functionName << ": \"" << argumentName << "\" cannot be negative";
        return false;
    }
    if (index >= m_rowCount) {
        qmlWarning(this).nospace() << functionName << ": \"" << argumentName << "\" " << index
                                   << " is greater than or equal to rowCount() of " << m_rowCount;
        return false;
    }
    return true;
}

// Guards the unchecked m_rows.at() calls in data() and setData(); it has to be tested against the
// current counts because an index may outlive the row it was made for.
bool QmlKZTableModel::isInRange(const QModelIndex &index) const
{
    return index.isValid() && index.row() >= 0 && index.row() < m_rowCount && index.column() >= 0
        && index.column() < m_columnCount;
}

QmlKZTableModelColumn *QmlKZTableModel::columnAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : nullptr;
}

// A column whose metadata was never gathered (the column list changed since) has no roles.
QmlKZTableModel::ColumnMetadata QmlKZTableModel::metadataAt(int column) const
{
    return m_columnMetadata.value(column);
}

QStringList QmlKZTableModel::supportedRoles(const ColumnMetadata &metadata)
{
    QStringList names;
    for (const QString &roleName : QmlKZTableModelColumn::supportedRoleNames()) {
        if (metadata.contains(roleName))
            names.append(roleName);
    }
    return names;
}

// Searches by value because the table is keyed by number. The -1 result lets the overloads taking
// a role name fail quietly, without the warning that the numeric ones print.
int QmlKZTableModel::roleNumber(const QString &role) const
{
    const QByteArray name = role.toUtf8();
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

QJSValue QmlKZTableModel::scriptIndex(const QModelIndex &index) const
{
    QQmlEngine *engine = qmlEngine(this);
    // Without an engine no script object can be built, so the getter or setter would receive
    // undefined.
    return engine ? engine->toScriptValue(index) : QJSValue();
}

// Plain variants pass through unchanged, so the function may be applied to a row that was
// converted earlier.
QVariant QmlKZTableModel::scriptRowToVariant(const QVariant &row)
{
    return isScriptValue(row) ? row.value<QJSValue>().toVariant() : row;
}

void QmlKZTableModel::emitRowChanged(int row, const QList<int> &roles)
{
    if (m_columnCount > 0)
        emit dataChanged(index(row, 0), index(row, m_columnCount - 1), roles);
}

// When destroyed() arrives only the QObject part of the column is left, so it can be matched by
// address but not cast back. Every entry for it goes, which covers a column listed twice. The
// published count stays as it is, one reason why columnAt() can return null.
void QmlKZTableModel::onColumnDestroyed(QObject *column)
{
    m_columns.removeIf([column](const QmlKZTableModelColumn *listed) {
        return static_cast<const QObject *>(listed) == column;
    });
}

void QmlKZTableModel::appendColumn(QQmlListProperty<QmlKZTableModelColumn> *property,
                                   QmlKZTableModelColumn *column)
{
    if (!column)
        return;
    // QML passes only the list property to these static functions; its object field carries the
    // model given in columns().
    auto *model = static_cast<QmlKZTableModel *>(property->object);
    model->watchColumn(column);
    model->m_columns.append(column);
}

qsizetype QmlKZTableModel::columnListCount(QQmlListProperty<QmlKZTableModelColumn> *property)
{
    return static_cast<QmlKZTableModel *>(property->object)->m_columns.size();
}

QmlKZTableModelColumn *
QmlKZTableModel::columnListAt(QQmlListProperty<QmlKZTableModelColumn> *property, qsizetype index)
{
    const auto &columns = static_cast<QmlKZTableModel *>(property->object)->m_columns;
    return index >= 0 && index < columns.size() ? columns.at(index) : nullptr;
}

// Empties the list only; published count and metadata remain until updateColumns() or
// clearColumns() runs. The destroyed() connections remain too, harmlessly, since a column no
// longer listed matches nothing in onColumnDestroyed().
void QmlKZTableModel::clearColumnList(QQmlListProperty<QmlKZTableModelColumn> *property)
{
    static_cast<QmlKZTableModel *>(property->object)->m_columns.clear();
}

void QmlKZTableModel::replaceColumn(QQmlListProperty<QmlKZTableModelColumn> *property,
                                    qsizetype index, QmlKZTableModelColumn *column)
{
    auto *model = static_cast<QmlKZTableModel *>(property->object);
    // A null column is ignored, as in appendColumn(), which keeps null entries out of m_columns;
    // validateNewRow() dereferences the entries without a test.
    if (!column || index < 0 || index >= model->m_columns.size())
        return;
    model->watchColumn(column);
    model->m_columns[index] = column;
}

void QmlKZTableModel::removeLastColumn(QQmlListProperty<QmlKZTableModelColumn> *property)
{
    auto &columns = static_cast<QmlKZTableModel *>(property->object)->m_columns;
    if (!columns.isEmpty())
        columns.removeLast();
}

// QML owns the columns; one destroyed while listed must not leave a dangling entry.
void QmlKZTableModel::watchColumn(QmlKZTableModelColumn *column)
{
    // The unique connection keeps a column that is listed twice, or removed and added again, from
    // being connected more than once.
    connect(column, &QObject::destroyed, this, &QmlKZTableModel::onColumnDestroyed,
            Qt::UniqueConnection);
}

bool QmlKZTableModel::backupInProgress() const { return m_backupInProgress; }

TundoFileUtils::StorageLocation QmlKZTableModel::backupLocation() const { return m_backupLocation; }

void QmlKZTableModel::setBackupLocation(TundoFileUtils::StorageLocation location)
{
    if (location == m_backupLocation)
        return;
    m_backupLocation = location;
    emit backupLocationChanged();
}

QString QmlKZTableModel::backupFile() const { return m_backupFile; }

void QmlKZTableModel::setBackupFile(const QString &file)
{
    if (file == m_backupFile)
        return;
    m_backupFile = file;
    emit backupFileChanged();
}

QString QmlKZTableModel::backupPath() const { return backupPathWith(fileUtils()); }

// The path does not depend on which file utilities object answers; a model outside an engine
// still knows where its backup goes.
QString QmlKZTableModel::backupPathWith(const TundoFileUtils *files) const
{
    if (files)
        return files->storageLocation(m_backupLocation) + m_backupFile;
    return TundoFileUtils().storageLocation(m_backupLocation) + m_backupFile;
}

// Refuses to start while another backup runs, without a file name, when the target exists and may
// not be replaced, or without the fileUtils object. Each refusal only warns: backupFailed() is not
// emitted and the progress flag stays down.
void QmlKZTableModel::backup(int currentRow, const QString &currentField,
                             bool replaceExistingBackup, bool asynchronous)
{
    if (m_backupInProgress) {
        qmlWarning(this).nospace()
            << "backup(): can not perform backup because a previous backup is still "
               "in progress.";
        return;
    }
    if (m_backupFile.isEmpty()) {
        qmlWarning(this).nospace() << "backup(): can not perform backup when no backupFile is set.";
        return;
    }
    TundoFileUtils *files = fileUtils();
    const QString path = backupPathWith(files);
    // Uses a local utilities object, so the existence check works even when the context object is
    // missing.
    if (!replaceExistingBackup && TundoFileUtils().existsFile(path)) {
        qmlWarning(this).nospace()
            << "backup(): can not perform backup because the file already exists. "
               "Use the replaceExistingBackup parameter to overwrite the previous "
               "backup.";
        return;
    }
    if (!files) {
        qmlWarning(this).nospace()
            << "backup(): can not perform backup because the fileUtils context "
               "object is not available.";
        return;
    }

    auto *worker = new QmlKZTableModelBackupWorker(this, path, currentRow, currentField);
    // Raised before the worker starts, so a second call is turned away, and the failure mark of
    // the previous run is wiped before this run can set its own.
    m_backupInProgress = true;
    m_backupFailed = false;
    emit backupInProgressChanged();

    connect(worker, &QmlKZTableModelBackupWorker::backupFailed, this,
            &QmlKZTableModel::onBackupFailed);
    // Run inline on the model's own thread, the worker's failure signal is delivered directly, so
    // m_backupFailed is already settled when finishBackup() reads it.
    if (!asynchronous) {
        worker->run();
        delete worker;
        finishBackup();
        return;
    }

    // Connected for the pooled run only, because the inline path calls finishBackup() itself.
    // Signals sent from the pool thread are queued to the model's thread, so the flags are changed
    // there and need no lock.
    connect(worker, &QmlKZTableModelBackupWorker::backupFinished, this,
            &QmlKZTableModel::onAsyncBackupFinished);
    // The pool deletes the worker on its own thread; it must not belong to the GUI thread then.
    worker->setAutoDelete(true);
    worker->moveToThread(nullptr);
    // Has to come last: once started, the worker may finish and be deleted at any moment, so it
    // must not be touched after this line.
    QThreadPool::globalInstance()->start(worker, 0);
}

void QmlKZTableModel::onAsyncBackupFinished() { finishBackup(); }

void QmlKZTableModel::onBackupFailed() { m_backupFailed = true; }

// Common end of both paths. The flag drops before the signals go out, so a handler may start the
// next backup at once.
void QmlKZTableModel::finishBackup()
{
    m_backupInProgress = false;
    emit backupInProgressChanged();
    if (m_backupFailed)
        emit backupFailed(backupPath());
}
