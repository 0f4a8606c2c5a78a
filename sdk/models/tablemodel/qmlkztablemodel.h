/*
 * Keeps table rows as a list of variants and presents them through the QAbstractTableModel
 * interface, with extra invokable methods that let QML address rows by number and roles by name.
 * Columns arrive as objects through the default property, whose list callbacks are the static
 * functions near the end of the class, and each column has a hash of metadata keyed by role name.
 * The QML engine drives construction through classBegin() and componentComplete(). A backup works
 * on a copy taken through rows(), and its outcome comes back through the private slots.
 */
#pragma once

#include "tundofileutils.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QJSValue>
#include <QList>
#include <QMap>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QVariant>

// A forward declaration is enough here, because this header uses the type only through pointers
// and as a template argument.
class QmlKZTableModelColumn;

// A table model for QML views whose rows are plain script objects and whose columns say, role
// by role, which row property or script function supplies a cell's value. New rows are checked
// against the shape of the first row the column metadata was gathered from, and all rows can be
// backed up to a JSON file.
class QmlKZTableModel : public QAbstractTableModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_CLASSINFO("DefaultProperty", "columns")
    Q_PROPERTY(int columnCount READ columnCount NOTIFY columnCountChanged FINAL)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged FINAL)
    Q_PROPERTY(QVariant rows READ rows WRITE setRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QQmlListProperty<QmlKZTableModelColumn> columns READ columns CONSTANT FINAL)
    Q_PROPERTY(int columnAsHeader READ columnAsHeader WRITE setColumnAsHeader NOTIFY
                   columnAsHeaderChanged FINAL)
    Q_PROPERTY(bool backupInProgress READ backupInProgress NOTIFY backupInProgressChanged FINAL)
    Q_PROPERTY(TundoFileUtils::StorageLocation backupLocation READ backupLocation WRITE
                   setBackupLocation NOTIFY backupLocationChanged FINAL)
    Q_PROPERTY(
        QString backupFile READ backupFile WRITE setBackupFile NOTIFY backupFileChanged FINAL)
    Q_PROPERTY(QString backupPath READ backupPath NOTIFY backupPathChanged FINAL)

public:
    // What the model knows of one role of one column, learnt from the first row.
    struct ColumnRoleMetadata
    {
        // Separates the two kinds of getter a column accepts: a string naming a row property, or a
        // function.
        bool isStringRole = false;
        QString name;
        // Zero equals QMetaType::UnknownType, so an entry that was never filled in names no type.
        int type = 0;
        QString typeName;
    };

    // Tells validateNewRow() which kind of change the row comes from; insertRow() has no value of
    // its own here.
    enum NewRowOperationFlag {
        SetRowOperation,
        SetRowsOperation,
        AppendRowOperation,
    };

    explicit QmlKZTableModel(QObject *parent = nullptr);
    ~QmlKZTableModel() override;

    // The backup worker calls toList() on this result, so a value that can't be converted to a
    // list would be saved as an empty modelData array.
    QVariant rows() const;
    void setRows(const QVariant &rows);

    // The property is CONSTANT, so bindings on it are not evaluated again when columns are added
    // or removed; columnCount is the property that has a change signal.
    QQmlListProperty<QmlKZTableModelColumn> columns();

    int columnAsHeader() const;
    void setColumnAsHeader(int columnAsHeader);

    bool backupInProgress() const;
    TundoFileUtils::StorageLocation backupLocation() const;
    void setBackupLocation(TundoFileUtils::StorageLocation location);
    QString backupFile() const;
    void setBackupFile(const QString &file);
    QString backupPath() const;

    Q_INVOKABLE void clearColumns();
    Q_INVOKABLE void updateColumns();
    Q_INVOKABLE void appendRow(const QVariant &row);
    Q_INVOKABLE void clear();
    Q_INVOKABLE QVariant getRow(int rowIndex);
    // Together with moveRow() and removeRow() this hides the non-virtual QAbstractItemModel
    // functions of the same names. Calls through a base class pointer still reach the base
    // versions, which take parent indexes.
    Q_INVOKABLE void insertRow(int rowIndex, const QVariant &row);
    // The last argument is a count, so moveRow(4, 0) asks for one row and moveRow(4, 0, 2) for
    // two.
    Q_INVOKABLE void moveRow(int fromRowIndex, int toRowIndex, int rows = 1);
    Q_INVOKABLE void removeRow(int rowIndex, int rows = 1);
    Q_INVOKABLE void setRow(int rowIndex, const QVariant &row);
    Q_INVOKABLE int getColumnByRole(const QString &role) const;
    Q_INVOKABLE QString getRoleByColumn(int col) const;
    Q_INVOKABLE QVariant data(const QModelIndex &index, const QString &role) const;
    // The argument order differs from the virtual overload below: here the role comes before the
    // value, there the value comes before the role.
    Q_INVOKABLE bool setData(const QModelIndex &index, const QString &role, const QVariant &value);
    // The row and field are saved beside the rows as currentRow and currentField. With the
    // defaults the write is asynchronous, so its result is not known when the call returns.
    Q_INVOKABLE void backup(int currentRow, const QString &currentField,
                            bool replaceExistingBackup = true, bool asynchronous = true);

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    // The defaulted parent lets the rowCount property use this override as its READ function;
    // columnCount() relies on the same thing.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // QML delegates refer to roles by these names, while C++ views use the numbers.
    QHash<int, QByteArray> roleNames() const override;

    // The engine calls this before it assigns the properties and componentComplete() after it has
    // assigned them. A model created directly in C++ gets neither call unless the caller makes it.
    void classBegin() override;
    void componentComplete() override;

signals:
    void columnCountChanged();
    void rowCountChanged();
    void rowsChanged();
    void columnAsHeaderChanged(int columnAsHeader);
    void backupInProgressChanged();
    void backupLocationChanged();
    void backupFileChanged();
    void backupPathChanged();
    // A backup could not be written; the previous backup file, if any, is left as it was.
    void backupFailed(const QString &backupPath);

private slots:
    void onAsyncBackupFinished();
    void onBackupFailed();
    // Takes the type that QObject::destroyed() passes. When that signal is sent the derived part
    // of the column is already gone, so the pointer may be compared by address but not used as a
    // column.
    void onColumnDestroyed(QObject *column);

private:
    using ColumnMetadata = QHash<QString, ColumnRoleMetadata>;

    TundoFileUtils *fileUtils() const;
    QString backupPathWith(const TundoFileUtils *files) const;
    void finishBackup();

    void assignRows(const QVariantList &rows);
    // No real column count is negative, so -1 can stand for a count that was not given.
    void doSetRows(const QVariantList &rows, int publishedColumnCount = -1);
    void doInsert(int rowIndex, const QVariant &row);
    void fetchColumnMetadata();
    ColumnRoleMetadata fetchColumnRoleData(const QString &roleName, int column);
    // Being const, the check cannot alter the rows itself; the caller has to act on a false
    // result.
    bool validateNewRow(const char *functionName, const QVariant &row, int rowIndex,
                        NewRowOperationFlag operation) const;
    bool validateRowType(const char *functionName, const QVariant &row) const;
    bool validateRowIndex(const char *functionName, const char *argumentName, int index) const;

    bool isInRange(const QModelIndex &index) const;
    bool isColumnAsHeaderInRange(int column) const;
    void warnColumnAsHeaderOutOfRange(int column) const;
    QmlKZTableModelColumn *columnAt(int column) const;
    void watchColumn(QmlKZTableModelColumn *column);
    ColumnMetadata metadataAt(int column) const;
    static QStringList supportedRoles(const ColumnMetadata &metadata);
    int roleNumber(const QString &role) const;
    QJSValue scriptIndex(const QModelIndex &index) const;
    static QVariant scriptRowToVariant(const QVariant &row);
    void emitRowChanged(int row, const QList<int> &roles);

    // The list callbacks are static because QQmlListProperty stores plain function pointers; each
    // one is handed the property and has to find its model through it.
    static void appendColumn(QQmlListProperty<QmlKZTableModelColumn> *property,
                             QmlKZTableModelColumn *column);
    static qsizetype columnListCount(QQmlListProperty<QmlKZTableModelColumn> *property);
    static QmlKZTableModelColumn *columnListAt(QQmlListProperty<QmlKZTableModelColumn> *property,
                                               qsizetype index);
    static void clearColumnList(QQmlListProperty<QmlKZTableModelColumn> *property);
    static void replaceColumn(QQmlListProperty<QmlKZTableModelColumn> *property, qsizetype index,
                              QmlKZTableModelColumn *column);
    static void removeLastColumn(QQmlListProperty<QmlKZTableModelColumn> *property);

    bool m_completed = false;
    QVariantList m_rows;
    // The list holds raw pointers and does not delete columns by itself, so a column destroyed
    // elsewhere has to be taken out before it is used again.
    QList<QmlKZTableModelColumn *> m_columns;
    int m_rowCount = 0;
    int m_columnCount = 0;
    // One hash for each column, keyed by role name, so its order has to match that of the columns.
    QList<ColumnMetadata> m_columnMetadata;
    QHash<int, QByteArray> m_roleNames;
    QMap<int, QString> m_columnRoleNames;
    // Column numbers start at 0, so -1 means that no column is chosen.
    int m_columnAsHeader = -1;

    bool m_backupInProgress = false;
    TundoFileUtils::StorageLocation m_backupLocation = TundoFileUtils::AppDataLocation;
    QString m_backupFile;
    // The worker sends its finished signal after a failure as well as after a success, so a
    // failure has to be remembered separately to tell them apart.
    bool m_backupFailed = false;
};
